// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The window's Save Copy As and its refusal to open a backup, driven through the real window: the
// copy takes the edit of the field the player is still in, the open file stays as it was and a
// later Save writes every edit; a backup given on the command line or picked in the Open dialog is
// refused and the window has no file.
#include <QAction>
#include <QDir>
#include <QFileDialog>

#include <fstream>
#include <iterator>
#include <memory>

#include "editor/main_window.h"
#include "editor/open_dialog.h"
#include "editor/page_control.h"
#include "editor/spinedit.h"
#include "savefile/backups.h"
#include "savefile/save_copy.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Folder(const TempFile& file) { return file.Path().substr(0, file.Path().rfind('/')); }

bool Enabled(const EditorHarness& h, const char* name) {
  auto* action = h.Find<QAction>(QString::fromLatin1(name));
  return action && action->isEnabled();
}

// The player types a level and, still in the field, saves: what the file then holds.
std::vector<std::uint8_t> SavedWithLevel(const std::vector<std::uint8_t>& original, const QString& level) {
  TempFile other(original, "other.svg");
  EditorHarness h({QString::fromStdString(other.Path())});
  h.TypeInto(h.Find<SpinEdit>("SpinEditLevel"), level);
  h.Save();
  EXPECT_TRUE(h.Messages().Messages.empty());
  return other.Read();
}

TEST(SaveCopyGui, ACopyTakesTheEditsAndTheOpenFileWaitsForSave) {
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  const std::vector<std::uint8_t> saved = SavedWithLevel(original, "33");
  ASSERT_NE(saved, original);
  TempFile file(original);
  EditorHarness h({QString::fromStdString(file.Path())});
  EXPECT_TRUE(Enabled(h, "MenuItemSaveCopy"));
  auto* level = h.Find<SpinEdit>("SpinEditLevel");
  ASSERT_TRUE(level);

  // Cancelled: nothing written, the field as the player left it.
  h.TypeInto(level, "33");
  h.SetSaveCopyAnswer(std::nullopt);
  h.Find<QAction>("MenuItemSaveCopy")->trigger();
  EXPECT_EQ(h.SaveCopySuggestions(), QStringList({QString::fromStdString(Folder(file) + "/character copy.svg")}));
  EXPECT_EQ(file.Read(), original);

  // Still in the field with "33" typed: the copy takes it, as Save would.
  const std::string copy = Folder(file) + "/character copy.svg";
  h.SetSaveCopyAnswer(QString::fromStdString(copy));
  h.Find<QAction>("MenuItemSaveCopy")->trigger();
  EXPECT_TRUE(h.Messages().Messages.empty());
  EXPECT_EQ(ReadFile(copy), saved);
  EXPECT_EQ(file.Read(), original);
  EXPECT_EQ(level->text(), "33");
  EXPECT_TRUE(Enabled(h, "MenuItemSave"));

  // The same name again is refused; the file named stays as it is.
  h.Find<QAction>("MenuItemSaveCopy")->trigger();
  ASSERT_EQ(h.Messages().Messages.size(), 1U);
  EXPECT_EQ(h.Messages().Messages[0].Text, copy + " already exists. Choose a new name.");
  EXPECT_EQ(ReadFile(copy), saved);
  // And so is the open file itself.
  h.Messages().Messages.clear();
  h.SetSaveCopyAnswer(QString::fromStdString(file.Path()));
  h.Find<QAction>("MenuItemSaveCopy")->trigger();
  ASSERT_EQ(h.Messages().Messages.size(), 1U);
  EXPECT_EQ(h.Messages().Messages[0].Text, file.Path() + " is the savefile you are editing. Choose a new name.");

  // Save still writes the edit the copy took.
  h.Messages().Messages.clear();
  h.Save();
  EXPECT_TRUE(h.Messages().Messages.empty());
  EXPECT_EQ(file.Read(), saved);
  h.Close();
  EXPECT_FALSE(Enabled(h, "MenuItemSaveCopy"));
}

TEST(SaveCopyGui, TheSaveDialog) {
  TempFile file(TypicalSavefile().Build(), "Hero.svg");
  const QString suggested = QString::fromStdString(SuggestedCopyName(file.Path()));
  std::unique_ptr<QFileDialog> dialog(CreateSaveCopyDialog(nullptr, suggested));
  std::unique_ptr<QFileDialog> open(TFormMain::CreateOpenDialog(nullptr));
  EXPECT_EQ(dialog->windowTitle(), "Save a copy of the Ulvane savefile");
  EXPECT_EQ(dialog->nameFilters(), open->nameFilters());
  EXPECT_EQ(dialog->selectedNameFilter(), open->selectedNameFilter());
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(QString::fromStdString(Folder(file))).canonicalPath());
  ASSERT_EQ(dialog->selectedFiles().size(), 1);
  EXPECT_TRUE(dialog->selectedFiles().first().endsWith("/Hero copy.svg"))
      << dialog->selectedFiles().first().toStdString();
}

TEST(SaveCopyGui, ABackupIsNotOpenedFromTheCommandLineOrTheOpenDialog) {
  TempFile file(TypicalSavefile().Build());
  std::string backup;
  {
    std::unique_ptr<FileDevice> device = OpenReadOnly(file.Path());
    backup = MakeBackup(*device, file.Path(), BackupFolder()).Path;
  }
  ASSERT_FALSE(backup.empty());
  const std::vector<std::uint8_t> held = ReadFile(backup);
  const std::string warning = backup +
                              " is one of Tovarin-32's backups.\r\n\r\nOpen the savefile and use File \u25b8 "
                              "Backups... to restore it.";

  EditorHarness h({QString::fromStdString(backup)});
  ASSERT_EQ(h.Messages().Messages.size(), 1U);
  EXPECT_EQ(h.Messages().Messages[0].Text, warning);
  EXPECT_EQ(h.Messages().Messages[0].Kind, MessageKind::Warning);
  EXPECT_FALSE(h.Window().State().IsOpen());
  EXPECT_TRUE(Enabled(h, "MenuItemOpen"));
  EXPECT_FALSE(Enabled(h, "MenuItemSave"));
  EXPECT_EQ(h.Window().StatusText(1), "");

  h.Messages().Messages.clear();
  h.SetOpenDialogAnswer(QString::fromStdString(backup));
  h.Find<QAction>("MenuItemOpen")->trigger();
  ASSERT_EQ(h.Messages().Messages.size(), 1U);
  EXPECT_EQ(h.Messages().Messages[0].Text, warning);
  EXPECT_FALSE(h.Window().State().IsOpen());
  EXPECT_FALSE(h.Window().Pages()->isVisibleTo(&h.Window()));
  EXPECT_EQ(ReadFile(backup), held);

  // The savefile itself opens.
  h.Messages().Messages.clear();
  h.SetOpenDialogAnswer(QString::fromStdString(file.Path()));
  h.Find<QAction>("MenuItemOpen")->trigger();
  EXPECT_TRUE(h.Messages().Messages.empty());
  EXPECT_TRUE(h.Window().State().IsOpen());
}

}  // namespace
}  // namespace tovarin::test
