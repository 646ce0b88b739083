// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A player's session in the window while another program (the game, left running) writes into the
// savefile: the backup before the first write, the question before overwriting, Reload, and the
// invariant that every value the player never touched keeps its bytes.
#include <fcntl.h>
#include <unistd.h>
#include <QAction>

#include <algorithm>
#include <fstream>

#include "editor/main_window.h"
#include "editor/spinedit.h"
#include "savefile/backups.h"
#include "savefile/le.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

constexpr std::int64_t kLevelOffset = 14816;
constexpr std::int64_t kHpOffset = 14736;

std::vector<std::string> Texts(const EditorHarness& h) {
  std::vector<std::string> texts;
  for (const Message& m : h.Messages().Messages) texts.push_back(m.Text);
  return texts;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The savefile's backups, oldest first.
std::vector<BackupEntry> Backups(const std::string& savefile) {
  std::vector<BackupEntry> backups = ListBackups(BackupFolder(), savefile);
  std::reverse(backups.begin(), backups.end());
  return backups;
}

void WriteInt32AsAnotherProgram(const std::string& path, std::int64_t offset, std::int32_t value) {
  std::uint8_t bytes[4];
  PutI32(bytes, value);
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes, 4, static_cast<off_t>(offset)), 4);
  ::close(fd);
}

TEST(SaveGuardGui, ASessionWhileTheGameWritesTheFile) {
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  EditorHarness h({QString::fromStdString(file.Path())});
  auto* level = h.Find<SpinEdit>("SpinEditLevel");
  ASSERT_TRUE(level);

  // The first save backs the file up as it was, then writes the edit and nothing else.
  h.TypeInto(level, "9");
  h.Save();
  EXPECT_TRUE(h.Messages().Messages.empty());
  ExpectOnlyChanged(original, file.Read(), {{kLevelOffset, 9}});
  ASSERT_EQ(Backups(file.Path()).size(), 1u);
  ExpectSameBytes(ReadFile(Backups(file.Path())[0].Path), original);

  // The game writes the character's HP; the player goes on editing and saves: the question comes,
  // and the reflexive answer (No) writes nothing and keeps the edit in the field.
  WriteInt32AsAnotherProgram(file.Path(), kHpOffset, 4321);
  const auto byTheGame = file.Read();
  h.TypeInto(level, "10");
  h.Save();
  EXPECT_EQ(Texts(h), std::vector<std::string>{
                          texts::ChangedByAnotherProgram(file.Path(), false, {"Stats.HP: 40 \u2192 4321"}).Text});
  ExpectSameBytes(file.Read(), byTheGame);
  EXPECT_EQ(level->text(), "10");
  EXPECT_EQ(Backups(file.Path()).size(), 1u);

  // Reload shows the file as it is now; the next save asks nothing, backs up the game's file and
  // keeps the game's HP.
  h.Messages().Messages.clear();
  h.Reload();
  EXPECT_EQ(level->text(), "9");
  EXPECT_EQ(h.Find<SpinEdit>("SpinEditHP")->text(), "4321");
  h.TypeInto(level, "11");
  h.Save();
  EXPECT_TRUE(h.Messages().Messages.empty());
  ExpectOnlyChanged(byTheGame, file.Read(), {{kLevelOffset, 11}});
  ASSERT_EQ(Backups(file.Path()).size(), 2u);
  ExpectSameBytes(ReadFile(Backups(file.Path())[1].Path), byTheGame);

  // The game writes again, and the player closes answering Yes, then Yes to overwrite: the
  // editor's values go over the game's, and the game's file is in a backup first.
  WriteInt32AsAnotherProgram(file.Path(), kHpOffset, 999);
  const auto byTheGameAgain = file.Read();
  h.TypeInto(level, "12");
  h.Messages().Answer = ButtonYes;
  h.Close();
  ASSERT_EQ(h.Messages().Messages.size(), 2u);
  EXPECT_EQ(h.Messages().Messages[1].Text,
            texts::ChangedByAnotherProgram(file.Path(), true, {"Stats.HP: 4321 \u2192 999"}).Text);
  ExpectOnlyChanged(byTheGame, file.Read(), {{kLevelOffset, 12}});
  ASSERT_EQ(Backups(file.Path()).size(), 3u);
  ExpectSameBytes(ReadFile(Backups(file.Path())[2].Path), byTheGameAgain);
  EXPECT_FALSE(h.Find<QAction>("MenuItemSave")->isEnabled());
}

}  // namespace
}  // namespace tovarin::test
