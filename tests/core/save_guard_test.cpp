// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Saves that guard the player's character: a backup before the first write after each load, and a
// question before a save overwrites what another program wrote into the bytes the editor owns.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "savefile/backups.h"
#include "savefile/le.h"
#include "savefile/lifecycle.h"
#include "savefile/tables.h"
#include "tests/testing/home_folders.h"
#include "tests/testing/lifecycle_session.h"
#include "tests/testing/other_program.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;
using test::TempFile;
using test::TypicalSavefile;
namespace typical = test::typical;

constexpr std::int64_t kLevel = 14816;
constexpr std::int64_t kHp = 14736;

// Answers each message with the next answer given, or with its escape answer when none is left.
class ScriptedAnswers : public MessageSink {
 public:
  Button Show(const Message& message) override {
    Messages.push_back(message);
    if (Answers.empty()) return EscapeButton(message.Buttons);
    const Button answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : Messages) texts.push_back(m.Text);
    return texts;
  }
  std::vector<Message> Messages;
  std::deque<Button> Answers;
};

struct Session {
  explicit Session(const std::string& path) { lifecycle.FormCreate({path}); }
  SavefileState state;
  test::EditingWindow window;
  ScriptedAnswers messages;
  Lifecycle lifecycle{state, window, messages};
};

// The savefile's backups, oldest first.
std::vector<BackupEntry> Backups(const std::string& savefile) {
  std::vector<BackupEntry> backups = ListBackups(BackupFolder(), savefile);
  std::reverse(backups.begin(), backups.end());
  return backups;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where no other program can write a held file, there is no other program's write to guard against.
constexpr const char* kKeptOut = "no other program can write a file the editor holds here";

std::vector<std::uint8_t> WithLevel(std::vector<std::uint8_t> bytes, std::int32_t level) {
  PutI32(bytes.data() + kLevel, level);
  return bytes;
}

TEST(SaveGuard, ABackupOfTheFileAsItWasBeforeTheFirstWriteOfEachLoad) {
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  Session s(file.Path());
  ASSERT_TRUE(s.state.IsOpen());
  EXPECT_TRUE(Backups(file.Path()).empty());  // loading alone writes nothing

  s.window.OnCollect = [&] { s.state.Stats.Level = 12; };
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  EXPECT_EQ(file.Read(s.state.File.get()), WithLevel(original, 12));
  ASSERT_EQ(Backups(file.Path()).size(), 1u);
  EXPECT_EQ(ReadFile(Backups(file.Path())[0].Path), original);

  // The second save after the same load makes none.
  s.window.OnCollect = [&] { s.state.Stats.Level = 13; };
  s.lifecycle.SaveFile();
  EXPECT_EQ(Backups(file.Path()).size(), 1u);

  // After a reload the next save makes one of the file as it is then.
  s.lifecycle.Reload();
  s.window.OnCollect = [&] { s.state.Stats.Level = 14; };
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  ASSERT_EQ(Backups(file.Path()).size(), 2u);
  EXPECT_EQ(ReadFile(Backups(file.Path())[1].Path), WithLevel(original, 13));
  EXPECT_EQ(ReadFile(Backups(file.Path())[0].Path), original);

  // Close answered Yes saves through the same guard.
  s.lifecycle.Reload();
  s.messages.Answers = {ButtonYes};
  s.window.OnCollect = [&] { s.state.Stats.Level = 15; };
  s.lifecycle.FormClose();
  EXPECT_EQ(s.messages.Texts(), std::vector<std::string>{texts::ConfirmSave(file.Path()).Text});
  EXPECT_EQ(file.Read(s.state.File.get()), WithLevel(original, 15));
  ASSERT_EQ(Backups(file.Path()).size(), 3u);
  EXPECT_EQ(ReadFile(Backups(file.Path())[2].Path), WithLevel(original, 14));
}

struct OtherWrite {
  const char* what;
  std::function<bool(const std::string& path)> write;  // whether the system let it
  std::vector<std::string> changes;                    // what the question names
};

const OtherWrite kOtherWrites[] = {
    {"inside a block",
     [](const std::string& p) {
       return test::WriteAsAnotherProgram(p, kHp, {0x39, 0x05, 0, 0});
     },
     {"Stats.HP: 40 \u2192 1337"}},
    {"inside a table",
     [](const std::string& p) { return test::WriteAsAnotherProgram(p, typical::kWeaponSkills + 3 * 72, {9}); },
     {"WeaponSkills.Maces & flails: 1 \u2192 9"}},
    {"in the bytes the Skills and Spells tables share",
     [](const std::string& p) {
       return test::WriteAsAnotherProgram(p, typical::kSkills + 4, {0x77, 0x66});
     },
     {}},  // a skill's presence byte, which names no value
    {"to the file's size",
     [](const std::string& p) { return test::ResizeAsAnotherProgram(p, 200100); },
     {"Size: 200000 \u2192 200100"}},
};

TEST(SaveGuard, AskBeforeOverwritingAnotherProgramsWrite) {
  const auto original = TypicalSavefile().Build();
  for (const OtherWrite& w : kOtherWrites) {
    for (const Button answer : {ButtonNo, ButtonYes}) {
      SCOPED_TRACE(std::string(w.what) + (answer == ButtonYes ? ", Yes" : ", No"));
      // A failed step ends this case only; the other cases run all the same.
      [&] {
        std::error_code ignored;
        fs::remove_all(BackupFolder(), ignored);  // no backups from the cases before
        TempFile file(original);
        Session s(file.Path());
        ASSERT_TRUE(s.state.IsOpen());
        s.window.OnCollect = [&] { s.state.Stats.Level = 12; };
        if (test::kHeldFilesKeepOthersOut) {
          // The other program is refused, and the save has nobody's write to ask about.
          EXPECT_FALSE(w.write(file.Path()));
          EXPECT_EQ(file.Read(s.state.File.get()), original);
          s.lifecycle.SaveFile();
          EXPECT_TRUE(s.messages.Messages.empty());
          EXPECT_EQ(file.Read(s.state.File.get()), WithLevel(original, 12));
          return;
        }
        ASSERT_TRUE(w.write(file.Path()));
        const auto tampered = file.Read(s.state.File.get());

        s.messages.Answers = {answer};
        s.lifecycle.SaveFile();
        ASSERT_EQ(s.messages.Messages.size(), 1u);
        const Message& question = s.messages.Messages[0];
        std::string named;
        for (const std::string& change : w.changes) named += (named.empty() ? "\r\n\r\n" : "\r\n") + change;
        EXPECT_EQ(question.Text, "The file " + file.Path() +
                                     " was changed by another program since it was loaded. Is the game still running?"
                                     "\r\n\r\nOverwrite it with your changes?" +
                                     named);
        EXPECT_EQ(question.Details, w.changes);
        EXPECT_EQ(question.Kind, MessageKind::Warning);
        EXPECT_EQ(question.Title, "Warning");
        EXPECT_EQ(question.Buttons, ButtonYes | ButtonNo);
        EXPECT_EQ(DefaultButton(question), ButtonNo);
        EXPECT_EQ(EscapeButton(question.Buttons), ButtonNo);

        if (answer == ButtonNo) {
          // Nothing written, no backup needed, the edit kept in memory for a later save.
          EXPECT_EQ(file.Read(s.state.File.get()), tampered);
          EXPECT_TRUE(Backups(file.Path()).empty());
          EXPECT_EQ(s.state.Stats.Level, 12);
          // Asked again next time: the other program's bytes are still there.
          s.lifecycle.SaveFile();
          EXPECT_EQ(s.messages.Messages.size(), 2u);
          EXPECT_EQ(file.Read(s.state.File.get()), tampered);
        } else {
          // The editor's values over the other program's; the file keeps its new size. The
          // backup holds what the other program wrote.
          auto expected = WithLevel(original, 12);
          expected.resize(tampered.size(), 0);
          EXPECT_EQ(file.Read(s.state.File.get()), expected);
          ASSERT_EQ(Backups(file.Path()).size(), 1u);
          EXPECT_EQ(ReadFile(Backups(file.Path())[0].Path), tampered);
          // The next save asks nothing and makes no backup.
          s.lifecycle.SaveFile();
          EXPECT_EQ(s.messages.Messages.size(), 1u);
          EXPECT_EQ(Backups(file.Path()).size(), 1u);
        }
      }();
    }
  }
}

TEST(SaveGuard, AfterTheFirstSaveAnotherProgramsWriteStillAsksAndYesMakesANewBackup) {
  if (test::kHeldFilesKeepOthersOut) GTEST_SKIP() << kKeptOut;
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  Session s(file.Path());
  s.window.OnCollect = [&] { s.state.Stats.Level = 12; };
  s.lifecycle.SaveFile();
  ASSERT_EQ(Backups(file.Path()).size(), 1u);
  ASSERT_TRUE(test::WriteAsAnotherProgram(file.Path(), kHp, {1, 2, 3, 4}));
  const auto tampered = file.Read(s.state.File.get());
  s.messages.Answers = {ButtonYes};
  s.lifecycle.SaveFile();
  EXPECT_EQ(s.messages.Texts(),
            std::vector<std::string>{
                texts::ChangedByAnotherProgram(file.Path(), false, {"Stats.HP: 40 \u2192 67305985"}).Text});
  EXPECT_EQ(file.Read(s.state.File.get()), WithLevel(original, 12));
  ASSERT_EQ(Backups(file.Path()).size(), 2u);
  EXPECT_EQ(ReadFile(Backups(file.Path())[1].Path), tampered);
}

TEST(SaveGuard, BytesOutsideEveryOwnedPartAreNotComparedAndSurvive) {
  if (test::kHeldFilesKeepOthersOut) GTEST_SKIP() << kKeptOut;
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  Session s(file.Path());
  s.window.OnCollect = [&] { s.state.Stats.Level = 12; };
  // The name is read but never written; 150000 lies beyond every table.
  ASSERT_TRUE(test::WriteAsAnotherProgram(file.Path(), 4, {'Z', 'o'}));
  ASSERT_TRUE(test::WriteAsAnotherProgram(file.Path(), 150000, {0xEE}));
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  auto expected = WithLevel(original, 12);
  expected[4] = 'Z';
  expected[5] = 'o';
  expected[150000] = 0xEE;
  EXPECT_EQ(file.Read(s.state.File.get()), expected);
}

// A new skill numbered below the others moves every entry, the first 12 bytes of the Skills table
// (the last 12 of the Spells table) included: the save leaves the Skills table's copy there, and
// the next save knows it.
TEST(SaveGuard, ASaveThatChangedSharedBytesIsNotTakenForAnotherProgram) {
  TempFile file(TypicalSavefile().Build());
  Session s(file.Path());
  s.window.OnCollect = [&] {
    ExpandSkills(s.state.SkillsTable());
    SkillEntry skill = SkillSlot(s.state.SkillsTable(), 1);
    skill.SetSkillNumber(1);
    skill.SetPresent(1);
    skill.SetSkillValue(5);
    CompactSkills(s.state.SkillsTable());
  };
  s.lifecycle.SaveFile();
  ASSERT_TRUE(s.messages.Messages.empty());
  EXPECT_EQ(file.Read(s.state.File.get())[typical::kSkills], 1);
  s.window.OnCollect = [&] { s.state.Stats.Level = 20; };
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  EXPECT_EQ(GetI32(file.Read(s.state.File.get()).data() + kLevel), 20);
}

TEST(SaveGuard, ABackupThatCannotBeMadeIsAskedAbout) {
  const auto original = TypicalSavefile().Build();
  // Where the backup folder should be there is a file.
  fs::create_directories(fs::path(BackupFolder()).parent_path());
  std::ofstream(BackupFolder()) << "in the way";
  TempFile file(original);
  const std::string question =
      "I couldn't make a backup copy of the file " + file.Path() + ": Not a directory\r\n\r\nSave it without a backup?";

  // Save: No writes nothing and keeps the edit; Yes saves; the next save asks nothing.
  Session s(file.Path());
  s.window.OnCollect = [&] { s.state.Stats.Level = 12; };
  s.lifecycle.SaveFile();
  ASSERT_EQ(s.messages.Texts(), std::vector<std::string>{question});
  EXPECT_EQ(s.messages.Messages[0].Kind, MessageKind::Warning);
  EXPECT_EQ(DefaultButton(s.messages.Messages[0]), ButtonNo);
  EXPECT_EQ(file.Read(s.state.File.get()), original);
  EXPECT_EQ(s.state.Stats.Level, 12);
  s.messages.Answers = {ButtonYes};
  s.lifecycle.SaveFile();
  EXPECT_EQ(s.messages.Messages.size(), 2u);
  EXPECT_EQ(file.Read(s.state.File.get()), WithLevel(original, 12));
  s.window.OnCollect = [&] { s.state.Stats.Level = 13; };
  s.lifecycle.SaveFile();
  EXPECT_EQ(s.messages.Messages.size(), 2u);
  EXPECT_EQ(file.Read(s.state.File.get()), WithLevel(original, 13));
  s.messages.Answers = {ButtonNo};
  s.lifecycle.FormClose();

  // Close answered Yes, then No to the backup question: closed without saving.
  Session closing(file.Path());
  closing.window.OnCollect = [&] { closing.state.Stats.Level = 40; };
  closing.messages.Answers = {ButtonYes, ButtonNo};
  closing.lifecycle.FormClose();
  EXPECT_EQ(closing.messages.Texts(),
            (std::vector<std::string>{
                texts::ConfirmSave(file.Path()).Text,
                question + "\r\n\r\nIf you answer No, the file is closed without saving your changes."}));
  EXPECT_FALSE(closing.state.IsOpen());
  EXPECT_EQ(file.Read(s.state.File.get()), WithLevel(original, 13));
}

TEST(SaveGuard, OnTheWayToClosingNoClosesWithoutSaving) {
  if (test::kHeldFilesKeepOthersOut) GTEST_SKIP() << kKeptOut;
  const auto original = TypicalSavefile().Build();
  for (const Button answer : {ButtonNo, ButtonYes}) {
    TempFile file(original);
    Session s(file.Path());
    s.window.OnCollect = [&] { s.state.Stats.Level = 12; };
    ASSERT_TRUE(test::WriteAsAnotherProgram(file.Path(), kHp, {7, 0, 0, 0}));
    const auto tampered = file.Read(s.state.File.get());
    s.messages.Answers = {ButtonYes, answer};
    s.lifecycle.FormClose();
    EXPECT_EQ(
        s.messages.Texts(),
        (std::vector<std::string>{texts::ConfirmSave(file.Path()).Text,
                                  "The file " + file.Path() +
                                      " was changed by another program since it was loaded. Is the game still "
                                      "running?\r\n\r\nOverwrite it with your changes?\r\n\r\nIf you answer No, "
                                      "the file is closed without saving your changes.\r\n\r\nStats.HP: 40 \u2192 7"}));
    EXPECT_FALSE(s.state.IsOpen());
    EXPECT_EQ(file.Read(s.state.File.get()), answer == ButtonNo ? tampered : WithLevel(original, 12));
  }
}

// A save that failed leaves the file as it got it, and the player's answer stands: the next save
// compares with that file, not with the file before the failed save, so it does not ask again.
TEST(SaveGuard, AfterAFailedSaveTheNextSaveDoesNotAsk) {
  if (test::kHeldFilesKeepOthersOut) GTEST_SKIP() << kKeptOut;
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  Session s(file.Path());
  ASSERT_TRUE(test::ResizeAsAnotherProgram(file.Path(), 40000));
  const auto shortened = file.Read();
  s.window.OnCollect = [&] { s.state.Stats.Level = 12; };
  s.messages.Answers = {ButtonYes};
  s.lifecycle.SaveFile();
  const std::string failed =
      texts::SaveFailed(file.Path(), texts::kFileCutShort, texts::FileAfterFailure::AsBefore).Text;
  EXPECT_EQ(s.messages.Texts(),
            (std::vector<std::string>{
                texts::ChangedByAnotherProgram(file.Path(), false, {"Size: 200000 \u2192 40000"}).Text, failed}));
  EXPECT_EQ(file.Read(), shortened);
  s.window.OnCollect = [&] { s.state.Stats.Level = 13; };
  s.lifecycle.SaveFile();
  EXPECT_EQ(s.messages.Messages.size(), 3u);
  EXPECT_EQ(s.messages.Messages.back().Text, failed);
  EXPECT_EQ(file.Read(), shortened);
}

}  // namespace
}  // namespace tovarin
