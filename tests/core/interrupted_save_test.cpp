// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A save cut short at every one of its writes and syncs — the program killed there, the machine
// losing its power there, or that one write failing — over every kind of save a player makes:
// the first save after a load, a later save, Close answered Yes, and tovarin-edit's save. The
// file system is in memory and counts every write and sync of the savefile, of the journal, of
// the backup and of their folders.
//
// Invariants: after the next open the file is exactly as before the save or exactly as after it,
// and no journal is left; a save that reports a failure (or a question answered No) leaves it
// exactly as before, a save that reports nothing leaves it exactly as after.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/edit_command.h"
#include "savefile/journal.h"
#include "savefile/le.h"
#include "savefile/lifecycle.h"
#include "tests/testing/faulty_file_system.h"
#include "tests/testing/lifecycle_session.h"
#include "tests/testing/memory_file_system.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

using test::FaultyFileSystem;
using test::MemoryFileSystem;
using test::TypicalSavefile;
namespace typical = test::typical;

constexpr char kPath[] = "/saves/hero.svg";
constexpr std::int64_t kLevel = 14816;

// One program's session on the file: its state, window and lifecycle; dropped whole when the
// program is killed.
struct Session {
  explicit Session(FileSystem& files) : lifecycle(state, window, messages, nullptr, files) {}
  SavefileState state;
  test::EditingWindow window;
  // Yes to the save question of Close, the escape answer (No) to every other box.
  test::ConfirmingAnswers messages;
  Lifecycle lifecycle;
};

// The edits every kind of save makes: a block field, a skill (one byte of the Skills table), the
// first spell's knowledge and an item word, so that blocks and tables are both written.
void Edit(SavefileState& s, std::int32_t level) {
  s.Stats.Level = level;
  s.SkillsTable()[16] = static_cast<std::uint8_t>(level);
  PutI32(s.SpellsTable().data(), level * 3);
  PutI32(s.EquipmentTable().data() + 5 * 152 + 104, level + 1);
}

struct SaveKind {
  const char* name;
  // Runs the program up to and through the save; the faults are set by `arm` right before the
  // save starts. False when the program reported that the save did not happen.
  std::function<bool(FileSystem& files, const std::function<void()>& arm)> run;
};

const SaveKind kKinds[] = {
    {"the first save after a load",
     [](FileSystem& files, const std::function<void()>& arm) {
       Session s(files);
       s.lifecycle.FormCreate({kPath});
       s.window.OnCollect = [&] { Edit(s.state, 20); };
       arm();
       s.lifecycle.SaveFile();
       return s.messages.Messages.empty();
     }},
    {"a later save",
     [](FileSystem& files, const std::function<void()>& arm) {
       Session s(files);
       s.lifecycle.FormCreate({kPath});
       s.window.OnCollect = [&] { Edit(s.state, 20); };
       s.lifecycle.SaveFile();
       s.window.OnCollect = [&] { Edit(s.state, 30); };
       arm();
       s.lifecycle.SaveFile();
       return s.messages.Messages.empty();
     }},
    {"Close answered Yes",
     [](FileSystem& files, const std::function<void()>& arm) {
       Session s(files);
       s.lifecycle.FormCreate({kPath});
       s.window.OnCollect = [&] { Edit(s.state, 20); };
       arm();
       const bool closed = s.lifecycle.FormClose();
       // The question is the only box of a save that went through.
       EXPECT_EQ(closed, s.lifecycle.LastSave().Result != SaveResult::Failed);
       return s.messages.Messages.size() == 1;
     }},
    {"tovarin-edit's save",
     [](FileSystem& files, const std::function<void()>& arm) {
       std::ostringstream out, err;
       arm();
       const int code =
           edit::Run({kPath, "Stats.Level=20", "Skills.Archery=20", "Spells[0].Knowledge=60", "Items[5].Charge=21"},
                     out, err, files);
       return code == edit::kExitOk;
     }},
};

std::vector<std::uint8_t> Original() { return TypicalSavefile().Build(); }

// The file after the kind's save went through with nothing in the way; and the count of writes
// and syncs the save made.
struct Baseline {
  std::vector<std::uint8_t> before, after;
  int operations = 0;
};

Baseline Measure(const SaveKind& kind) {
  MemoryFileSystem memory;
  memory.PutFile(kPath, Original());
  FaultyFileSystem files(memory);
  Baseline b;
  int start = 0;
  const bool saved = kind.run(files, [&] {
    start = files.Count();
    b.before = *memory.Bytes(kPath);
  });
  EXPECT_TRUE(saved) << kind.name;
  b.after = *memory.Bytes(kPath);
  b.operations = files.Count() - start;
  return b;
}

// Opens the file as the next program would (recovery runs) and checks what it finds.
void ExpectBeforeOrAfterOnNextOpen(MemoryFileSystem& memory, const Baseline& b, const std::string& what) {
  Session next(memory);
  next.lifecycle.FormCreate({kPath});
  ASSERT_TRUE(next.state.IsOpen()) << what;
  const std::vector<std::uint8_t> now = *memory.Bytes(kPath);
  const bool recovered = next.lifecycle.LastRecovery() == Recovery::PutBack;
  if (recovered) {
    ASSERT_EQ(next.messages.Messages.size(), 1u) << what;
    EXPECT_EQ(next.messages.Messages[0].Text, texts::SaveRecovered(kPath).Text) << what;
    EXPECT_TRUE(now == b.before) << what << ": put back, but not to the file before the save";
  } else {
    EXPECT_TRUE(next.messages.Messages.empty()) << what;
    EXPECT_TRUE(now == b.before || now == b.after) << what << ": neither before nor after";
  }
  EXPECT_TRUE(memory.Names(JournalFolder()).empty()) << what << ": a journal is left";
}

TEST(InterruptedSave, KilledAtEveryWriteTheFileIsBeforeOrAfter) {
  for (const SaveKind& kind : kKinds) {
    const Baseline b = Measure(kind);
    EXPECT_NE(b.before, b.after) << kind.name;
    if (b.before == b.after) continue;
    for (int k = 1; k <= b.operations; ++k) {
      for (const bool powerCut : {false, true}) {
        const std::string what =
            std::string(kind.name) + (powerCut ? ", power cut" : ", killed") + " before operation " + std::to_string(k);
        MemoryFileSystem memory;
        memory.PutFile(kPath, Original());
        FaultyFileSystem files(memory);
        (void)kind.run(files, [&] { files.CrashAt(files.Count() + k); });
        if (powerCut) memory.PowerCut();
        ExpectBeforeOrAfterOnNextOpen(memory, b, what);
      }
    }
  }
}

TEST(InterruptedSave, AFailedWriteAtEveryWriteLeavesTheFileAsBefore) {
  for (const SaveKind& kind : kKinds) {
    const Baseline b = Measure(kind);
    for (int k = 1; k <= b.operations; ++k) {
      MemoryFileSystem memory;
      memory.PutFile(kPath, Original());
      FaultyFileSystem files(memory);
      int start = 0;
      const bool saved = kind.run(files, [&] {
        start = files.Count();
        files.FailAt(start + k);
      });
      const std::string failed = files.Log().at(static_cast<std::size_t>(start + k - 1));
      const std::string what = std::string(kind.name) + ", " + failed + " " + std::to_string(k) + " fails";
      const std::vector<std::uint8_t> now = *memory.Bytes(kPath);
      if (saved) {
        EXPECT_TRUE(now == b.after) << what << ": reported saved, but not saved";
      } else {
        EXPECT_TRUE(now == b.before) << what << ": reported not saved, but the file changed";
      }
      // A failed write into the savefile is never taken for a save.
      if (failed == "savefile write" || failed == "savefile sync") {
        EXPECT_FALSE(saved) << what;
      }
      ExpectBeforeOrAfterOnNextOpen(memory, b, what);
    }
  }
}

// Another program (the game saving) puts a new file at the path, or removes it, right before any
// one of the save's writes and syncs: the save is never reported done, and the file at the path
// is never written.
TEST(InterruptedSave, AFileReplacedOrRemovedAtAnyPointIsNeverReportedSaved) {
  const std::vector<std::uint8_t> newer = TypicalSavefile().Name("Newer").Build();
  for (const SaveKind& kind : kKinds) {
    const Baseline b = Measure(kind);
    for (const bool removed : {false, true}) {
      for (int k = 1; k <= b.operations; ++k) {
        const std::string what =
            std::string(kind.name) + (removed ? ", removed" : ", replaced") + " before operation " + std::to_string(k);
        MemoryFileSystem memory;
        memory.PutFile(kPath, Original());
        FaultyFileSystem files(memory);
        const bool saved = kind.run(files, [&] {
          files.RunBefore(files.Count() + k, [&] {
            if (removed) {
              memory.RemoveAsAnotherProgram(kPath);
            } else {
              memory.PutFile(kPath, newer);
            }
          });
        });
        EXPECT_FALSE(saved) << what;
        if (removed) {
          EXPECT_FALSE(memory.Bytes(kPath)) << what;
        } else {
          EXPECT_EQ(memory.Bytes(kPath), newer) << what;
          Session next(memory);
          next.lifecycle.FormCreate({kPath});
          EXPECT_TRUE(next.messages.Messages.empty()) << what;
          EXPECT_EQ(memory.Bytes(kPath), newer) << what;
        }
        EXPECT_TRUE(memory.Names(JournalFolder()).empty()) << what;
      }
    }
  }
}

// A save cut short, then another program writes into a byte the save was writing: recovery puts
// nothing back, keeps the journal and says why; neither the window nor tovarin-edit saves over
// it; the inspector and a dry run describe the file as it is.
TEST(InterruptedSave, RecoveryRefusedWhenAnotherProgramWroteTheFileSince) {
  MemoryFileSystem memory;
  memory.PutFile(kPath, Original());
  FaultyFileSystem files(memory);
  {
    Session s(files);
    s.lifecycle.FormCreate({kPath});
    s.window.OnCollect = [&] { Edit(s.state, 20); };
    files.RunBeforeNth("savefile sync", 1, [&] { files.CrashAt(files.Count()); });
    s.lifecycle.SaveFile();
  }
  files.ClearFaults();
  memory.WriteAsAnotherProgram(kPath, kLevel, {99, 0, 0, 0});  // neither the level before nor after
  const std::vector<std::uint8_t> left = *memory.Bytes(kPath);
  ASSERT_EQ(memory.Names(JournalFolder()).size(), 1u);

  {
    Session s(memory);
    s.lifecycle.FormCreate({kPath});
    ASSERT_EQ(s.messages.Messages.size(), 1u);
    EXPECT_EQ(s.messages.Messages[0].Text, texts::RecoveryRefused(kPath, false).Text);
    EXPECT_EQ(s.lifecycle.LastRecovery(), Recovery::OtherWrites);
    EXPECT_EQ(s.state.Stats.Level, 99) << "the file is shown as it is";
    s.window.OnCollect = [&] { s.state.Stats.Level = 40; };
    s.lifecycle.SaveFile();
    EXPECT_EQ(s.lifecycle.LastSave().Result, SaveResult::Failed);
    EXPECT_EQ(s.messages.Messages.back().Text,
              texts::SaveFailed(kPath, texts::kWrittenSinceUnfinishedSave, texts::FileAfterFailure::AsBefore).Text);
    EXPECT_EQ(memory.Bytes(kPath), left);
    EXPECT_FALSE(s.lifecycle.FormClose()) << "Yes to the question cannot save: the file stays open";
  }

  std::ostringstream out, err;
  EXPECT_EQ(edit::Run({kPath, "Stats.Level=41"}, out, err, memory), edit::kExitFailed);
  EXPECT_NE(err.str().find("another program has written the file since"), std::string::npos) << err.str();
  EXPECT_TRUE(out.str().empty());
  EXPECT_EQ(memory.Bytes(kPath), left);
  std::ostringstream dryOut, dryErr;
  EXPECT_EQ(edit::Run({"--dry-run", kPath, "Stats.Level=41"}, dryOut, dryErr, memory), edit::kExitOk);
  const nlohmann::json summary = nlohmann::json::parse(dryOut.str());
  EXPECT_TRUE(summary["interrupted_save"].get<bool>());
  EXPECT_FALSE(summary["recovered"].get<bool>());
  EXPECT_EQ(summary["messages"][0]["text"], texts::kUnfinishedSaveNotPutBack);
  EXPECT_EQ(memory.Bytes(kPath), left);
  EXPECT_EQ(memory.Names(JournalFolder()).size(), 1u) << "the journal is kept for the player to decide";
}

// A save that could not put the file back leaves its journal; the same session puts it back at
// Reload, or at its next save before writing anything of its own.
TEST(InterruptedSave, TheJournalOfAFailedPutBackIsAppliedAtReloadOrTheNextSave) {
  for (const bool reload : {true, false}) {
    SCOPED_TRACE(reload ? "reload" : "next save");
    MemoryFileSystem memory;
    const std::vector<std::uint8_t> before = Original();
    memory.PutFile(kPath, before);
    FaultyFileSystem files(memory);
    Session s(files);
    s.lifecycle.FormCreate({kPath});
    s.window.OnCollect = [&] { Edit(s.state, 20); };
    // The disk goes away after the last write into the savefile, before its sync, and comes back.
    files.RunBeforeNth("savefile sync", 1, [&] { files.CrashAt(files.Count()); });
    s.lifecycle.SaveFile();
    EXPECT_EQ(s.messages.Messages.back().Text,
              texts::SaveFailed(kPath, "Input/output error", texts::FileAfterFailure::PutBackAtNextOpen).Text);
    files.ClearFaults();
    ASSERT_NE(memory.Bytes(kPath), before);
    s.messages.Messages.clear();
    if (reload) {
      s.lifecycle.Reload();
      ASSERT_EQ(s.messages.Messages.size(), 1u);
      EXPECT_EQ(s.messages.Messages[0].Text, texts::SaveRecovered(kPath).Text);
      EXPECT_EQ(memory.Bytes(kPath), before);
    } else {
      s.lifecycle.SaveFile();
      EXPECT_TRUE(s.messages.Messages.empty()) << "the save's own put-back is no other program's write";
      EXPECT_EQ(memory.Bytes(kPath)->at(kLevel), 20);
      EXPECT_EQ(memory.Bytes(kPath)->at(typical::kSkills + 16), 20);
    }
    EXPECT_TRUE(memory.Names(JournalFolder()).empty());
  }
}

// The journal of a save of another file that stood at this path (the game replaced it since) is
// dropped, and status panel 2 says so after the load.
TEST(InterruptedSave, TheJournalOfAnEarlierFileAtThePathIsDropped) {
  MemoryFileSystem memory;
  memory.PutFile(kPath, Original());
  FaultyFileSystem files(memory);
  {
    Session s(files);
    s.lifecycle.FormCreate({kPath});
    s.window.OnCollect = [&] { Edit(s.state, 20); };
    files.RunBeforeNth("savefile write", 5, [&] { files.CrashAt(files.Count()); });
    s.lifecycle.SaveFile();
  }
  const std::vector<std::uint8_t> newer = TypicalSavefile().Name("Newer").Build();
  memory.PutFile(kPath, newer);
  Session s(memory);
  s.lifecycle.FormCreate({kPath});
  EXPECT_TRUE(s.messages.Messages.empty());
  EXPECT_EQ(s.lifecycle.LastRecovery(), Recovery::EarlierFile);
  EXPECT_EQ(s.window.StatusHistory[2].back(), texts::kEarlierFileSaveDropped);
  EXPECT_EQ(memory.Bytes(kPath), newer);
  EXPECT_TRUE(memory.Names(JournalFolder()).empty());
}

}  // namespace
}  // namespace tovarin
