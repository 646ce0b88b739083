// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The savefile's layout, written out here as numbers, against what the code reads and writes:
// every field of every block at its file offset, the blocks' lengths, the tables' sizes and the
// words of their records. A wrong number in the code's own tables fails here.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "savefile/blocks.h"
#include "savefile/edit_session.h"
#include "savefile/equipment.h"
#include "savefile/fields.h"
#include "savefile/le.h"
#include "savefile/lifecycle.h"
#include "savefile/named_values.h"
#include "savefile/tables.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

// Pairs a block with a field name in the form StoredFieldNames gives it (array elements as
// Name[i]) and the field's absolute offset in the file.
struct FieldAt {
  DataPart part;
  const char* field;
  std::int64_t offset;
};

// Every field of the ten blocks, in record order, at the offset the savefile holds it.
const FieldAt kFields[] = {
    {DataPart::ElapsedTime, "Seconds", 34020},
    {DataPart::ElapsedTime, "Minutes", 34024},
    {DataPart::ElapsedTime, "Hours", 34028},
    {DataPart::ElapsedTime, "Days", 34032},
    {DataPart::ElapsedTime, "Years", 34036},
    {DataPart::Background, "Race", 20},
    {DataPart::Background, "Class", 24},
    {DataPart::Background, "Sex", 28},
    {DataPart::Background, "Age", 33404},
    {DataPart::Background, "UnnaturalAge", 33408},
    {DataPart::Background, "EyeColor", 33420},
    {DataPart::Background, "HairColor", 33424},
    {DataPart::Background, "Complexion", 33428},
    {DataPart::Background, "Height", 33432},
    {DataPart::Background, "Weight", 33436},
    {DataPart::Background, "Scars", 33876},
    {DataPart::Background, "Birthday", 34016},
    {DataPart::History, "EarlyChildhood", 14876},
    {DataPart::History, "Childhood", 14880},
    {DataPart::History, "Youth", 14884},
    {DataPart::History, "YoungAdulthood", 14888},
    {DataPart::Stats, "CompanionsKilled", 14732},
    {DataPart::Stats, "HP", 14736},
    {DataPart::Stats, "MaxHP", 14740},
    {DataPart::Stats, "TurnsHP", 14800},
    {DataPart::Stats, "TurnsPP", 14804},
    {DataPart::Stats, "Level", 14816},
    {DataPart::Stats, "Experience", 14852},
    {DataPart::Stats, "PP", 33304},
    {DataPart::Stats, "MaxPP", 33360},
    {DataPart::Stats, "Alcohol", 33364},
    {DataPart::Stats, "Satiation", 33380},
    {DataPart::Stats, "Alignment", 33456},
    {DataPart::Stats, "Corruption", 33868},
    {DataPart::Stats, "Speed", 34080},
    {DataPart::Attributes, "Attribute[0]", 14892},
    {DataPart::Attributes, "Attribute[1]", 14896},
    {DataPart::Attributes, "Attribute[2]", 14900},
    {DataPart::Attributes, "Attribute[3]", 14904},
    {DataPart::Attributes, "Attribute[4]", 14908},
    {DataPart::Attributes, "Attribute[5]", 14912},
    {DataPart::Attributes, "Attribute[6]", 14916},
    {DataPart::Attributes, "Attribute[7]", 14920},
    {DataPart::Attributes, "Attribute[8]", 14924},
    {DataPart::Attributes, "MaxAttribute[0]", 14928},
    {DataPart::Attributes, "MaxAttribute[1]", 14932},
    {DataPart::Attributes, "MaxAttribute[2]", 14936},
    {DataPart::Attributes, "MaxAttribute[3]", 14940},
    {DataPart::Attributes, "MaxAttribute[4]", 14944},
    {DataPart::Attributes, "MaxAttribute[5]", 14948},
    {DataPart::Attributes, "MaxAttribute[6]", 14952},
    {DataPart::Attributes, "MaxAttribute[7]", 14956},
    {DataPart::Attributes, "MaxAttribute[8]", 14960},
    {DataPart::Intrinsics, "IntrinsicFlags", 33384},
    {DataPart::NonIntrinsics, "Blind", 15072},
    {DataPart::NonIntrinsics, "Stunned", 15076},
    {DataPart::NonIntrinsics, "Confused", 15080},
    {DataPart::NonIntrinsics, "Slowed", 15084},
    {DataPart::NonIntrinsics, "Paralyzed", 15088},
    {DataPart::NonIntrinsics, "Sick", 15092},
    {DataPart::NonIntrinsics, "Deaf", 15096},
    {DataPart::NonIntrinsics, "Mute", 15100},
    {DataPart::NonIntrinsics, "Sleeping", 15104},
    {DataPart::NonIntrinsics, "Blessed", 15108},
    {DataPart::NonIntrinsics, "Invisible", 15112},
    {DataPart::NonIntrinsics, "Bleeding", 33396},
    {DataPart::NonIntrinsics, "SpeedBoost", 34088},
    {DataPart::CorruptionEffects, "CorruptionFlags", 33872},
    {DataPart::Achievements, "WonGame", 33444},
    {DataPart::Achievements, "OuttaLuck", 33564},
    {DataPart::Achievements, "Khelavaster", 33600},
    {DataPart::Achievements, "ThievesGuild", 33736},
    {DataPart::Achievements, "CatLord", 33808},
    {DataPart::Achievements, "CrownedChampion", 33848},
    {DataPart::Achievements, "FallenChampion", 33852},
    {DataPart::Achievements, "ParagonOfOrder", 34124},
    {DataPart::Exploration, "ExplorationMode", 14808},
    {DataPart::Exploration, "CheatDeathCount", 14728},
};

// The length of each block in bytes, the sum of its pieces.
const std::map<DataPart, int> kBlockLengths = {
    {DataPart::ElapsedTime, 20},   {DataPart::Background, 48},       {DataPart::History, 16},
    {DataPart::Stats, 56},         {DataPart::Attributes, 72},       {DataPart::Intrinsics, 4},
    {DataPart::NonIntrinsics, 52}, {DataPart::CorruptionEffects, 4}, {DataPart::Achievements, 32},
    {DataPart::Exploration, 8},
};

// Every field is read from its offset and written back there: a savefile whose field k of the
// table above holds 1000 + k loads with exactly those values, in the fields named so, and a save of
// a record with other values writes each of them at its offset.
TEST(SavefileLayout, EveryBlockFieldIsReadAndWrittenAtItsOffset) {
  // The file is 40000 bytes, beyond the highest field's end (34124 + 4), so every block can load
  // completely.
  test::SavefileBuilder builder(40000);
  for (std::size_t k = 0; k < std::size(kFields); ++k) {
    // Field k holds 1000 + k. For example, Seconds gets 1000, Years 1004 and Race 1005, so a value
    // read from a neighbour's offset would be off by its distance in the table.
    builder.Int32(kFields[k].offset, static_cast<std::int32_t>(1000 + k));
  }
  SavefileState state;
  state.File = std::make_unique<MemoryDevice>(builder.Build());
  MessageRecorder messages;
  NullWindowSteps window;
  // ReadAll fills state from the in-memory file, with no window shown and any messages recorded.
  ReadAll(state, window, messages);

  std::map<DataPart, int> fieldsSeen;
  for (std::size_t k = 0; k < std::size(kFields); ++k) {
    const FieldAt& f = kFields[k];
    SCOPED_TRACE(std::string(DataPartName(f.part)) + "." + f.field);
    // The index within a block counts up as that block's fields appear in kFields. This relies on
    // kFields listing each block's fields in record order.
    const int index = fieldsSeen[f.part]++;
    EXPECT_TRUE(state.Loaded(f.part));
    const auto names = StoredFieldNames(f.part);
    EXPECT_LT(static_cast<std::size_t>(index), names.size());
    // Stops before indexing past the names when the code knows fewer fields than the table lists.
    if (static_cast<std::size_t>(index) >= names.size()) continue;
    EXPECT_EQ(names[static_cast<std::size_t>(index)], f.field);
    EXPECT_EQ(StoredFieldOffset(f.part, index), f.offset);
    EXPECT_EQ(StoredFieldValue(state, f.part, index), static_cast<std::int64_t>(1000 + k));
  }
  // Each block's length is four bytes per field. For example, Stats has 14 fields * 4 = 56 and
  // Attributes has 18 * 4 = 72.
  for (const auto& [part, length] : kBlockLengths) {
    SCOPED_TRACE(DataPartName(part));
    // This also catches fields that the code has but the table lacks, or the other way round.
    EXPECT_EQ(fieldsSeen[part] * 4, length);
    EXPECT_EQ(StoredFieldNames(part).size() * 4, static_cast<std::size_t>(length));
  }
  EXPECT_EQ(ElapsedTimeBlock::Length, 20);
  EXPECT_EQ(BackgroundBlock::Length, 48);
  EXPECT_EQ(HistoryBlock::Length, 16);
  EXPECT_EQ(StatsBlock::Length, 56);
  EXPECT_EQ(AttributesBlock::Length, 72);
  EXPECT_EQ(IntrinsicsBlock::Length, 4);
  EXPECT_EQ(NonIntrinsicsBlock::Length, 52);
  EXPECT_EQ(CorruptionEffectsBlock::Length, 4);
  EXPECT_EQ(AchievementsBlock::Length, 32);
  EXPECT_EQ(ExplorationBlock::Length, 8);

  // Written back: every field at its own offset, nothing else in the file touched.
  MemoryDevice file(std::vector<std::uint8_t>(40000, 0xEE));
  StatsBlock stats;
  stats.Level = 1234567;
  stats.Speed = -2;
  stats.CompanionsKilled = 3;
  EXPECT_TRUE(WriteBlock(file, stats));
  EXPECT_EQ(GetI32(file.Bytes().data() + 14816), 1234567);
  EXPECT_EQ(GetI32(file.Bytes().data() + 34080), -2);
  EXPECT_EQ(GetI32(file.Bytes().data() + 14732), 3);
  // 14731 is just before CompanionsKilled (14732), and 14744 is just after MaxHP (14740 to 14743).
  // Both must keep the filler.
  EXPECT_EQ(file.Bytes()[14731], 0xEE);
  EXPECT_EQ(file.Bytes()[14744], 0xEE);
  ExplorationBlock exploration;
  exploration.ExplorationMode = 1;
  exploration.CheatDeathCount = 77;
  EXPECT_TRUE(WriteBlock(file, exploration));
  EXPECT_EQ(GetI32(file.Bytes().data() + 14808), 1);
  // CheatDeathCount lies before ExplorationMode in the file even though it follows it in the
  // record, so record order is not offset order.
  EXPECT_EQ(GetI32(file.Bytes().data() + 14728), 77);
}

// The other fixed places, the tables' sizes and the words of their records.
TEST(SavefileLayout, TablesAndRecordsHaveTheirSizesAndWords) {
  EXPECT_EQ(kCharacterNameOffset, 4);
  EXPECT_EQ(kCharacterNameLength, 12);
  EXPECT_EQ(kTurnCounterOffset, 14820);
  EXPECT_EQ(kVersionSignature, (std::array<std::uint8_t, 3>{0x00, 0x09, 0x09}));

  // Each table has room for one entry more than its count: 840 / 20 = 42 for 41 skills, 1440 / 72
  // = 20 for 19 weapon skills, and 768 / 16 = 48 for 47 spells.
  EXPECT_EQ(kSkillsTableSize, 840);
  EXPECT_EQ(kSkillEntrySize, 20);
  EXPECT_EQ(kSkillSlots, 41);
  EXPECT_EQ(kWeaponSkillsTableSize, 1440);
  EXPECT_EQ(kWeaponSkillEntrySize, 72);
  EXPECT_EQ(kWeaponSkillCount, 19);
  EXPECT_EQ(kSpellsTableSize, 768);
  EXPECT_EQ(kSpellEntrySize, 16);
  EXPECT_EQ(kSpellCount, 47);
  // The spells table is placed from the skills table by this distance, as in the Spells.Light
  // places below.
  EXPECT_EQ(kSpellsBeforeSkills, 756);
  EXPECT_EQ(kItemRecordSize, 152);
  // Byte 16 of an entry is where a skill's one-byte value lies (see Skills.Appraising below). In
  // an empty entry it is 0xFF, the 255 that the report shows for an unheld skill.
  EXPECT_EQ(EmptySkillEntry(),
            (std::array<std::uint8_t, 20>{0x2A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));

  // The words of an item record: every named word at its offset, the text 32 bytes long.
  const std::vector<std::pair<std::string, int>> words = {
      {"ObjectCode", 0},
      {"Identified", 4},
      {"BlessingKnown", 8},
      {"Cooked", 16},
      {"BlessingState", 28},
      {"CustomName", 32},
      {"PVModifier", 64},
      {"DVModifier", 68},
      {"MeleeHitBonus", 72},
      {"MeleeDamageBonus", 76},
      {"MeleeAux1", 80},
      {"MeleeAux2", 84},
      {"MissileHitBonus", 88},
      {"MissileDamageBonus", 92},
      {"MissileAux1", 96},
      {"MissileAux2", 100},
      {"Charge", 104},
      {"Subtype", 108},
      {"ModifierOrTimesRead", 112},
      {"Instances", 116},
      {"Rusty", 120},
      {"Broken", 124},
      {"Unpaid", 128},
      {"Poisoned", 136},
      {"TurnStamp", 140},
  };
  // The sizes are checked first so that the loop's index stays in range for both lists.
  ASSERT_EQ(kItemRecordFields.size(), words.size());
  for (std::size_t k = 0; k < words.size(); ++k) {
    SCOPED_TRACE(words[k].first);
    EXPECT_EQ(kItemRecordFields[k].Name, words[k].first);
    EXPECT_EQ(kItemRecordFields[k].Offset, words[k].second);
  }
  EXPECT_EQ(kCustomNameOffset, 32);
  EXPECT_EQ(kCustomNameField, 32);

  // Where a loaded savefile's named values lie: the typical savefile's tables at their places.
  namespace typical = test::typical;
  SavefileState state;
  state.File = std::make_unique<MemoryDevice>(test::TypicalSavefile().Build());
  MessageRecorder messages;
  NullWindowSteps window;
  ReadAll(state, window, messages);
  // The named values are collected after Display has run on the session built over the loaded
  // state.
  EditSession model(state);
  model.Display();
  std::map<std::string, NamedValue> values;
  for (NamedValue& v : NamedValues(model)) values[v.Name] = v;
  // Item 2's values are added to the same map by name alongside the rest.
  for (NamedValue& v : NamedItemValues(state, 2)) values[v.Name] = v;
  const struct {
    const char* name;
    std::int64_t offset, length;
  } places[] = {
      {"Stats.Level", 14816, 4},
      {"Intrinsics.Doomed", 33385, 1},  // bit 9
      {"Intrinsics.IntrinsicFlags", 33384, 4},
      {"Corruption.Apish", 33874, 1},  // bit 17
      {"Exploration.ExplorationMode", 14808, 4},
      {"Background.Birthday", 34016, 4},
      {"MaxAttributes.Perception", 14960, 4},
      {"Skills.Appraising", typical::kSkills + 16, 1},         // skill 2, the first slot
      {"Skills.Backstabbing", typical::kSkills + 20 + 16, 1},  // skill 5, the second
      {"Skills.Alchemy", -1, 1},                               // not held
      {"WeaponSkills.Whips", typical::kWeaponSkills + 6 * 72, 4},
      {"WeaponSkills.Whips.Progress", typical::kWeaponSkills + 6 * 72 + 4, 4},
      {"WeaponSkills.Whips.Thresholds[15]", typical::kWeaponSkills + 6 * 72 + 8 + 60, 4},
      {"Spells.Light.Knowledge", typical::kSkills - 756 + 3 * 16 + 8, 4},
      {"Spells.Light.Effectivity", typical::kSkills - 756 + 3 * 16 + 12, 2},
      {"Items[2].ObjectCode", typical::kEquipment + 2 * 152, 4},
      {"Items[2].CustomName", typical::kEquipment + 2 * 152 + 32, 32},
      {"Items[2].TurnStamp", typical::kEquipment + 2 * 152 + 140, 4},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.name);
    const auto found = values.find(p.name);
    EXPECT_NE(found, values.end());
    // Skips the comparison for a name that NamedValues did not produce, since the expectation
    // above already failed.
    if (found == values.end()) continue;
    EXPECT_EQ(found->second.Offset, p.offset);
    EXPECT_EQ(found->second.Length, p.length);
  }
}

}  // namespace
}  // namespace tovarin
