// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The window with what players feed it besides good savefiles: unusual names, paths that are no
// files, and a file that another program cuts short while the editor holds it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QAction>

#include <filesystem>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/spinedit.h"
#include "savefile/le.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

constexpr std::int64_t kLevelOffset = 14816;

bool Loaded(const EditorHarness& h) {
  auto* save = h.Find<QAction>("MenuItemSave");
  return save && save->isEnabled() && h.Window().Pages()->isVisibleTo(&h.Window());
}

std::vector<std::string> Texts(const EditorHarness& h) {
  std::vector<std::string> texts;
  for (const Message& m : h.Messages().Messages) texts.push_back(m.Text);
  return texts;
}

TEST(RobustnessGui, UnusualNamesFromTheCommandLineAndTheOpenDialog) {
  TempFile fromCommandLine(TypicalSavefile().Build(), "\xC3\x85sa's s\xC3\xA4ve \xE2\x98\x85.svg");
  TempFile fromDialog(TypicalSavefile().Name("Bo").Build(), "my other character.svg");

  EditorHarness h({QString::fromUtf8(fromCommandLine.Path().c_str())});
  EXPECT_TRUE(h.Messages().Messages.empty());
  EXPECT_TRUE(Loaded(h));
  EXPECT_EQ(h.Window().State().FileName, fromCommandLine.Path());
  EXPECT_EQ(h.Window().StatusText(1), "Editing character: Ab");
  h.TypeInto(h.Find<SpinEdit>("SpinEditLevel"), "12");
  h.Save();
  EXPECT_TRUE(h.Messages().Messages.empty());
  EXPECT_EQ(GetI32(fromCommandLine.Read().data() + kLevelOffset), 12);
  h.Close();
  EXPECT_EQ(Texts(h), std::vector<std::string>{"Do you want to save the file " + fromCommandLine.Path()});
  EXPECT_FALSE(Loaded(h));

  h.Messages().Messages.clear();
  h.SetOpenDialogAnswer(QString::fromUtf8(fromDialog.Path().c_str()));
  h.Find<QAction>("MenuItemOpen")->trigger();
  EXPECT_TRUE(h.Messages().Messages.empty());
  EXPECT_TRUE(Loaded(h));
  EXPECT_EQ(h.Window().State().FileName, fromDialog.Path());
  EXPECT_EQ(h.Window().StatusText(1), "Editing character: Bo");
}

TEST(RobustnessGui, PathsThatAreNoFilesAreRefused) {
  TempFile file(TypicalSavefile().Build());
  const std::filesystem::path dir = std::filesystem::path(file.Path()).parent_path();
  const std::string fifo = (dir / "pipe.svg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // A folder on the command line.
  EditorHarness h({QString::fromStdString(dir.string())});
  ASSERT_EQ(h.Messages().Messages.size(), 1u);
  EXPECT_EQ(h.Messages().Messages[0].Text, "I couldn't open the file " + dir.string());
  EXPECT_EQ(h.Messages().Messages[0].Buttons, ButtonAbort);
  EXPECT_FALSE(Loaded(h));

  // A FIFO and a device through the Open dialog: refused at once, the window goes on.
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    h.Messages().Messages.clear();
    h.SetOpenDialogAnswer(QString::fromStdString(path));
    h.Find<QAction>("MenuItemOpen")->trigger();
    EXPECT_EQ(Texts(h), std::vector<std::string>{"I couldn't open the file " + path});
    EXPECT_FALSE(Loaded(h));
    EXPECT_EQ(h.Window().State().FileName, "");
  }
  h.Messages().Messages.clear();
  h.SetOpenDialogAnswer(QString::fromStdString(file.Path()));
  h.Find<QAction>("MenuItemOpen")->trigger();
  EXPECT_TRUE(h.Messages().Messages.empty());
  EXPECT_TRUE(Loaded(h));
}

TEST(RobustnessGui, SaveAfterAnotherProgramCutTheFileShort) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h({QString::fromStdString(file.Path())});
  ASSERT_TRUE(Loaded(h));
  const int other = ::open(file.Path().c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::ftruncate(other, 40000), 0);
  ::close(other);

  // The save asks first; No writes nothing and keeps the edit.
  h.TypeInto(h.Find<SpinEdit>("SpinEditLevel"), "9");
  h.Save();
  const std::string question = texts::ChangedByAnotherProgram(file.Path(), false, {"Size: 200000 \u2192 40000"}).Text;
  EXPECT_EQ(Texts(h), std::vector<std::string>{question});
  EXPECT_EQ(GetI32(file.Read().data() + kLevelOffset), 7);
  EXPECT_EQ(h.Find<SpinEdit>("SpinEditLevel")->text(), "9");

  // Yes cannot save the parts the file no longer holds: nothing is written, and the box says why.
  const std::string cutShort =
      texts::SaveFailed(file.Path(), texts::kFileCutShort, texts::FileAfterFailure::AsBefore).Text;
  h.Messages().Messages.clear();
  h.Messages().Answer = ButtonYes;
  h.Save();
  ASSERT_EQ(h.Messages().Messages.size(), 2u);
  EXPECT_EQ(h.Messages().Messages[0].Text, question);
  EXPECT_EQ(h.Messages().Messages[1].Text, cutShort);
  EXPECT_EQ(h.Messages().Messages[1].Kind, MessageKind::Error);
  // Nothing was written; the file did not grow back.
  EXPECT_EQ(std::filesystem::file_size(file.Path()), 40000u);
  EXPECT_EQ(GetI32(file.Read().data() + kLevelOffset), 7);

  // The window keeps its data and its commands.
  EXPECT_TRUE(Loaded(h));
  EXPECT_EQ(h.Window().StatusText(1), "Editing character: Ab");
  EXPECT_EQ(h.Find<SpinEdit>("SpinEditLevel")->text(), "9");
  h.Messages().Messages.clear();
  h.TypeInto(h.Find<SpinEdit>("SpinEditLevel"), "10");
  h.Save();
  EXPECT_EQ(Texts(h), std::vector<std::string>{cutShort});
  EXPECT_EQ(GetI32(file.Read().data() + kLevelOffset), 7);

  // A reload reads what is left; close lets the file go.
  h.Messages().Messages.clear();
  h.Messages().Answer = ButtonNo;
  h.Reload();
  EXPECT_EQ(Texts(h), (std::vector<std::string>{texts::SkillsNotFound().Text, texts::WeaponSkillsNotFound().Text,
                                                texts::SpellsNotFound().Text, texts::PartNotLoaded().Text}));
  EXPECT_TRUE(Loaded(h));
  EXPECT_FALSE(h.Window().State().SkillsLoaded());
  h.Close();
  EXPECT_FALSE(Loaded(h));
  EXPECT_EQ(std::filesystem::file_size(file.Path()), 40000u);
}

}  // namespace
}  // namespace tovarin::test
