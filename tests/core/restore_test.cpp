// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Restoring a backup into the open savefile: the player's sessions (saves and reloads, then a
// backup put back), backups of another size, a file that cannot be backed up or was replaced, and
// the restore cut short at every one of its writes and syncs, or failing at one. The file system
// is in memory and counts every write and sync.
//
// Invariants: a restore that reports success leaves the file exactly as the backup; one that
// reports a failure, or is declined, leaves it exactly as before; after any interruption the next
// open finds it exactly as before or exactly as the backup, with no journal left; and the file as
// it was before the restore is always kept as the newest backup.
#include <gtest/gtest.h>

#include <functional>

#include "savefile/backup_review.h"
#include "savefile/backups.h"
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

constexpr char kPath[] = "/saves/hero.svg";
constexpr std::int64_t kLevel = 14816;

struct Session {
  explicit Session(FileSystem& files) : lifecycle(state, window, messages, nullptr, files) {
    lifecycle.FormCreate({kPath});
  }
  SavefileState state;
  test::EditingWindow window;
  test::ConfirmingAnswers messages;
  Lifecycle lifecycle;
  // Sets the level and saves.
  void SaveLevel(std::int32_t level) {
    window.OnCollect = [this, level] { state.Stats.Level = level; };
    lifecycle.SaveFile();
    window.OnCollect = nullptr;
  }
};

std::vector<std::uint8_t> Original() { return test::TypicalSavefile().Build(); }

std::vector<BackupEntry> Backups(FileSystem& files) { return ListBackups(BackupFolder(), kPath, files); }

// A savefile saved, reloaded and saved three times: four states of the file, three backups.
struct History {
  MemoryFileSystem memory;
  std::vector<std::vector<std::uint8_t>> states;  // the file after each save, the original first
  History() {
    memory.PutFile(kPath, Original());
    states.push_back(*memory.Bytes(kPath));
    Session s(memory);
    for (const std::int32_t level : {20, 30, 40}) {
      s.SaveLevel(level);
      states.push_back(*memory.Bytes(kPath));
      s.lifecycle.Reload();
    }
    EXPECT_TRUE(s.messages.Messages.empty());
  }
};

TEST(Restore, TheSecondNewestBackupOfThreeSavesIsPutBackByteForByte) {
  History h;
  const std::vector<BackupEntry> before = Backups(h.memory);
  ASSERT_EQ(before.size(), 3u);
  // Newest first: the second newest holds the file after the first save.
  EXPECT_EQ(*h.memory.Bytes(before[1].Path), h.states[1]);

  Session s(h.memory);
  ASSERT_TRUE(s.lifecycle.RestoreBackup(before[1].Path, before[1].Time, false));
  EXPECT_EQ(*h.memory.Bytes(kPath), h.states[1]);
  const std::vector<BackupEntry> after = Backups(h.memory);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(*h.memory.Bytes(after[0].Path), h.states[3]) << "the file before the restore is the newest backup";
  for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(after[k + 1].Path, before[k].Path);
  ASSERT_EQ(s.messages.Messages.size(), 1u);
  EXPECT_EQ(s.messages.Messages[0].Title, "Confirm");
  EXPECT_EQ(s.messages.Messages[0].Default, ButtonNo);
  EXPECT_EQ(s.messages.Messages[0].Text, "Put hero.svg back as it was on " + BackupLocalTime(before[1].Time) +
                                             "?\r\n\r\nThe file as it is now is backed up first.");
  EXPECT_EQ(s.window.StatusHistory[2].back(), "Restored the backup of " + BackupLocalTime(before[1].Time) + ".");
  // The window shows the restored file, and the next save backs it up before it writes.
  EXPECT_EQ(s.state.Stats.Level, 20);
  EXPECT_TRUE(h.memory.Names(JournalFolder()).empty());
  s.SaveLevel(50);
  const std::vector<BackupEntry> later = Backups(h.memory);
  ASSERT_EQ(later.size(), 5u);
  EXPECT_EQ(*h.memory.Bytes(later[0].Path), h.states[1]);
  EXPECT_EQ(GetI32(h.memory.Bytes(kPath)->data() + kLevel), 50);
}

TEST(Restore, AnswerNoOrUnsavedEditsChangeNothingUntilYes) {
  History h;
  const std::vector<BackupEntry> backups = Backups(h.memory);
  Session s(h.memory);
  s.state.Stats.Level = 77;  // an edit not saved
  s.messages.Answer = ButtonNo;
  EXPECT_FALSE(s.lifecycle.RestoreBackup(backups[2].Path, backups[2].Time, true));
  ASSERT_EQ(s.messages.Messages.size(), 1u);
  EXPECT_EQ(s.messages.Messages[0].Text, "Put hero.svg back as it was on " + BackupLocalTime(backups[2].Time) +
                                             "?\r\n\r\nThe file as it is now is backed up first.\r\n\r\n"
                                             "Your unsaved changes are discarded.");
  EXPECT_EQ(*h.memory.Bytes(kPath), h.states[3]);
  EXPECT_EQ(Backups(h.memory).size(), 3u) << "No makes no backup";
  EXPECT_EQ(s.state.Stats.Level, 77) << "No keeps the edits";

  s.messages.Answer = ButtonYes;
  ASSERT_TRUE(s.lifecycle.RestoreBackup(backups[2].Path, backups[2].Time, true));
  EXPECT_EQ(*h.memory.Bytes(kPath), h.states[0]);
  EXPECT_EQ(s.state.Stats.Level, GetI32(h.states[0].data() + kLevel)) << "the edits are discarded";
}

// Backups of another size: the game's later saves grew or shrank the file.
TEST(Restore, ABackupOfAnotherSizeGivesTheFileItsSize) {
  struct Case {
    const char* name;
    std::int64_t change;  // bytes added to (or cut from) the end of the backup
  };
  for (const Case c :
       {Case{"longer by 3000", 3000}, Case{"shorter by 1500", -1500}, Case{"longer by 2 MiB", 2 << 20}}) {
    MemoryFileSystem memory;
    memory.PutFile(kPath, Original());
    std::vector<std::uint8_t> other = Original();
    other.resize(static_cast<std::size_t>(static_cast<std::int64_t>(other.size()) + c.change), 0x5A);
    MemoryDevice copy(other);
    const BackupResult made = MakeBackup(copy, kPath, BackupFolder(), std::chrono::system_clock::now(), memory);
    ASSERT_TRUE(made.Made) << c.name;
    Session s(memory);
    ASSERT_TRUE(s.lifecycle.RestoreBackup(made.Path, Backups(memory)[0].Time, false)) << c.name;
    EXPECT_EQ(*memory.Bytes(kPath), other) << c.name;
    EXPECT_EQ(*memory.Bytes(Backups(memory)[0].Path), Original()) << c.name;
  }
}

TEST(Restore, RefusedWhenTheFileCannotBeBackedUpOrWasReplaced) {
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&, FaultyFileSystem&)> before;
    std::string reason;  // a line of the error box
    bool heldFileKept;   // the held file keeps its bytes (else the path leads to another file)
  };
  const std::vector<Case> cases = {
      {"no backup", [](MemoryFileSystem&, FaultyFileSystem& f) { f.FailAt(f.Count() + 1); },
       "I couldn't make a backup copy of the file as it is now: ", true},
      {"replaced",
       [](MemoryFileSystem& m, FaultyFileSystem&) {
         m.PutFile(kPath, {1, 2, 3});
       },
       texts::kFileReplacedBeforeRestore, false},
      {"removed", [](MemoryFileSystem& m, FaultyFileSystem&) { m.RemoveAsAnotherProgram(kPath); },
       texts::kFileReplacedBeforeRestore, false},
  };
  for (const Case& c : cases) {
    History h;
    const std::vector<BackupEntry> backups = Backups(h.memory);
    FaultyFileSystem files(h.memory);
    Session s(files);
    c.before(h.memory, files);
    EXPECT_FALSE(s.lifecycle.RestoreBackup(backups[1].Path, backups[1].Time, false)) << c.name;
    ASSERT_EQ(s.messages.Messages.size(), 2u) << c.name;
    EXPECT_EQ(s.messages.Messages[1].Kind, MessageKind::Error) << c.name;
    EXPECT_NE(s.messages.Messages[1].Text.find(c.reason), std::string::npos) << c.name << s.messages.Messages[1].Text;
    EXPECT_EQ(Backups(h.memory).size(), 3u) << c.name << ": no backup is left of a restore not made";
    if (c.heldFileKept) {
      EXPECT_EQ(*h.memory.Bytes(kPath), h.states[3]) << c.name;
    } else if (const auto now = h.memory.Bytes(kPath)) {
      EXPECT_EQ(*now, (std::vector<std::uint8_t>{1, 2, 3})) << c.name << ": the other program's file is kept";
    }
    EXPECT_TRUE(h.memory.Names(JournalFolder()).empty()) << c.name;
  }
}

// The restore of the second newest backup, counted: its writes and syncs from the question on.
struct Measured {
  std::vector<std::uint8_t> before, backup;
  int operations = 0;
};

Measured Measure() {
  History h;
  Measured m;
  const std::vector<BackupEntry> backups = Backups(h.memory);
  FaultyFileSystem files(h.memory);
  Session s(files);
  const int start = files.Count();
  EXPECT_TRUE(s.lifecycle.RestoreBackup(backups[1].Path, backups[1].Time, false));
  m.operations = files.Count() - start;
  m.before = h.states[3];
  m.backup = h.states[1];
  return m;
}

// Opens the file as the next program would and checks it is before or the backup, no journal left.
void ExpectBeforeOrBackupOnNextOpen(MemoryFileSystem& memory, const Measured& m, const std::string& what) {
  Session next(memory);
  ASSERT_TRUE(next.state.IsOpen()) << what;
  const std::vector<std::uint8_t> now = *memory.Bytes(kPath);
  if (next.lifecycle.LastRecovery() == Recovery::PutBack) {
    ASSERT_EQ(next.messages.Messages.size(), 1u) << what;
    EXPECT_EQ(next.messages.Messages[0].Text, texts::RestoreRecovered(kPath).Text) << what;
    EXPECT_TRUE(now == m.before) << what << ": put back, but not to the file before the restore";
  } else {
    EXPECT_TRUE(next.messages.Messages.empty()) << what;
    EXPECT_TRUE(now == m.before || now == m.backup) << what << ": neither before nor the backup";
  }
  EXPECT_TRUE(memory.Names(JournalFolder()).empty()) << what << ": a journal is left";
  // The file as it was before the restore is kept whole whenever the restore wrote into it.
  if (now != m.before) {
    EXPECT_EQ(*memory.Bytes(Backups(memory)[0].Path), m.before) << what;
  }
}

// The restore of the second newest backup, killed before its `k`th write or sync.
void RestoreKilledAt(History& h, int k) {
  const std::vector<BackupEntry> backups = Backups(h.memory);
  FaultyFileSystem files(h.memory);
  Session s(files);
  files.CrashAt(files.Count() + k);
  (void)s.lifecycle.RestoreBackup(backups[1].Path, backups[1].Time, false);
}

TEST(Restore, KilledAtEveryWriteTheFileIsBeforeOrTheBackup) {
  const Measured m = Measure();
  ASSERT_GT(m.operations, 5);
  for (int k = 1; k <= m.operations; ++k) {
    for (const bool powerCut : {false, true}) {
      const std::string what =
          std::string(powerCut ? "power cut" : "killed") + " before operation " + std::to_string(k);
      History h;
      RestoreKilledAt(h, k);
      if (powerCut) h.memory.PowerCut();
      ExpectBeforeOrBackupOnNextOpen(h.memory, m, what);
    }
  }
}

// The game writes into a file no one holds: after a restore cut short, the next open keeps what
// it wrote, whatever the restore had written by then.
TEST(Restore, KilledAtEveryWriteThenWrittenByTheGameTheGamesByteIsKept) {
  const Measured m = Measure();
  const auto at = static_cast<std::size_t>(kLevel) + 1;
  ASSERT_EQ(m.before[at], m.backup[at]);
  const std::uint8_t game = m.before[at] ^ 0x40;
  int refused = 0;
  for (int k = 1; k <= m.operations; ++k) {
    const std::string what = "killed before operation " + std::to_string(k);
    History h;
    RestoreKilledAt(h, k);
    h.memory.WriteAsAnotherProgram(kPath, static_cast<std::int64_t>(at), {game});
    const std::vector<std::uint8_t> written = *h.memory.Bytes(kPath);
    Session next(h.memory);
    ASSERT_TRUE(next.state.IsOpen()) << what;
    EXPECT_EQ(*h.memory.Bytes(kPath), written) << what << ": the game's byte was put back";
    if (next.lifecycle.LastRecovery() == Recovery::OtherWrites) {
      ASSERT_EQ(next.messages.Messages.size(), 1u) << what;
      EXPECT_EQ(next.messages.Messages[0].Text, texts::RecoveryRefused(kPath, true).Text) << what;
      // A save is refused while the journal stays, with what did not finish.
      next.SaveLevel(50);
      EXPECT_EQ(next.messages.Messages.back().Text,
                texts::SaveFailed(kPath, texts::kWrittenSinceUnfinishedRestore, texts::FileAfterFailure::AsBefore).Text)
          << what;
      EXPECT_EQ(*h.memory.Bytes(kPath), written) << what;
      ++refused;
    } else {
      EXPECT_NE(next.lifecycle.LastRecovery(), Recovery::PutBack) << what;
    }
  }
  EXPECT_GT(refused, 0) << "no cut left a journal";
}

TEST(Restore, AFailedWriteAtEveryWriteLeavesTheFileAsBeforeOrReportsNothing) {
  const Measured m = Measure();
  for (int k = 1; k <= m.operations; ++k) {
    const std::string what = "failing operation " + std::to_string(k);
    History h;
    const std::vector<BackupEntry> backups = Backups(h.memory);
    bool restored = false;
    {
      FaultyFileSystem files(h.memory);
      Session s(files);
      files.FailAt(files.Count() + k);
      restored = s.lifecycle.RestoreBackup(backups[1].Path, backups[1].Time, false);
      const std::vector<std::uint8_t> now = *h.memory.Bytes(kPath);
      if (restored) {
        EXPECT_EQ(now, m.backup) << what;
        EXPECT_EQ(s.messages.Messages.size(), 1u) << what;
      } else {
        EXPECT_EQ(now, m.before) << what;
        EXPECT_EQ(s.messages.Messages.back().Kind, MessageKind::Error) << what;
      }
    }
    ExpectBeforeOrBackupOnNextOpen(h.memory, m, what);
  }
}

TEST(Restore, AFileReplacedDuringTheRestoreIsNeverReportedRestored) {
  const Measured m = Measure();
  for (int k = 1; k <= m.operations; ++k) {
    const std::string what = "replaced before operation " + std::to_string(k);
    History h;
    const std::vector<BackupEntry> backups = Backups(h.memory);
    FaultyFileSystem files(h.memory);
    Session s(files);
    const std::vector<std::uint8_t> game = {9, 9, 9};
    files.RunBefore(files.Count() + k, [&] { h.memory.PutFile(kPath, game); });
    EXPECT_FALSE(s.lifecycle.RestoreBackup(backups[1].Path, backups[1].Time, false)) << what;
    EXPECT_EQ(*h.memory.Bytes(kPath), game) << what << ": the game's file is never written";
  }
}

TEST(Restore, TheChosenBackupIsReadFromItsHandleWhenTheRotationRemovesIt) {
  // Twenty backups: the one made before the restore removes the oldest but the first.
  MemoryFileSystem memory;
  memory.PutFile(kPath, Original());
  Session s(memory);
  for (int level = 1; level <= kNewestBackupsKept + 1; ++level) {
    s.SaveLevel(level);
    s.lifecycle.Reload();
  }
  const std::vector<BackupEntry> backups = Backups(memory);
  ASSERT_EQ(backups.size(), static_cast<std::size_t>(kNewestBackupsKept + 1));
  const BackupEntry& oldestKept = backups[backups.size() - 2];
  const std::vector<std::uint8_t> held = *memory.Bytes(oldestKept.Path);
  ASSERT_TRUE(s.lifecycle.RestoreBackup(oldestKept.Path, oldestKept.Time, false));
  EXPECT_EQ(*memory.Bytes(kPath), held);
  EXPECT_FALSE(memory.Bytes(oldestKept.Path)) << "rotated away meanwhile";
}

}  // namespace
}  // namespace tovarin
