// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A player's sessions in the window when a save does not go through: a full disk on Close and on
// Exit keeps the file open with the edits, a savefile replaced or removed by the game while it is
// saved is never reported saved, and a save that a killed program left unfinished is put back
// when the window opens the file.
#include <unistd.h>
#include <QAction>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/edit_command.h"
#include "editor/main_window.h"
#include "editor/spinedit.h"
#include "savefile/journal.h"
#include "savefile/le.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/faulty_file_system.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kLevelOffset = 14816;

std::vector<std::string> Texts(const EditorHarness& h) {
  std::vector<std::string> texts;
  for (const Message& m : h.Messages().Messages) texts.push_back(m.Text);
  return texts;
}

// Puts `bytes` at `path` as the game does: a new file, renamed over the old one.
void ReplaceAsTheGame(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".new";
  std::ofstream(temporary, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_EQ(::rename(temporary.c_str(), path.c_str()), 0);
}

TEST(SaveJournalGui, AFailedSaveOnCloseOrExitKeepsTheFileOpenWithTheEdits) {
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  TempFile file(original);
  FaultyFileSystem files(SystemFileSystem());
  EditorHarness h({QString::fromStdString(file.Path())}, &files);
  auto* level = h.Find<SpinEdit>("SpinEditLevel");
  ASSERT_TRUE(level);
  const auto diskFullAtTheFirstWrite = [&] {
    files.RunBeforeNth("savefile write", 1, [&] { files.FailAt(files.Count()); });
  };
  const std::vector<std::string> closeFailed = {
      texts::ConfirmSave(file.Path()).Text,
      texts::SaveFailed(file.Path(), "No space left on device", texts::FileAfterFailure::AsBefore).Text};

  h.TypeInto(level, "9");
  h.Messages().Answer = ButtonYes;
  diskFullAtTheFirstWrite();
  h.Close();
  EXPECT_EQ(Texts(h), closeFailed);
  EXPECT_EQ(file.Read(), original);
  EXPECT_TRUE(h.Find<QAction>("MenuItemSave")->isEnabled());
  EXPECT_EQ(level->text(), "9");

  // Exit (closing the window) does not quit either.
  h.Messages().Messages.clear();
  diskFullAtTheFirstWrite();
  EXPECT_FALSE(h.Window().close());
  EXPECT_TRUE(h.Window().isVisible());
  EXPECT_EQ(Texts(h), closeFailed);
  EXPECT_EQ(level->text(), "9");
  EXPECT_EQ(h.Window().StatusText(1), "Editing character: Ab");

  // Once there is room, Close saves and closes.
  h.Messages().Messages.clear();
  h.Close();
  EXPECT_EQ(Texts(h), std::vector<std::string>{texts::ConfirmSave(file.Path()).Text});
  EXPECT_FALSE(h.Find<QAction>("MenuItemSave")->isEnabled());
  EXPECT_EQ(GetI32(file.Read().data() + kLevelOffset), 9);
}

TEST(SaveJournalGui, ASavefileReplacedOrRemovedWhileSavingIsNeverReportedSaved) {
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  const std::vector<std::uint8_t> newer = TypicalSavefile().Name("Newer").Build();
  struct When {
    const char* what;
    int n;
  };
  const When points[] = {
      {"savefile reservation", 1}, {"savefile write", 1}, {"savefile write", 20}, {"savefile sync", 1}, {"remove", 1}};
  for (const bool removed : {false, true}) {
    for (const When& when : points) {
      SCOPED_TRACE(std::string(removed ? "removed" : "replaced") + " before " + when.what + " " +
                   std::to_string(when.n));
      TempFile file(original);
      FaultyFileSystem files(SystemFileSystem());
      EditorHarness h({QString::fromStdString(file.Path())}, &files);
      h.TypeInto(h.Find<SpinEdit>("SpinEditLevel"), "9");
      files.RunBeforeNth(when.what, when.n, [&] {
        if (removed) {
          ASSERT_EQ(::unlink(file.Path().c_str()), 0);
        } else {
          ReplaceAsTheGame(file.Path(), newer);
        }
      });
      h.Save();
      EXPECT_EQ(
          Texts(h),
          std::vector<std::string>{
              texts::SaveFailed(file.Path(), texts::kFileReplacedDuringSave, texts::FileAfterFailure::AsBefore).Text});
      if (removed) {
        EXPECT_FALSE(fs::exists(file.Path()));
      } else {
        EXPECT_EQ(file.Read(), newer);
      }
      EXPECT_EQ(h.Find<SpinEdit>("SpinEditLevel")->text(), "9");
      EXPECT_TRUE(fs::is_empty(JournalFolder()));
    }
  }
}

// tovarin-edit killed in the middle of its writes, then the window opens the file: it puts the
// file back and says so; when the game has replaced the file since, status panel 2 says that
// the unfinished save was dropped.
TEST(SaveJournalGui, OpeningAFileWhoseLastSaveDidNotFinish) {
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  const std::vector<std::uint8_t> newer = TypicalSavefile().Name("Newer").Build();
  for (const bool replacedSince : {false, true}) {
    SCOPED_TRACE(replacedSince ? "replaced since" : "as the cut left it");
    TempFile file(original);
    FaultyFileSystem files(SystemFileSystem());
    files.RunBeforeNth("savefile sync", 1, [&] { files.CrashAt(files.Count()); });
    std::ostringstream out, err;
    (void)edit::Run({file.Path(), "Stats.Level=20", "Skills.Archery=20"}, out, err, files);
    ASSERT_NE(file.Read(), original) << "the cut left the file torn";
    if (replacedSince) ReplaceAsTheGame(file.Path(), newer);

    EditorHarness h({QString::fromStdString(file.Path())});
    if (replacedSince) {
      EXPECT_TRUE(h.Messages().Messages.empty());
      EXPECT_EQ(h.Window().StatusText(2).toStdString(), texts::kEarlierFileSaveDropped);
      EXPECT_EQ(file.Read(), newer);
    } else {
      ASSERT_EQ(h.Messages().Messages.size(), 1u);
      EXPECT_EQ(h.Messages().Messages[0].Kind, MessageKind::Information);
      EXPECT_EQ(h.Messages().Messages[0].Text,
                "The last save of " + file.Path() +
                    " did not finish.\r\n\r\nTovarin-32 has put the file back as it was before that save.");
      EXPECT_EQ(file.Read(), original);
      EXPECT_EQ(h.Find<SpinEdit>("SpinEditLevel")->text().toInt(), GetI32(original.data() + kLevelOffset));
    }
    EXPECT_TRUE(fs::is_empty(JournalFolder()));
  }
}

}  // namespace
}  // namespace tovarin::test
