// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The question before a save overwrites another program's writes names what changed: each value
// as tovarin-inspect --diff names and prints it, at most ten, and the size.
#include "savefile/other_writes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/edit_command.h"
#include "savefile/equipment.h"
#include "savefile/le.h"
#include "savefile/lifecycle.h"
#include "tests/testing/faulty_file_system.h"
#include "tests/testing/memory_file_system.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

using test::TypicalSavefile;
namespace typical = test::typical;

// Byte offsets of the 32-bit level and HP in the typical savefile, which holds 7 and 40 there, as
// the expected lines show.
constexpr std::int64_t kLevel = 14816;
constexpr std::int64_t kHp = 14736;
// Separates the old value from the new one in every listed change.
constexpr char kArrow[] = " \u2192 ";

// A savefile loaded from memory as the editor loads it; what "another program" does to the bytes
// is done to the device the state holds.
struct Loaded {
  // The window and message sinks are dropped after loading, so the state keeps only the loaded
  // values and the device keeps the bytes.
  explicit Loaded(std::vector<std::uint8_t> bytes) {
    state.File = std::make_unique<MemoryDevice>(std::move(bytes));
    state.FileName = "character.svg";
    NullWindowSteps window;
    MessageRecorder messages;
    ReadAll(state, window, messages);
  }
  // Returned by reference, so changing these bytes changes what ChangesByAnotherProgram reads back
  // while the state still holds the loaded values. The cast relies on the device being the
  // MemoryDevice made in the constructor.
  std::vector<std::uint8_t>& Bytes() { return static_cast<MemoryDevice&>(*state.File).Bytes(); }
  SavefileState state;
};

// The whole field is zeroed first, so a shorter name leaves no bytes of a longer one. The name is
// copied without a length check and must fit in kCustomNameField.
void PutName(std::vector<std::uint8_t>& bytes, int item, const char* name) {
  std::uint8_t* field = bytes.data() + typical::kEquipment + item * kItemRecordSize + kCustomNameOffset;
  const std::string text(name);
  std::fill(field, field + kCustomNameField, std::uint8_t{0});
  std::copy(text.begin(), text.end(), field);
}

TEST(OtherWrites, TheQuestionNamesEachChangedValueAndTheSize) {
  // Item 2 is named before loading, so the loaded state holds "Sting" and a case can change it.
  std::vector<std::uint8_t> original = TypicalSavefile().Build();
  PutName(original, 2, "Sting");
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> write;
    std::vector<std::string> lines;
  };
  // HP is listed before Level even though Level is written first, and text values come quoted with
  // inner quotes escaped. Bytes that hold no value, inside a table or outside every part, give no
  // line. The size gets a line only when it differs.
  const Case cases[] = {
      {"nothing", [](auto&) {}, {}},
      {"a value in a block",
       [](auto& b) { PutI32(b.data() + kLevel, 20); },
       {std::string("Stats.Level: 7") + kArrow + "20"}},
      {"two values, in the order --diff names them",
       [](auto& b) {
         PutI32(b.data() + kLevel, 20);
         PutI32(b.data() + kHp, -3);
       },
       {std::string("Stats.HP: 40") + kArrow + "-3", std::string("Stats.Level: 7") + kArrow + "20"}},
      {"an item's name, as text",
       [](auto& b) { PutName(b, 2, "Say \"hi\""); },
       {std::string("Items[2].CustomName: \"Sting\"") + kArrow + "\"Say \\\"hi\\\"\""}},
      {"a byte no value is stored in", [](auto& b) { b[typical::kSkills + 4] ^= 0x40; }, {}},
      {"a byte outside every part", [](auto& b) { b[100] ^= 1; }, {}},
      {"the size, grown",
       [](auto& b) { b.resize(b.size() + 100, 0x77); },
       {std::string("Size: 200000") + kArrow + "200100"}},
      {"the size, cut short past the parts a value lies in",
       [](auto& b) {
         PutI32(b.data() + kLevel, 20);
         // The cut keeps the level's bytes, so the change is still listed, followed by the size
         // falling to 40000.
         b.resize(static_cast<std::size_t>(typical::kEquipment));
       },
       {std::string("Stats.Level: 7") + kArrow + "20", std::string("Size: 200000") + kArrow + "40000"}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh load of the same original bytes.
    Loaded file(original);
    c.write(file.Bytes());
    EXPECT_EQ(ChangesByAnotherProgram(file.state, *file.state.File), c.lines) << c.what;
  }
}

// With a limit of ten: 9 or 10 changes are all listed; 11 gives ten and "and 1 more"; 19 gives ten
// and "and 9 more". The size line is always last, so 19 changes give 12 lines.
TEST(OtherWrites, AtMostTenValuesThenHowManyMore) {
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  for (const int changed : {9, 10, 11, 19}) {
    Loaded file(original);
    // Each weapon skill's level, and then the file's size.
    for (int k = 0; k < changed; ++k) file.Bytes()[static_cast<std::size_t>(typical::kWeaponSkills + k * 72)] = 9;
    file.Bytes().resize(file.Bytes().size() + 1);
    const std::vector<std::string> lines = ChangesByAnotherProgram(file.state, *file.state.File);
    const std::size_t listed = static_cast<std::size_t>(std::min(changed, kMostListedChanges));
    ASSERT_EQ(lines.size(), listed + (changed > kMostListedChanges ? 1 : 0) + 1) << changed;
    for (std::size_t k = 0; k < listed; ++k) {
      // rfind from position 0 returning 0 means the line starts with that prefix.
      EXPECT_EQ(lines[k].rfind("WeaponSkills.", 0), 0U) << lines[k];
      EXPECT_NE(lines[k].find(std::string(kArrow) + "9"), std::string::npos) << lines[k];
    }
    if (changed > kMostListedChanges) {
      EXPECT_EQ(lines[listed], "and " + std::to_string(changed - kMostListedChanges) + " more");
    }
    EXPECT_EQ(lines.back(), std::string("Size: 200000") + kArrow + "200001");
  }
}

// The named form adds the lines after an empty line and keeps them as Details. Buttons are
// unchanged, and Enter still answers No whether or not the editor is closing.
TEST(OtherWrites, TheQuestionEndsWithTheListAfterAnEmptyLine) {
  const std::vector<std::string> lines = {"Stats.Level: 7 \u2192 20", "Size: 200000 \u2192 200100"};
  for (const bool closing : {false, true}) {
    const Message plain = texts::ChangedByAnotherProgram("x.svg", closing);
    const Message named = texts::ChangedByAnotherProgram("x.svg", closing, lines);
    EXPECT_EQ(named.Text, plain.Text + "\r\n\r\n" + lines[0] + "\r\n" + lines[1]);
    EXPECT_EQ(named.Details, lines);
    EXPECT_TRUE(plain.Details.empty());
    EXPECT_EQ(named.Buttons, plain.Buttons);
    EXPECT_EQ(DefaultButton(named), ButtonNo);
  }
}

// tovarin-edit never asks: it prints the question it answered No to, with what changed below it.
TEST(OtherWrites, TovarinEditNamesWhatChangedUnderTheQuestion) {
  const std::string path = "/saves/character.svg";
  const std::vector<std::uint8_t> original = TypicalSavefile().Build();
  test::MemoryFileSystem memory;
  memory.PutFile(path, original);
  test::FaultyFileSystem files(memory);
  // The game writes the HP while the backup is being made, after the first check.
  std::vector<std::uint8_t> hp(4);
  PutI32(hp.data(), 55);
  // The HP changes to 55 before the first operation counted as "folders made", so the check made
  // before writing finds it.
  files.RunBeforeNth("folders made", 1, [&] { memory.WriteAsAnotherProgram(path, kHp, hp); });
  std::ostringstream out, err;
  // The failure exit code and error text show that each changed value is printed indented under
  // the question, and that nothing was written.
  EXPECT_EQ(edit::Run({path, "Stats.Level=20"}, out, err, files), edit::kExitFailed);
  EXPECT_EQ(err.str(), "tovarin-edit: The file " + path +
                           " was changed by another program since it was loaded. Is the game still running?\n"
                           "tovarin-edit:   Stats.HP: 40" +
                           kArrow +
                           "55\n"
                           "tovarin-edit: nothing was written\n");
  // Only the game's HP differs from the original; the level edit to 20 never reached the file.
  std::vector<std::uint8_t> byTheGame = original;
  PutI32(byTheGame.data() + kHp, 55);
  EXPECT_EQ(memory.Bytes(path), byTheGame);
}

}  // namespace
}  // namespace tovarin
