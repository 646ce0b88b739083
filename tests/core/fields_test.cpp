// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The rules of every editable value: names, ranges, lists, and what committing a shown value and
// the collect step of a save do to the record. No window takes part.
#include "savefile/fields.h"
#include "savefile/edit_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "savefile/ascii.h"
#include "savefile/tables.h"
#include "savefile/vocabulary.h"

namespace tovarin {
namespace {

// A state whose blocks and tables are all loaded, the Skills table empty, the weapon skills with
// thresholds 0, 10, 20, ... and Progress 7.
SavefileState LoadedState() {
  SavefileState s;
  // Every data part is marked loaded, so no field is hidden as something the load left out.
  for (int p = 0; p < kDataPartCount; ++p) s.Loaded(static_cast<DataPart>(p)) = true;
  s.SkillsTable().resize(kSkillsTableSize);
  // Each skill slot gets the empty form, so a slot only holds an entry when a case writes one.
  for (int slot = 0; slot < kSkillSlots; ++slot) SkillSlot(s.SkillsTable(), slot).Clear();
  s.WeaponSkillsTable().assign(kWeaponSkillsTableSize, 0);
  // Threshold t of every weapon skill is 10 * t, so a level's expected progress is easy to work
  // out: level 15 starts at 150.
  for (int k = 0; k < kWeaponSkillCount; ++k) {
    std::uint8_t* entry = s.WeaponSkillsTable().data() + k * kWeaponSkillEntrySize;
    for (int t = 0; t < kThresholdCount; ++t) entry[kThresholdsAt + 4 * t] = static_cast<std::uint8_t>(10 * t);
    // A progress of 7 that is still there after a commit shows the commit kept the old progress.
    entry[kProgressAt] = 7;
  }
  s.SpellsTable().assign(kSpellsTableSize, 0);
  s.EquipmentCount = 2;
  s.EquipmentTable().assign(2 * kItemRecordSize, 0);
  // These fields have 1 as their lower bound (a stored 0 is saved as 1 below), so the defaults lie
  // inside their ranges.
  s.Stats.Level = 1;
  s.Stats.TurnsHP = s.Stats.TurnsPP = 1;
  return s;
}

// Looks a rule up by edit name. When the name is unknown the test fails and gets a default rule
// back, so it can go on without a null dereference.
const FieldRule& Rule(const std::string& name) {
  const FieldRule* rule = FindFieldRule(name);
  EXPECT_NE(rule, nullptr) << name;
  static const FieldRule none{};
  return rule ? *rule : none;
}

TEST(FieldNamesTest, EditNamesResolveIgnoringCaseAndSpellNumbers) {
  struct Case {
    const char* name;
    const char* expected;  // the rule's own name, or nullptr when there is none
  };
  // Names match in any letter case. Spells[n] resolves to the spell's full rule name, and leading
  // zeros are accepted. 46 is the highest spell number. A spell rule must end in Knowledge or
  // Effectivity, and a bare group name matches nothing.
  const Case cases[] = {
      {"stats.level", "Stats.Level"},
      {"Attributes.Strength", "Attributes.Strength"},
      {"MAXATTRIBUTES.perception", "MaxAttributes.Perception"},
      {"Intrinsics.Able2Teleport", "Intrinsics.Able2Teleport"},
      {"Corruption.Apish", "Corruption.Apish"},
      {"Skills.Two Weapon Combat", "Skills.Two Weapon Combat"},
      {"WeaponSkills.Unarmed fighting", "WeaponSkills.Unarmed fighting"},
      {"Spells[0].Knowledge", "Spells.Magic Missile / Minor Punishment.Knowledge"},
      {"spells[46].effectivity", "Spells.Acid Ball / Rain of Sorrow.Effectivity"},
      {"Spells.Web.Knowledge", "Spells.Web.Knowledge"},
      {"Background.BirthdayMonth", "Background.BirthdayMonth"},
      {"ElapsedTime.Years", "ElapsedTime.Years"},
      {"History.YoungAdulthood", "History.YoungAdulthood"},
      {"Achievements.CatLord", "Achievements.CatLord"},
      {"Exploration.CheatDeathCount", "Exploration.CheatDeathCount"},
      {"SPELLS[00].EFFECTIVITY", "Spells.Magic Missile / Minor Punishment.Effectivity"},
      {"Spells[46].Knowledge", "Spells.Acid Ball / Rain of Sorrow.Knowledge"},
      {"Spells[47].Knowledge", nullptr},
      {"Spells[-1].Knowledge", nullptr},
      // A spell's number follows the grammar of an item's: decimal digits alone, at most nine.
      {"Spells[+1].Knowledge", nullptr},
      {"Spells[1000000000].Knowledge", nullptr},
      {"Spells[1].Progress", nullptr},
      {"Spells[1].", nullptr},
      {"Spells[1]", nullptr},
      {"Spells.Web", nullptr},
      {"Stats.Strength", nullptr},
      {"Intrinsics.CheckBoxDoomed", nullptr},
      {"Level", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FieldRule* rule = FindFieldRule(c.name);
    if (c.expected == nullptr) {
      EXPECT_EQ(rule, nullptr);
    } else {
      EXPECT_NE(rule, nullptr);
      if (rule != nullptr) {
        EXPECT_EQ(rule->Name, c.expected);
      }
    }
  }
}

// Every value a player edits answers to its name, in any letter case, and each name to one value:
// the names are those the savefile's records and lists give, and no rule has another.
TEST(FieldNamesTest, EveryValueHasOneRuleByItsName) {
  std::set<std::string> named;
  for (const FieldRule& rule : AllFieldRules()) {
    SCOPED_TRACE(rule.Name);
    // Both the exact name and its lowercase form must return this very rule object, compared by
    // address.
    EXPECT_EQ(FindFieldRule(rule.Name), &rule);
    EXPECT_EQ(FindFieldRule(LowerAscii(rule.Name)), &rule);
    EXPECT_FALSE(rule.Stored.empty());
    // Uniqueness is checked on lowercased names, because lookup ignores case: names differing only
    // in case would clash.
    EXPECT_TRUE(named.insert(LowerAscii(rule.Name)).second) << "a second rule of this name";
  }
  std::set<std::string> expected;
  auto add = [&](const std::string& name) { expected.insert(LowerAscii(name)); };
  for (const std::string_view a : kAttributeNames) {
    add("Attributes." + std::string(a));
    add("MaxAttributes." + std::string(a));
  }
  // In these blocks every stored field is editable under Group.Stored. Attributes, intrinsics and
  // corruption effects are named from their own lists below.
  const std::pair<DataPart, const char*> blocks[] = {
      {DataPart::Stats, "Stats"},
      {DataPart::Background, "Background"},
      {DataPart::ElapsedTime, "ElapsedTime"},
      {DataPart::History, "History"},
      {DataPart::NonIntrinsics, "NonIntrinsics"},
      {DataPart::Achievements, "Achievements"},
      {DataPart::Exploration, "Exploration"},
  };
  for (const auto& [part, group] : blocks) {
    for (const std::string_view stored : StoredFieldNames(part)) add(std::string(group) + "." + std::string(stored));
  }
  // Month and day have no stored field of their own; they split Background.Birthday and are added
  // on top of the block's names.
  add("Background.BirthdayMonth");
  add("Background.BirthdayDay");
  for (const std::string_view flag : kIntrinsicNames) add("Intrinsics." + std::string(flag));
  for (const std::string_view effect : kCorruptionEffectNames) add("Corruption." + std::string(effect));
  for (const std::string_view skill : kSkillNames) add("Skills." + std::string(skill));
  for (const std::string_view skill : kWeaponSkillNames) add("WeaponSkills." + std::string(skill));
  for (const std::string_view spell : kSpellNames) {
    add("Spells." + std::string(spell) + ".Knowledge");
    add("Spells." + std::string(spell) + ".Effectivity");
  }
  std::vector<std::string> missing, stray;
  // set_difference needs sorted input, which std::set gives. The check runs both ways, finding
  // values without a rule and rules without a value.
  std::set_difference(expected.begin(), expected.end(), named.begin(), named.end(), std::back_inserter(missing));
  std::set_difference(named.begin(), named.end(), expected.begin(), expected.end(), std::back_inserter(stray));
  EXPECT_EQ(missing, std::vector<std::string>{}) << "values without a rule";
  EXPECT_EQ(stray, std::vector<std::string>{}) << "rules of no value";
}

TEST(FieldNamesTest, StoredNamesCoverEveryBlockFieldInRecordOrder) {
  const std::pair<DataPart, int> blocks[] = {
      {DataPart::ElapsedTime, ElapsedTimeBlock::Length},
      {DataPart::Background, BackgroundBlock::Length},
      {DataPart::History, HistoryBlock::Length},
      {DataPart::Stats, StatsBlock::Length},
      {DataPart::Attributes, AttributesBlock::Length},
      {DataPart::Intrinsics, IntrinsicsBlock::Length},
      {DataPart::NonIntrinsics, NonIntrinsicsBlock::Length},
      {DataPart::CorruptionEffects, CorruptionEffectsBlock::Length},
      {DataPart::Achievements, AchievementsBlock::Length},
      {DataPart::Exploration, ExplorationBlock::Length},
  };
  // Every stored field is 4 bytes wide, so a block of Length bytes has Length / 4 names.
  for (const auto& [part, length] : blocks)
    EXPECT_EQ(StoredFieldNames(part).size() * 4, static_cast<std::size_t>(length)) << DataPartName(part);

  SavefileState s;
  s.Stats.Level = 42;
  s.Stats.Speed = 77;
  s.Attributes.MaxAttribute[8] = 99;
  s.Intrinsics.IntrinsicFlags = 0x80000000u;
  const auto stats = StoredFieldNames(DataPart::Stats);
  EXPECT_EQ(stats[5], "Level");
  EXPECT_EQ(StoredFieldValue(s, DataPart::Stats, 5), 42);
  EXPECT_EQ(StoredFieldValue(s, DataPart::Stats, 13), 77);
  // Attributes holds nine current values and then nine maxima, so index 17 = 9 + 8 is the last
  // maximum.
  EXPECT_EQ(StoredFieldNames(DataPart::Attributes)[17], "MaxAttribute[8]");
  EXPECT_EQ(StoredFieldValue(s, DataPart::Attributes, 17), 99);
  // The top bit of the flag word reads back as the positive 2147483648 and not as a negative
  // number.
  EXPECT_EQ(StoredFieldValue(s, DataPart::Intrinsics, 0), 0x80000000LL);
}

// A stored name, an item word's name and an edit name each lead to one place: no two fields of a
// record share a name, every rule of a block names a field of its record, and every editable item
// word is a word of the record, under the record's name for it.
TEST(FieldNamesTest, EveryStoredNameLeadsToOneField) {
  // No two names within one block are the same.
  for (const DataPart part : kBlockParts) {
    SCOPED_TRACE(DataPartName(part));
    std::set<std::string_view> names;
    for (const std::string_view name : StoredFieldNames(part)) EXPECT_TRUE(names.insert(name).second) << name;
  }
  for (const DataPart part : kTableParts) EXPECT_TRUE(StoredFieldNames(part).empty()) << DataPartName(part);
  for (const FieldRule& rule : AllFieldRules()) {
    // Table rules have no stored names, so only block rules are checked to name a real field of
    // their record.
    if (IsTablePart(rule.Part)) continue;
    EXPECT_GE(StoredFieldIndex(rule.Part, rule.Stored), 0) << rule.Name;
  }

  std::set<std::string_view> words;
  int lastOffset = -1;
  // Item record words have unique names and strictly increasing offsets, and only CustomName is
  // text.
  for (const ItemRecordField& word : kItemRecordFields) {
    SCOPED_TRACE(word.Name);
    EXPECT_TRUE(words.insert(word.Name).second);
    EXPECT_GT(word.Offset, lastOffset);
    lastOffset = word.Offset;
    EXPECT_EQ(word.Text, word.Field() == ItemField::CustomName);
  }
  std::set<int> editable;
  // Each editable item field has its own offset and matches the record word with the same field
  // and name. Both lookups must return this very entry.
  for (const ItemFieldRule& field : kEditableItemFields) {
    SCOPED_TRACE(field.Name);
    EXPECT_TRUE(editable.insert(field.Offset).second);
    const auto word = std::find_if(kItemRecordFields.begin(), kItemRecordFields.end(),
                                   [&](const ItemRecordField& w) { return w.Field() == field.Field(); });
    EXPECT_TRUE(word != kItemRecordFields.end() && word->Name == field.Name);
    EXPECT_EQ(FindItemFieldRule(field.Name), &field);
    EXPECT_EQ(EditableItemField(field.Field()), &field);
  }
}

TEST(FieldNamesTest, EachBlockRuleLeadsToItsOwnStoredField) {
  SavefileState s;
  // BirthdayDay points at the one Birthday field it shares with the month. A flag bit and a table
  // entry have no single field, so their rules give nullptr.
  const std::pair<const char*, const std::int32_t*> cases[] = {
      {"Stats.Level", &s.Stats.Level},
      {"Stats.Speed", &s.Stats.Speed},
      {"Attributes.Strength", &s.Attributes.Attribute[0]},
      {"MaxAttributes.Strength", &s.Attributes.MaxAttribute[0]},
      {"MaxAttributes.Perception", &s.Attributes.MaxAttribute[8]},
      {"Background.Birthday", &s.Background.Birthday},
      {"Background.BirthdayDay", &s.Background.Birthday},
      {"Background.Complexion", &s.Background.Complexion},
      {"ElapsedTime.Years", &s.ElapsedTime.Years},
      {"History.YoungAdulthood", &s.History.YoungAdulthood},
      {"NonIntrinsics.SpeedBoost", &s.NonIntrinsics.SpeedBoost},
      {"Achievements.ParagonOfOrder", &s.Achievements.ParagonOfOrder},
      {"Exploration.ExplorationMode", &s.Exploration.ExplorationMode},
      {"Exploration.CheatDeathCount", &s.Exploration.CheatDeathCount},
      {"Intrinsics.Doomed", nullptr},
      {"Skills.Alchemy", nullptr},
  };
  for (const auto& [name, field] : cases) EXPECT_EQ(StoredField(s, Rule(name)), field) << name;
}

TEST(FieldValuesTest, ValuesParseAsNumbersFlagsOrListEntries) {
  struct Case {
    ValueShape shape;
    const char* text;
    std::optional<std::int32_t> expected;
  };
  // The range 0 to 50 does not limit parsing: "75" parses as 75, and clamping happens only later,
  // at commit.
  const ValueShape number{ValueKind::Number, 0, 50, nullptr};
  const ValueShape flag{ValueKind::Flag, 0, 1, nullptr};
  // A list entry matches by its whole name in any case, or by its number. "10" fails because 9 is
  // the highest index in this list.
  const ValueShape race{ValueKind::List, 0, 0, &IndexList(kRaceNames)};
  // For objects, a number is accepted up to 690. A name listed twice gives the first row's code.
  const ValueShape objects{ValueKind::List, 0, 0, &SortedObjectList()};
  const Case cases[] = {
      {number, "75", 75},  // parsed, not clamped
      {number, "-2147483648", -2147483647 - 1},
      {number, "+5", 5},
      {number, "2147483648", std::nullopt},
      {number, "", std::nullopt},
      {number, "-", std::nullopt},
      {number, "1.5", std::nullopt},
      {number, "12abc", std::nullopt},
      {flag, "1", 1},
      {flag, "0", 0},
      {flag, "2", std::nullopt},
      {flag, "yes", std::nullopt},
      {race, "High Elf", 2},
      {race, "high elf", 2},
      {race, "Elf", std::nullopt},  // matched whole
      {race, "9", 9},
      {race, "10", std::nullopt},      // no entry has that number
      {objects, "aquamarine", 0x18D},  // listed twice: the first row
      {objects, "ring of speed", 0x22B},
      {objects, "690", 690},
      {objects, "691", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFieldValue(c.shape, c.text), c.expected) << c.text;
}

// A block field: what a save writes for a stored value, with and without an edit.
TEST(FieldCommitTest, FieldsCollectedAtSaveStoreTheValueTheyShow) {
  struct Case {
    const char* name;
    std::int32_t stored;
    std::optional<std::int32_t> edit;  // the value committed, or none
    std::int32_t saved;
  };
  // A save writes each value clamped to the range it shows, even with no edit: Level 60 is saved
  // as 50 and Level 0 as 1. A list number with no row is kept (Race 12), Years has no bound, and a
  // commit clamps too (Days 400 gives 359). A stored 7 achievement is saved as 1, while
  // ExplorationMode 2 becomes 0.
  const Case cases[] = {
      {"Stats.Level", 10, 75, 50},
      {"Stats.Level", 60, std::nullopt, 50},  // a plain save writes the bound shown
      {"Stats.Level", 0, std::nullopt, 1},
      {"Stats.TurnsHP", 0, std::nullopt, 1},
      {"Stats.Alignment", -20000, std::nullopt, -10000},
      {"Stats.Experience", 5, -3, 0},
      {"NonIntrinsics.Blind", -5, std::nullopt, -1},
      {"NonIntrinsics.Sick", 3, -7, -1},
      {"NonIntrinsics.Bleeding", -3, std::nullopt, 0},
      {"NonIntrinsics.SpeedBoost", 4, -1, 0},
      {"ElapsedTime.Years", 5, -3, -3},  // no bound
      {"ElapsedTime.Hours", 30, std::nullopt, 23},
      {"ElapsedTime.Days", 1, 400, 359},
      {"Background.Height", -1, std::nullopt, 0},
      {"Background.Race", 12, std::nullopt, 12},  // no row: the stored number stays
      {"Background.Race", 12, 3, 3},
      {"Background.EyeColor", 11, std::nullopt, 11},
      {"Achievements.ThievesGuild", 7, std::nullopt, 1},
      {"Achievements.WonGame", 1, 0, 0},
      {"Exploration.ExplorationMode", 2, std::nullopt, 0},
      {"Exploration.ExplorationMode", 1, std::nullopt, 1},
      {"Exploration.ExplorationMode", 0, 1, 1},
      {"Exploration.CheatDeathCount", -4, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SavefileState s = LoadedState();
    const FieldRule& rule = Rule(c.name);
    // An ExplorationMode rule is set directly. Any other rule is set by walking its block.
    std::int32_t* field = rule.Target == FieldTarget::Exploration ? &s.Exploration.ExplorationMode : nullptr;
    if (!field) {
      int k = 0;
      // ForEachField visits fields in record order. k counts them, so the field at rule.Index gets
      // the stored value, cast to that field's own type.
      auto set = [&](auto& block) {
        block.ForEachField([&](auto& f) {
          if (k++ == rule.Index) f = static_cast<std::remove_reference_t<decltype(f)>>(c.stored);
        });
      };
      switch (rule.Part) {
        case DataPart::Stats: set(s.Stats); break;
        case DataPart::NonIntrinsics: set(s.NonIntrinsics); break;
        case DataPart::ElapsedTime: set(s.ElapsedTime); break;
        case DataPart::Background: set(s.Background); break;
        case DataPart::Achievements: set(s.Achievements); break;
        case DataPart::Exploration: set(s.Exploration); break;
        // Only the block parts listed above occur in these cases.
        default: FAIL() << c.name;
      }
    } else {
      *field = c.stored;
    }
    // Display fills the shown values from the record, an edit if any is committed, and Collect
    // writes back. The result is then read by part and index.
    EditSession session(s);
    session.Display();
    if (c.edit) session.Commit(rule, *c.edit);
    session.Collect();
    EXPECT_EQ(StoredFieldValue(s, rule.Part, rule.Index), c.saved) << c.name << " stored " << c.stored;
  }
}

TEST(FieldCommitTest, BirthdayIsSplitIntoMonthAndDayAndJoinedAtSave) {
  struct Case {
    std::int32_t stored;
    std::vector<std::pair<const char*, std::int32_t>> edits;
    std::int32_t shownMonth, shownDay, saved;
  };
  // Birthday is month * 30 + day - 1: 45 = 1 * 30 + 15 shows month 1, day 16. A month with no row
  // (400 / 30 = 13) keeps its months when the day changes, so day 5 gives 13 * 30 + 4 = 394. A
  // negative month keeps the stored value whatever day is set. A commit to Birthday itself is
  // clamped to 0 to 359.
  const Case cases[] = {
      {0, {}, 0, 1, 0},
      {45, {}, 1, 16, 45},
      {359, {}, 11, 30, 359},
      {-5, {}, 0, 1, 0},       // the day part is raised to 1
      {400, {}, -1, 11, 400},  // a month no row stands for stays
      {-100, {}, -1, 1, -100},
      {400, {{"Background.BirthdayDay", 5}}, -1, 5, 394},  // joined with the month kept
      {-40, {{"Background.BirthdayDay", 2}}, -1, 2, -40},  // no other day fits a month below the list
      {-100, {{"Background.BirthdayDay", 5}}, -1, 5, -100},
      {45, {{"Background.BirthdayMonth", 10}, {"Background.BirthdayDay", 30}}, 10, 30, 329},
      {45, {{"Background.BirthdayDay", 40}}, 1, 30, 59},
      {400, {{"Background.BirthdayMonth", 0}}, 0, 11, 10},
      {45, {{"Background.Birthday", 359}}, 11, 30, 359},
      {45, {{"Background.Birthday", 1000}}, 11, 30, 359},
      {45, {{"Background.Birthday", 100}, {"Background.BirthdayDay", 1}}, 3, 1, 90},
  };
  for (const Case& c : cases) {
    SavefileState s = LoadedState();
    s.Background.Birthday = c.stored;
    EditSession session(s);
    session.Display();
    // The edits are committed in order, and the split values are checked before Collect joins
    // them.
    for (const auto& [name, value] : c.edits) session.Commit(Rule(name), value);
    EXPECT_EQ(session.Shown(Rule("Background.BirthdayMonth")), c.shownMonth) << c.stored;
    EXPECT_EQ(session.Shown(Rule("Background.BirthdayDay")), c.shownDay) << c.stored;
    session.Collect();
    EXPECT_EQ(s.Background.Birthday, c.saved) << c.stored;
  }
}

TEST(FieldCommitTest, BitSetsAreRebuiltFromTheirFlags) {
  SavefileState s = LoadedState();
  s.Intrinsics.IntrinsicFlags = 0xFE000008u;  // acid resistant, and bits 25..31 that no box shows
  s.CorruptionEffects.CorruptionFlags = 0xFFFC0001u;
  EditSession session(s);
  session.Display();
  EXPECT_EQ(session.Shown(Rule("Intrinsics.AcidResistant")), 1);
  // Collect builds each flag word from its boxes alone. Stored bits that no box shows are dropped,
  // so only acid resistance (8) remains, plus the 512 that Doomed adds.
  session.Commit(Rule("Intrinsics.Doomed"), 1);
  session.Commit(Rule("Corruption.Teleport"), 0);
  session.Commit(Rule("Corruption.Apish"), 1);
  session.Collect();
  EXPECT_EQ(s.Intrinsics.IntrinsicFlags, 8u | 512u);
  EXPECT_EQ(s.CorruptionEffects.CorruptionFlags, 131072u);
}

TEST(FieldCommitTest, FieldsCommittedOnExitKeepWhatWasNeverEntered) {
  SavefileState s = LoadedState();
  // Both strength values lie out of range. Strength shows as 99, yet Collect leaves both as
  // stored, because these fields are only written by a commit.
  s.Attributes.Attribute = {120, 5, 5, 5, 5, 5, 5, 5, 5};
  s.Attributes.MaxAttribute = {-4, 5, 5, 5, 5, 5, 5, 5, 5};
  EditSession session(s);
  session.Display();
  EXPECT_EQ(session.Shown(Rule("Attributes.Strength")), 99);
  session.Collect();
  EXPECT_EQ(s.Attributes.Attribute[0], 120);
  EXPECT_EQ(s.Attributes.MaxAttribute[0], -4);

  struct Case {
    const char* name;
    std::int32_t value, stored;
  };
  // A commit clamps and writes at once: 120 becomes 99, a maximum of -4 becomes 0, and Youth stops
  // at its last text, 9.
  const Case cases[] = {
      {"Attributes.Strength", 120, 99},      {"Attributes.Dexterity", 42, 42}, {"MaxAttributes.Strength", -4, 0},
      {"MaxAttributes.Perception", 100, 99}, {"History.Youth", 12, 9},         {"History.Childhood", -1, 0},
      {"History.EarlyChildhood", 5, 5},
  };
  for (const Case& c : cases) {
    // Commit returns the value it stored, and Recorded reads that same value back from the record.
    EXPECT_EQ(session.Commit(Rule(c.name), c.value), c.stored) << c.name;
    EXPECT_EQ(session.Recorded(Rule(c.name)), c.stored) << c.name;
  }
  EXPECT_EQ(s.Attributes.Attribute[3], 42);
  EXPECT_EQ(s.History.Youth, 9);
}

// A stage is set as the arrows set it: one text at a time towards the value, never past the
// first or last text, and never back into range from the other side.
TEST(FieldCommitTest, HistoryStagesMoveAsTheArrowsMoveThem) {
  struct Case {
    std::int32_t stored, value, result;
  };
  // From 3, going to 12 stops at 9 and going to -1 stops at 0. From 15, above the range, the stage
  // moves down to 12 but will not go up to 20. From -5 it moves up to -2 but not down to -9.
  const Case cases[] = {
      {3, 5, 5},    {3, 12, 9},   {3, -1, 0},   {15, 12, 12},
      {15, 20, 15}, {-5, -2, -2}, {-5, -9, -5}, {-2147483647 - 1, 4, 4},
      {9, 9, 9},
  };
  for (const Case& c : cases) {
    SavefileState s = LoadedState();
    s.History.Youth = c.stored;
    EditSession session(s);
    EXPECT_EQ(session.Commit(Rule("History.Youth"), c.value), c.result) << c.stored << " to " << c.value;
    EXPECT_EQ(s.History.Youth, c.result);
    // One step up leaves a value unchanged exactly when it is at or beyond kHistoryLastText: 9 and
    // 15 stay where they are, while 3 and -5 move.
    EXPECT_EQ(StepHistory(c.stored, 1) == c.stored, c.stored >= kHistoryLastText);
  }
}

TEST(TableRulesTest, SkillValuesCreateAndClearEntries) {
  const auto empty = EmptySkillEntry();
  struct Case {
    int presentValue;  // the slot's stored value, or 0 for an empty slot
    std::int32_t value;
    std::int32_t shown;
  };
  // A positive value makes or keeps the entry, clamped to 127 (300 gives 127). Zero or less clears
  // the slot back to its empty form, including byte 18.
  const Case cases[] = {
      {0, 5, 5}, {0, 300, 127}, {0, 0, 0}, {0, -4, 0}, {40, 0, 0}, {40, -1, 0}, {40, 41, 41}, {200, 127, 127},
  };
  for (const Case& c : cases) {
    SavefileState s = LoadedState();
    // Slot 7 is the slot of Skills.Climbing, whose skill number is also 7.
    SkillEntry slot = SkillSlot(s.SkillsTable(), 7);
    if (c.presentValue != 0) {
      slot.SetSkillNumber(7);
      slot.SetPresent(1);
      slot.SetSkillValue(static_cast<std::uint8_t>(c.presentValue));
      slot.Bytes()[18] = 3;  // a byte the editor keeps
    }
    EditSession session(s);
    EXPECT_EQ(session.Commit(Rule("Skills.Climbing"), c.value), c.shown);
    std::vector<std::uint8_t> expected(empty.begin(), empty.end());
    // A kept entry holds its number, the present flag, the value and the value-set marker. Byte 18
    // survives only when the slot held the entry before.
    if (c.shown > 0) {
      expected[kSkillNumberAt] = 7;
      expected[kSkillPresentAt] = 1;
      expected[kSkillValueAt] = static_cast<std::uint8_t>(c.shown);
      expected[kSkillValueSetAt] = kSkillValueSet;
      if (c.presentValue != 0) expected[18] = 3;
    }
    EXPECT_EQ(std::vector<std::uint8_t>(slot.Bytes(), slot.Bytes() + kSkillEntrySize), expected)
        << "stored " << c.presentValue << ", committed " << c.value;
  }
}

TEST(TableRulesTest, ASlotHoldingAnotherSkillIsNotEditable) {
  SavefileState s = LoadedState();
  SkillEntry slot = SkillSlot(s.SkillsTable(), 3);
  // Slot 3 now holds skill 9, so the skill that owns slot 3 cannot be edited and a commit to it
  // leaves the table unchanged byte for byte.
  slot.SetSkillNumber(9);
  slot.SetPresent(1);
  slot.SetSkillValue(12);
  const std::vector<std::uint8_t> before = s.SkillsTable();
  EditSession session(s);
  EXPECT_FALSE(session.Editable(Rule("Skills.Archery")));
  EXPECT_TRUE(session.Editable(Rule("Skills.Alchemy")));
  session.Commit(Rule("Skills.Archery"), 50);
  EXPECT_EQ(s.SkillsTable(), before);
  // Editable checks the loaded flag on every call, so unloading the table after construction still
  // turns editing off.
  s.SkillsLoaded() = false;
  EXPECT_FALSE(session.Editable(Rule("Skills.Alchemy")));
}

TEST(TableRulesTest, AWeaponSkillLevelStartsProgressOnlyWhenItChanges) {
  struct Case {
    std::int32_t storedLevel, value, level, progress;
  };
  // Level 3 set to 15 starts progress at threshold 15, which is 10 * 15 = 150. Keeping a level (3,
  // or 99 clamped back to the stored 15) keeps progress 7. Going down to 0 gives progress 0.
  const Case cases[] = {
      {3, 15, 15, 150}, {3, 0, 0, 0}, {3, 3, 3, 7}, {3, 20, 15, 150}, {3, -2, 0, 0}, {15, 99, 15, 7},
  };
  for (const Case& c : cases) {
    SavefileState s = LoadedState();
    WeaponSkill(s.WeaponSkillsTable(), 4).SetWeaponSkillLevel(c.storedLevel);
    EditSession session(s);
    EXPECT_EQ(session.Commit(Rule("WeaponSkills.Swords"), c.value), c.level);
    EXPECT_EQ(WeaponSkill(s.WeaponSkillsTable(), 4).WeaponSkillLevel(), c.level) << c.value;
    EXPECT_EQ(WeaponSkill(s.WeaponSkillsTable(), 4).Progress(), c.progress) << c.value;
    // Only the edited entry changes; entry 5 keeps its progress.
    EXPECT_EQ(WeaponSkill(s.WeaponSkillsTable(), 5).Progress(), 7);
  }
}

TEST(TableRulesTest, SpellValuesStayWithinTheirLimits) {
  struct Case {
    const char* name;
    int number;
    std::int32_t value, stored;
  };
  // Knowledge and effectivity are clamped to 0 to 32767. Spells.Web resolves to spell number 36.
  const Case cases[] = {
      {"Spells[0].Knowledge", 0, 50000, 32767},
      {"Spells.Web.Knowledge", 36, -1, 0},
      {"Spells.Web.Effectivity", 36, 40000, 32767},
      {"Spells[46].Effectivity", 46, 123, 123},
  };
  for (const Case& c : cases) {
    SavefileState s = LoadedState();
    EditSession session(s);
    const FieldRule& rule = Rule(c.name);
    EXPECT_EQ(rule.Index, c.number) << c.name;
    EXPECT_EQ(session.Commit(rule, c.value), c.stored) << c.name;
    EXPECT_EQ(session.Recorded(rule), c.stored) << c.name;
  }
  // Shown clamps stored values that lie out of range, -5 to 0 and 70000 to 32767, without writing
  // them.
  SavefileState s = LoadedState();
  Spell(s.SpellsTable(), 3).SetEffectivity(-5);
  Spell(s.SpellsTable(), 3).SetKnowledge(70000);
  EditSession session(s);
  EXPECT_EQ(session.Shown(Rule("Spells[3].Effectivity")), 0);
  EXPECT_EQ(session.Shown(Rule("Spells[3].Knowledge")), 32767);
}

TEST(ItemRulesTest, EachClassOffersItsFields) {
  struct Case {
    const char* object;
    const char* field;
    bool offered;
    std::int32_t minimum;
  };
  // Which fields are offered depends on the class and the speed word. ModifierOrTimesRead goes
  // down to kSignedModifierMin for a weapon or a ring, but starts at 0 for a spellbook. Instances,
  // PVModifier, Rusty, BlessingState and ObjectCode are offered even for a gold piece.
  const Case cases[] = {
      {"spellbook (see table #0002)", "Subtype", true, 0},
      {"spellbook (see table #0002)", "ModifierOrTimesRead", true, 0},
      {"spellbook (see table #0002)", "CustomName", false, 0},
      {"spellbook (see table #0002)", "Charge", false, 0},
      {"corpse (see table #0002)", "Subtype", true, 0},
      {"corpse (see table #0002)", "ModifierOrTimesRead", false, 0},
      {"wand of fire", "Charge", true, 0},
      {"wand of fire", "Subtype", false, 0},
      {"staff of the Wanderer", "Charge", true, 0},
      {"long sword", "CustomName", true, 0},
      {"long sword", "Subtype", true, 0},
      {"long sword", "ModifierOrTimesRead", true, kSignedModifierMin},
      {"Boots of Great Speed", "CustomName", true, 0},
      {"Boots of Great Speed", "Subtype", false, 0},
      {"ring of speed", "ModifierOrTimesRead", true, kSignedModifierMin},
      {"ring of speed", "Subtype", false, 0},
      {"ring of speed", "CustomName", false, 0},
      {"Chaos Orb of Elemental Air", "Subtype", true, 0},
      {"gold piece", "Subtype", false, 0},
      {"gold piece", "ModifierOrTimesRead", false, 0},
      {"gold piece", "Instances", true, 0},
      {"gold piece", "PVModifier", true, kSignedModifierMin},
      {"gold piece", "Rusty", true, 0},
      {"gold piece", "BlessingState", true, 0},
      {"gold piece", "ObjectCode", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + c.field);
    const ItemFieldRule* field = FindItemFieldRule(c.field);
    EXPECT_NE(field, nullptr);
    if (field == nullptr) continue;
    const auto shape = ItemFieldShape(*field, ClassifyObjectName(c.object), HasSpeedWord(c.object));
    EXPECT_EQ(shape.has_value(), c.offered) << c.object << " " << c.field;
    // A minimum is checked only for number shapes, since lists and flags have no minimum to
    // compare.
    if (shape && shape->Kind == ValueKind::Number) {
      EXPECT_EQ(shape->Minimum, c.minimum) << c.object << " " << c.field;
    }
  }
  // Record words without an edit rule, such as the stamp and MeleeAux1, are not found. Lookup
  // ignores case.
  EXPECT_EQ(FindItemFieldRule("turnstamp"), nullptr);
  EXPECT_EQ(FindItemFieldRule("MeleeAux1"), nullptr);
  EXPECT_NE(FindItemFieldRule("charge"), nullptr);
}

TEST(ItemRulesTest, APickedObjectResetsTheRecordAndValuesAreClamped) {
  SavefileState s = LoadedState();
  ItemRecord item = Item(s.EquipmentTable(), 1);
  item.Set(ItemField::ObjectCode, 0x22B);  // ring of speed
  item.Set(ItemField::ModifierOrTimesRead, 3);
  item.Set(ItemField::TurnStamp, 123);
  EditSession session(s);
  EXPECT_EQ(session.ClassOfItem(1), ItemClass::Ring);
  EXPECT_TRUE(session.ItemHasSpeedWord(1));
  const ItemFieldRule& objectCode = *FindItemFieldRule("ObjectCode");
  const ItemFieldRule& charge = *FindItemFieldRule("Charge");
  // A new object code resets the record to the new object's defaults (modifier 0, one instance,
  // MeleeAux2 12) but keeps the TurnStamp, as ResetItem keeps offset 140.
  session.CommitItem(1, objectCode, *ItemFieldShape(objectCode, ItemClass::Ring, true), 0x16E);  // wand of fire
  EXPECT_EQ(session.ClassOfItem(1), ItemClass::Wand);
  EXPECT_EQ(item.Get(ItemField::ModifierOrTimesRead), 0);
  EXPECT_EQ(item.Get(ItemField::Instances), 1);
  EXPECT_EQ(item.Get(ItemField::MeleeAux2), 12);
  EXPECT_EQ(item.Get(ItemField::TurnStamp), 123);
  // The shape for the item's new class clamps a charge of -5 to 0.
  EXPECT_EQ(session.CommitItem(1, charge, *ItemFieldShape(charge, ItemClass::Wand, false), -5), 0);
  EXPECT_EQ(session.CommitItem(1, charge, *ItemFieldShape(charge, ItemClass::Wand, false), 9), 9);
  EXPECT_EQ(item.Get(ItemField::Charge), 9);
  // HasItem holds only for indexes below EquipmentCount, which is 2 here.
  EXPECT_FALSE(session.HasItem(2));
  EXPECT_TRUE(session.HasItem(0));
}

}  // namespace
}  // namespace tovarin
