// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "savefile/lifecycle.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

using test::SavefileBuilder;
using test::TypicalSavefile;

// Loads bytes as a savefile through ReadAll, with an in-memory device and a window that does
// nothing; the caller's recorder collects the messages.
SavefileState LoadBytes(const std::vector<std::uint8_t>& bytes, MessageRecorder& messages) {
  SavefileState state;
  state.File = std::make_unique<MemoryDevice>(bytes);
  NullWindowSteps window;
  ReadAll(state, window, messages);
  return state;
}

TEST(FixedBlocks, ShortFilesLoadOnlyTheBlocksThatFit) {
  struct Case {
    const char* what;
    std::size_t size;
    std::vector<DataPart> loaded;
  };
  // Each case cuts the typical savefile to a size and lists the parts that must still count as
  // loaded; every other part must not.
  const Case cases[] = {
      {"signature only", 3, {}},
      {"ends at 30000", 30000, {DataPart::History, DataPart::Attributes, DataPart::Exploration}},
      {"ends one byte short of the last piece",
       34127,
       {DataPart::ElapsedTime, DataPart::Background, DataPart::History, DataPart::Stats, DataPart::Attributes,
        DataPart::Intrinsics, DataPart::NonIntrinsics, DataPart::CorruptionEffects, DataPart::Exploration}},
  };
  for (const Case& c : cases) {
    auto typical = TypicalSavefile().Build();
    typical.resize(c.size);
    MessageRecorder messages;
    const SavefileState state = LoadBytes(typical, messages);
    // Every part is checked, so a part missing from a case's list must be reported as not loaded.
    for (int k = 0; k < kDataPartCount; ++k) {
      const auto part = static_cast<DataPart>(k);
      const bool expected = std::find(c.loaded.begin(), c.loaded.end(), part) != c.loaded.end();
      EXPECT_EQ(state.Loaded(part), expected) << c.what << ": " << DataPartName(part);
    }
  }
}

// Every part is one block or one table, listed once, with a name of its own; exactly the blocks
// have a record in the state.
TEST(SavefileParts, EveryPartIsOneBlockOrOneTableWithANameOfItsOwn) {
  const SavefileState state;
  std::set<std::string> names;
  for (int k = 0; k < kDataPartCount; ++k) {
    const auto part = static_cast<DataPart>(k);
    SCOPED_TRACE(DataPartName(part));
    // Counted in both lists, so a part listed twice or in neither fails the next check.
    const auto blocks = std::count(kBlockParts.begin(), kBlockParts.end(), part);
    const auto tables = std::count(kTableParts.begin(), kTableParts.end(), part);
    EXPECT_EQ(blocks + tables, 1);
    EXPECT_EQ(IsTablePart(part), tables == 1);
    // WithBlock returns true only for a part that has a block record; the callback here does
    // nothing.
    EXPECT_EQ(WithBlock(state, part, [](const auto&) {}), blocks == 1);
    EXPECT_FALSE(std::string(DataPartName(part)).empty());
    // insert reports false for a name already seen, so two parts sharing a name fail here.
    EXPECT_TRUE(names.insert(DataPartName(part)).second);
  }
  EXPECT_EQ(kBlockParts.size() + kTableParts.size(), static_cast<std::size_t>(kDataPartCount));

  // Each block part leads to a record of its own.
  std::set<const void*> records;
  // Distinct addresses show that no two block parts share a record.
  ForEachBlock(state, [&](DataPart part, const auto& block) {
    EXPECT_TRUE(records.insert(&block).second) << DataPartName(part);
  });
  EXPECT_EQ(records.size(), kBlockParts.size());
}

TEST(FixedBlocks, ScatteredPiecesLandInTheirOwnFields) {
  auto bytes = TypicalSavefile().Build();
  bytes.resize(30000);  // the pieces at 33396 and 34088 are gone, the 44 bytes at 15072 remain
  MemoryDevice file(bytes);
  NonIntrinsicsBlock block;
  // Set before reading: the pieces past the end leave Bleeding and SpeedBoost as they were.
  block.Bleeding = 77;
  block.SpeedBoost = 88;
  // False because not every piece fits, yet Blessed and Invisible from the piece that fits are
  // read.
  EXPECT_FALSE(ReadBlock(file, block));
  EXPECT_EQ(block.Blessed, 20);
  EXPECT_EQ(block.Invisible, -1);
  EXPECT_EQ(block.Bleeding, 77);
  EXPECT_EQ(block.SpeedBoost, 88);

  ExplorationBlock exploration;
  EXPECT_TRUE(ReadBlock(file, exploration));
  EXPECT_EQ(exploration.CheatDeathCount, 1);

  // Writing back never grows the file and writes every piece that fits.
  block.Blind = 9;
  // False again, yet the piece that fits is written: Blind's 9 lands at 15072 and the size stays
  // 30000.
  EXPECT_FALSE(WriteBlock(file, block));
  EXPECT_EQ(file.Bytes().size(), 30000u);
  EXPECT_EQ(file.Bytes()[15072], 9);
}

TEST(FixedBlocks, EveryFieldAtItsOffset) {
  StatsBlock stats;
  int v = 1;
  // The fields get 1001, 1002 and so on in their order.
  stats.ForEachField([&](std::int32_t& f) { f = 1000 + v++; });
  // 40000 zero bytes, large enough for every stats offset.
  MemoryDevice file(std::vector<std::uint8_t>(40000, 0));
  EXPECT_TRUE(WriteBlock(file, stats));
  // The stats fields sit at entries 12 to 25 of FixedOffsetTable; each value is read back low byte
  // first, since 1001 and up do not fit in one byte.
  for (int k = 0; k < 14; ++k) {
    const std::size_t at = static_cast<std::size_t>(FixedOffsetTable[static_cast<std::size_t>(12 + k)]);
    EXPECT_EQ(file.Bytes()[at] | (file.Bytes()[at + 1] << 8), 1001 + k) << k;
  }
  StatsBlock back;
  EXPECT_TRUE(ReadBlock(file, back));
  // Speed is the 14th field, so 1014; Level the 6th, so 1006.
  EXPECT_EQ(back.Speed, 1014);
  EXPECT_EQ(back.Level, 1006);

  HistoryBlock history;
  // Stage(2) and Youth are the same field.
  history.Stage(2) = 5;
  EXPECT_EQ(history.Youth, 5);
  AchievementsBlock achievements;
  achievements.Flag(7) = 1;
  EXPECT_EQ(achievements.ParagonOfOrder, 1);
}

TEST(CharacterName, EndsAtTheFirstZeroOrAfterTwelveBytes) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string name;
  };
  auto withName = [](std::string_view name, std::size_t size) {
    auto b = SavefileBuilder(size).Name(name).Build();
    return b;
  };
  // The 10-byte case keeps six characters, so the name starts at byte 4 and its twelve bytes end
  // at 15, before byte 16.
  auto twelve = withName("Abcdefghijkl", 100);
  twelve[16] = 'X';  // the byte after the name field is not part of it
  const Case cases[] = {
      {"short name", withName("Ab", 100), "Ab"},
      {"twelve characters without a zero", twelve, "Abcdefghijkl"},
      {"file ends inside the name", withName("Abcdefghijkl", 10), "Abcdef"},
      {"signature only", withName("", 3), ""},
      {"eight-bit text", withName("\xC4r\xF6n", 100), "\xC4r\xF6n"},
  };
  for (const Case& c : cases) {
    MemoryDevice file(c.bytes);
    // Filled with '?' so any byte the reader leaves unwritten shows up.
    std::array<char, 15> buffer;
    buffer.fill('?');
    ReadCharacterName(file, buffer);
    EXPECT_EQ(CharacterNameOf(buffer), c.name) << c.what;
    // Byte 12 is zero even when twelve characters fill the name, and so is byte 14.
    EXPECT_EQ(buffer[12], 0) << c.what;
    EXPECT_EQ(buffer[14], 0) << c.what;
  }
}

}  // namespace
}  // namespace tovarin
