// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Save Copy As: the copy holds exactly what a save of the same edits writes, the open file and what
// the editor holds of it stay as they are, taken names and the open file itself are refused, the
// edits survive a savefile removed under the editor, and a copy cut short at any write leaves no
// file of its name.
#include "savefile/save_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "savefile/lifecycle.h"
#include "savefile/tables.h"
#include "savefile/wide_text.h"
#include "tests/testing/faulty_file_system.h"
#include "tests/testing/other_program.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tovarin {
namespace {

namespace fs = std::filesystem;
using test::FaultyFileSystem;
using test::TempFile;
using test::TypicalSavefile;

// Window steps whose CollectAll makes the player's edits and whose Save dialog answers with a
// chosen name.
class CopyingWindow : public NullWindowSteps {
 public:
  void CollectAll() override {
    if (OnCollect) OnCollect();
  }
  std::optional<std::string> ChooseCopyName(const std::string& suggested) override {
    Suggested.push_back(suggested);
    return Chosen;
  }
  std::function<void()> OnCollect;
  std::optional<std::string> Chosen;
  std::vector<std::string> Suggested;
};

struct Session {
  explicit Session(const std::string& path, FileSystem& files = SystemFileSystem())
      : lifecycle(state, window, messages, nullptr, files) {
    lifecycle.SetMakeBackups(false);
    lifecycle.FormCreate({path});
    // Edits in a block, in a table, and in an item.
    window.OnCollect = [this] {
      state.Stats.Level = 33;
      state.WeaponSkillsTable()[3 * kWeaponSkillEntrySize] = 7;
      state.EquipmentTable()[2 * 152 + 80] = 99;
    };
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : messages.Messages) texts.push_back(m.Text);
    return texts;
  }
  SavefileState state;
  CopyingWindow window;
  MessageRecorder messages;
  Lifecycle lifecycle;
};

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
  std::error_code error;
  return fs::symlink_status(NativePath(path), error).type() != fs::file_type::not_found;
}

// What a save of the session's edits writes into a file that holds `original`.
std::vector<std::uint8_t> SavedWithTheEdits(const std::vector<std::uint8_t>& original) {
  TempFile other(original, "other.svg");
  Session s(other.Path());
  s.lifecycle.SaveFile();
  EXPECT_EQ(s.lifecycle.LastSave().Result, SaveResult::Saved);
  return other.Read(s.state.File.get());
}

// What the editor holds of the file: the tables' copies as read and the image of the owned bytes.
std::vector<std::vector<std::uint8_t>> Held(const SavefileState& state) {
  std::vector<std::vector<std::uint8_t>> held = {state.SkillsTableAsRead(), state.WeaponSkillsTableAsRead(),
                                                 state.SpellsTableAsRead(), state.EquipmentTableAsRead()};
  for (const OwnedBytes::Region& r : state.Owned.Regions()) held.push_back(r.Bytes);
  return held;
}

TEST(SaveCopy, TheCopyIsWhatASaveWritesAndTheOpenFileStaysAsItIs) {
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  const std::vector<std::uint8_t> saved = SavedWithTheEdits(original);
  ASSERT_NE(saved, original);
  TempFile file(original);
#ifndef _WIN32
  ASSERT_EQ(::chmod(file.Path().c_str(), 0640), 0);
#endif
  Session s(file.Path());
  ASSERT_TRUE(s.state.IsOpen());
  const auto heldBefore = Held(s.state);
  const std::string copy = PathText(NativePath(file.Path()).parent_path() / "Kept.svg");
  s.window.Chosen = copy;

  EXPECT_TRUE(s.lifecycle.SaveCopyAs());
  EXPECT_TRUE(s.messages.Messages.empty()) << s.Texts().front();
  EXPECT_EQ(s.window.Suggested,
            std::vector<std::string>{PathText(NativePath(file.Path()).parent_path() / "character copy.svg")});
  EXPECT_EQ(ReadFile(copy), saved);
  EXPECT_FALSE(Exists(copy + ".partial"));
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640U);
#endif
  // The open file is untouched and still open, and what the editor holds of it is as it was.
  EXPECT_TRUE(s.state.IsOpen());
  EXPECT_EQ(file.Read(s.state.File.get()), original);
  EXPECT_EQ(Held(s.state), heldBefore);

  // So the next save still writes every edit, and a second copy is the same.
  s.lifecycle.SaveFile();
  EXPECT_EQ(s.lifecycle.LastSave().Result, SaveResult::Saved);
  EXPECT_EQ(file.Read(s.state.File.get()), saved);
  s.window.Chosen = copy + "2.svg";
  EXPECT_TRUE(s.lifecycle.SaveCopyAs());
  EXPECT_EQ(ReadFile(copy + "2.svg"), saved);

  // Cancelled: nothing asked, nothing written.
  s.window.Chosen.reset();
  EXPECT_FALSE(s.lifecycle.SaveCopyAs());
  EXPECT_TRUE(s.messages.Messages.empty());
}

TEST(SaveCopy, TheSuggestedName) {
  const std::string folder = PathText(NativePath("/games/ulvane"));
  const std::pair<std::string, std::string> cases[] = {
      {"Hero.svg", "Hero copy.svg"},     {"Hero.SVG", "Hero copy.svg"}, {"Hero", "Hero copy.svg"},
      {"Hero.sav", "Hero.sav copy.svg"}, {".svg", ".svg copy.svg"},     {"a.svg.svg", "a.svg copy.svg"},
  };
  for (const auto& [name, copy] : cases) {
    EXPECT_EQ(SuggestedCopyName(PathText(NativePath(folder) / NativePath(name))),
              PathText(NativePath(folder) / NativePath(copy)))
        << name;
  }
}

TEST(SaveCopy, TakenNamesAndTheOpenFileAreRefused) {
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  TempFile file(original);
  TempFile other(std::vector<std::uint8_t>{1, 2, 3}, "other.svg");
  const std::string folder = PathText(NativePath(file.Path()).parent_path());
  const std::string link = PathText(NativePath(folder) / "link.svg");
  const std::string dangling = PathText(NativePath(folder) / "dangling.svg");
  const std::string subfolder = PathText(NativePath(folder) / "folder.svg");
  fs::create_directory(NativePath(subfolder));
  std::error_code noLinks;
  fs::create_symlink(NativePath(file.Path()), NativePath(link), noLinks);
  if (!noLinks) fs::create_symlink(NativePath(folder) / "nowhere.svg", NativePath(dangling), noLinks);
  const std::string editing = " is the savefile you are editing. Choose a new name.";
  const std::string taken = " already exists. Choose a new name.";
  struct Case {
    std::string target;
    std::string text;
    bool needsLinks;
  };
  const Case cases[] = {
      {file.Path(), file.Path() + editing, false}, {link, link + editing, true},
      {other.Path(), other.Path() + taken, false}, {dangling, dangling + taken, true},
      {subfolder, subfolder + taken, false},
  };
  Session s(file.Path());
  for (const Case& c : cases) {
    if (c.needsLinks && noLinks) continue;
    s.messages.Messages.clear();
    s.window.Chosen = c.target;
    EXPECT_FALSE(s.lifecycle.SaveCopyAs()) << c.target;
    ASSERT_EQ(s.messages.Messages.size(), 1U) << c.target;
    EXPECT_EQ(s.messages.Messages[0].Text, c.text);
    EXPECT_EQ(s.messages.Messages[0].Kind, MessageKind::Warning);
    EXPECT_FALSE(Exists(c.target + ".partial")) << c.target;
  }
  EXPECT_EQ(file.Read(s.state.File.get()), original);
  EXPECT_EQ(other.Read(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(fs::is_directory(NativePath(subfolder)));
  fs::remove_all(NativePath(subfolder));
  fs::remove(NativePath(link), noLinks);
  fs::remove(NativePath(dangling), noLinks);
}

TEST(SaveCopy, EditsStrandedByARemovedSavefileAreKeptInACopy) {
  if (test::kHeldFilesKeepOthersOut) GTEST_SKIP() << "no other program can remove a file the editor holds here";
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  const std::vector<std::uint8_t> saved = SavedWithTheEdits(original);
  TempFile file(original);
  Session s(file.Path());
  fs::remove(NativePath(file.Path()));

  // The save refuses, and says how to keep the edits.
  s.lifecycle.SaveFile();
  ASSERT_EQ(s.messages.Messages.size(), 1U);
  const std::string& failed = s.messages.Messages[0].Text;
  EXPECT_EQ(failed,
            texts::SaveFailed(file.Path(), texts::kFileReplacedDuringSave, texts::FileAfterFailure::AsBefore).Text);
  const std::string advice = "\r\n\r\nUse File \u25b8 Save Copy As... to keep your changes.";
  ASSERT_GE(failed.size(), advice.size());
  EXPECT_EQ(failed.substr(failed.size() - advice.size()), advice);

  // The copy, from the file the editor still holds, keeps them.
  s.messages.Messages.clear();
  s.window.Chosen = file.Path() + ".rescued.svg";
  EXPECT_TRUE(s.lifecycle.SaveCopyAs());
  EXPECT_TRUE(s.messages.Messages.empty());
  EXPECT_EQ(ReadFile(*s.window.Chosen), saved);
  EXPECT_FALSE(Exists(file.Path()));
}

// Every write and sync of a copy, cut there (the program killed) or failing there (a full disk):
// the copy's name holds the whole copy or nothing, and the open file never changes.
TEST(SaveCopy, ACopyCutShortAtAnyWriteLeavesNoFileOfItsName) {
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  const std::vector<std::uint8_t> saved = SavedWithTheEdits(original);
  TempFile file(original);
  const std::string folder = PathText(NativePath(file.Path()).parent_path());

  // A copy that works, counted.
  int count = 0;
  {
    FaultyFileSystem faults(SystemFileSystem());
    Session s(file.Path(), faults);
    const int before = faults.Count();
    s.window.Chosen = PathText(NativePath(folder) / "counted.svg");
    ASSERT_TRUE(s.lifecycle.SaveCopyAs());
    count = faults.Count() - before;
    EXPECT_EQ(ReadFile(*s.window.Chosen), saved);
  }
  ASSERT_GT(count, 3);

  for (int k = 1; k <= count; ++k) {
    for (const bool crash : {true, false}) {
      SCOPED_TRACE((crash ? "killed before operation " : "operation failing: ") + std::to_string(k));
      const std::string copy =
          PathText(NativePath(folder) / NativePath("cut" + std::to_string(k) + (crash ? "k" : "f") + ".svg"));
      FaultyFileSystem faults(SystemFileSystem());
      Session s(file.Path(), faults);
      const int at = faults.Count() + k;
      if (crash) {
        faults.CrashAt(at);
      } else {
        faults.FailAt(at);
      }
      s.window.Chosen = copy;
      const bool made = s.lifecycle.SaveCopyAs();
      const std::string what =
          at <= faults.Count() ? faults.Log()[static_cast<std::size_t>(at - 1)] : "beyond the copy's operations";
      if (Exists(copy)) {
        EXPECT_EQ(ReadFile(copy), saved) << what;
      }
      if (!crash) {
        // A failure is reported and leaves nothing behind, unless only the folder's sync failed
        // after the whole copy had its name.
        EXPECT_FALSE(made) << what;
        EXPECT_EQ(s.messages.Messages.size(), 1U) << what;
        if (!s.messages.Messages.empty()) {
          EXPECT_EQ(s.messages.Messages[0].Kind, MessageKind::Error);
        }
        EXPECT_FALSE(Exists(copy + ".partial")) << what;
        if (what != "folder sync") {
          EXPECT_FALSE(Exists(copy)) << what;
        }
      }
      s.window.OnCollect = nullptr;
      EXPECT_EQ(file.Read(s.state.File.get()), original);
      fs::remove(NativePath(copy + ".partial"));
      fs::remove(NativePath(copy));
    }
  }
}

}  // namespace
}  // namespace tovarin
