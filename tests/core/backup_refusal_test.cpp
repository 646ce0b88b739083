// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A backup is never edited in place: a file in the backups folder, reached by any path, is refused
// by the command line, the Open dialog and tovarin-edit, and its bytes stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cli/edit_command.h"
#include "savefile/backups.h"
#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/wide_text.h"
#include "tests/testing/command_run.h"
#include "tests/testing/lifecycle_session.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;
using test::TempFile;
using test::TypicalSavefile;

// Window steps whose Open dialog answers with a chosen path.
class ChoosingWindow : public NullWindowSteps {
 public:
  std::optional<std::string> ChooseFileToOpen() override { return Chosen; }
  std::optional<std::string> Chosen;
};

using Session = test::LifecycleSession<ChoosingWindow>;

std::string Join(const std::string& folder, const std::string& name) {
  return PathText(NativePath(folder) / NativePath(name));
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A real backup of a savefile, made as a save makes it.
std::string MakeOneBackup(const TempFile& savefile) {
  std::unique_ptr<FileDevice> file = OpenReadOnly(savefile.Path());
  const BackupResult backup = MakeBackup(*file, savefile.Path(), BackupFolder());
  EXPECT_TRUE(backup.Made) << backup.Reason;
  return backup.Path;
}

TEST(BackupRefusal, WhatLiesInTheBackupsFolder) {
  const std::string root = test::MakeTempFolder("backups");
  const std::string outside = test::MakeTempFolder("saves");
  fs::create_directories(NativePath(Join(root, "x.svg-1f0a93c4")));
  struct Case {
    std::string path;
    bool inside;
  };
  const Case cases[] = {
      {Join(Join(root, "x.svg-1f0a93c4"), "000001-20261212T144205317Z.bak"), true},
      {Join(root, "x.svg.20261212-154205-317.bak"), true},  // the earlier flat layout
      {Join(Join(root, "x.svg-1f0a93c4"), "source"), true},
      {Join(Join(Join(root, "x.svg-1f0a93c4"), ".."), "y.svg"), true},
      {root, false},
      {root + "-other", false},  // a folder whose name only begins as the backups folder's
      {Join(root + "-other", "x.svg"), false},
      {Join(Join(root, ".."), "x.svg"), false},
      {Join(outside, "x.svg"), false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInBackupFolder(c.path, root), c.inside) << c.path;
  EXPECT_FALSE(IsInBackupFolder(Join(root, "x.svg"), "")) << "no backups folder";

  // Through a link from elsewhere, in either direction.
  std::error_code error;
  fs::create_directory_symlink(NativePath(Join(root, "x.svg-1f0a93c4")), NativePath(Join(outside, "linked")), error);
  if (!error) {
    EXPECT_TRUE(IsInBackupFolder(Join(Join(outside, "linked"), "000001-20261212T144205317Z.bak"), root));
    EXPECT_TRUE(IsInBackupFolder(Join(root, "x.svg"), Join(outside, "linked/..")));
  }
  fs::remove_all(NativePath(root));
  fs::remove_all(NativePath(outside));
}

TEST(BackupRefusal, NeitherTheCommandLineNorTheOpenDialogOpensABackup) {
  TempFile savefile(TypicalSavefile().Build());
  const std::string backup = MakeOneBackup(savefile);
  ASSERT_FALSE(backup.empty());
  const std::vector<std::uint8_t> held = ReadFile(backup);
  const std::string warning = std::string(backup) +
                              " is one of Tovarin-32's backups.\r\n\r\nOpen the savefile and use File \u25b8 "
                              "Backups... to restore it.";

  Session fromCommandLine;
  fromCommandLine.lifecycle.FormCreate({backup});
  Session fromDialog;
  fromDialog.lifecycle.FormCreate({});
  fromDialog.window.Chosen = backup;
  fromDialog.lifecycle.MenuItemOpenClick();
  for (Session* s : {&fromCommandLine, &fromDialog}) {
    EXPECT_FALSE(s->state.IsOpen());
    EXPECT_EQ(s->state.FileName, "");
    EXPECT_EQ(s->Texts(), std::vector<std::string>{warning});
    ASSERT_EQ(s->messages.Messages.size(), 1U);
    EXPECT_EQ(s->messages.Messages[0].Kind, MessageKind::Warning);
    EXPECT_EQ(s->messages.Messages[0].Buttons, static_cast<unsigned>(ButtonOK));
  }
  // The backup was never held: another program can hold it at once, and it is as it was.
  EXPECT_NE(OpenExclusiveReadWrite(backup), nullptr);
  EXPECT_EQ(ReadFile(backup), held);
  // The savefile itself still opens.
  fromDialog.window.Chosen = savefile.Path();
  fromDialog.lifecycle.MenuItemOpenClick();
  EXPECT_TRUE(fromDialog.state.IsOpen());
}

TEST(BackupRefusal, TovarinEditRefusesABackupAndWritesNothing) {
  TempFile savefile(TypicalSavefile().Build());
  const std::string backup = MakeOneBackup(savefile);
  ASSERT_FALSE(backup.empty());
  const std::vector<std::uint8_t> held = ReadFile(backup);
  const std::vector<std::vector<std::string>> runs = {
      {backup, "Stats.Level=20"}, {"--dry-run", backup, "Stats.Level=20"}, {backup}};
  for (const std::vector<std::string>& arguments : runs) {
    const test::RunResult r = test::RunCommand(edit::Run, arguments);
    EXPECT_EQ(r.exitCode, 1) << arguments.size();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tovarin-edit: " + backup +
                         " is one of Tovarin-32's backups.  Open the savefile and use File \u25b8 Backups... to "
                         "restore it.\n");
  }
  EXPECT_EQ(ReadFile(backup), held);
  // No backup of the backup was made: the savefile's folder holds the one backup.
  EXPECT_EQ(ListBackups(BackupFolder(), savefile.Path()).size(), 1U);
  EXPECT_TRUE(ListBackups(BackupFolder(), backup).empty());
}

}  // namespace
}  // namespace tovarin
