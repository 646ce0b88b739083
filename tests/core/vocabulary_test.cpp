// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The page vocabularies: list order, codes, and the names the pages look up.
#include "savefile/vocabulary.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tovarin {
namespace {

// The spell name list, row by row: name and spell number.
const NamedCode kExpectedSpellRows[] = {
    {"Acid Ball / Rain of Sorrow", 46},
    {"Acid Bolt", 30},
    {"Bless", 9},
    {"Burning Hands / Baptism of Fire", 41},
    {"Calm Monster", 11},
    {"Create Item / Divine Favour", 26},
    {"Cure Critical Wounds", 13},
    {"Cure Disease", 15},
    {"Cure Light Wounds", 5},
    {"Cure Serious Wounds", 12},
    {"Darkness", 4},
    {"Death Ray / Greater Divine Touch", 38},
    {"Destroy Undead / Dispel Undead", 18},
    {"Disarm Trap", 7},
    {"Earthquake", 23},
    {"Farsight", 35},
    {"Fire Bolt / Hellish Flames", 31},
    {"Fireball / Major Punishment", 8},
    {"Frost Bolt / Nether Bolt", 29},
    {"Greater Identify / Greater Enlightenment", 22},
    {"Heal", 14},
    {"Ice Ball / Frozen Fury", 44},
    {"Identify / Enlightenment", 2},
    {"Improved Fireball / Invoked Devastation", 34},
    {"Invisibility / Veil of the Gods", 17},
    {"Knock / Divine Key", 6},
    {"Know Alignment", 25},
    {"Light", 3},
    {"Lightning Ball / Heavenly Fury", 45},
    {"Lightning Bolt / Divine Wrath", 1},
    {"Magic Lock / Seal of the Spheres", 33},
    {"Magic Map / Knowledge of Ancients", 39},
    {"Magic Missile / Minor Punishment", 0},
    {"Mystic Shovel / Divine Digger", 40},
    {"Neutralize Poison", 16},
    {"Petrification", 28},
    {"Remove Curse", 21},
    {"Revelation", 24},
    {"Scare Monster / Holy Awe", 43},
    {"Slow Monster", 10},
    {"Slow Poison", 19},
    {"Strength of Atlas / Lordly Might", 32},
    {"Stun Ray / Lesser Divine Touch", 37},
    {"Summon Monsters", 27},
    {"Teleportation / Ethereal Bridge", 20},
    {"Web", 36},
    {"Wish / Divine Intervention", 42},
};

// The spellbook list, row by row: name and code.
const NamedCode kExpectedSpellbookRows[] = {
    {"Acid Ball / Rain of Sorrow", 0x2E},
    {"Acid Bolt", 0x1E},
    {"Bless", 0x09},
    {"Burning Hands / Baptism of Fire", 0x29},
    {"Calm Monster", 0x0B},
    {"Create Item / Divine Favour", 0x1A},
    {"Cure Critical Wounds", 0x0D},
    {"Cure Disease", 0x0F},
    {"Cure Light Wounds", 0x05},
    {"Cure Serious Wounds", 0x0C},
    {"Darkness", 0x04},
    {"Death Ray / Greater Divine Touch", 0x26},
    {"Destroy Undead / Dispel Undead", 0x12},
    {"Disarm Trap", 0x07},
    {"Earthquake", 0x17},
    {"Farsight", 0x23},
    {"Fire Bolt / Hellish Flames", 0x1F},
    {"Fireball / Major Punishment", 0x08},
    {"Frost Bolt / Nether Bolt", 0x1D},
    {"Greater Identify / Greater Enlightenment", 0x16},
    {"Heal", 0x0E},
    {"Ice Ball / Freezing Fury", 0x2C},
    {"Identify / Enlightenment", 0x02},
    {"Improved Fireball / Invoked Devastation", 0x22},
    {"Invisibility / Veil of the Gods", 0x11},
    {"Knock / Divine Key", 0x06},
    {"Know Alignment", 0x19},
    {"Light", 0x03},
    {"Lightning Ball / Heavenly Fury", 0x2D},
    {"Lightning Bolt / Divine Wrath", 0x01},
    {"Magic Lock / Seal of the Spheres", 0x21},
    {"Magic Map / Knowledge of Ancients", 0x27},
    {"Magic Missile / Minor Punishment", 0x00},
    {"Mystic Shovel / Divine Digger", 0x28},
    {"Neutralize Poison", 0x10},
    {"Petrification", 0x1C},
    {"Remove Curse", 0x15},
    {"Revelation", 0x18},
    {"Scare Monster / Holy Awe", 0x2B},
    {"Slow Monster", 0x0A},
    {"Slow Poison", 0x13},
    {"Strength of Atlas / Lordly Might", 0x20},
    {"Stun Ray / Lesser Divine Touch", 0x25},
    {"Summon Monsters", 0x1B},
    {"Teleportation / Ethereal Bridge", 0x14},
    {"Web", 0x24},
    {"Wish / Divine Intervention", 0x2A},
};

// Compares a built list with an expected array of count rows, name and code at each position. The
// size check is fatal to this helper only: on a mismatch it returns before the loop, so neither
// array is ever indexed past its end, and the calling test carries on with its next statement.
void ExpectRows(const std::vector<NamedCode>& actual, const NamedCode* expected, std::size_t count) {
  ASSERT_EQ(actual.size(), count);
  for (std::size_t row = 0; row < count; ++row) {
    EXPECT_EQ(actual[row].Name, expected[row].Name) << "row " << row;
    EXPECT_EQ(actual[row].Code, expected[row].Code) << "row " << row;
  }
}

// Row index of (name, code) in a sorted list, or -1.
int RowOf(const std::vector<NamedCode>& list, std::string_view name, std::int32_t code) {
  // Scans linearly and needs both name and code to match, so two rows that share a name, as the
  // duplicate object names do, are told apart by their codes.
  for (std::size_t row = 0; row < list.size(); ++row) {
    if (list[row].Name == name && list[row].Code == code) return static_cast<int>(row);
  }
  return -1;
}

// Both expected arrays hold every row in page order, so a reordered row or a changed code fails at
// its own row index rather than only as a count mismatch.
TEST(VocabularyTest, SpellListsMatchThePagesRowByRow) {
  ExpectRows(SortedSpellList(), kExpectedSpellRows, std::size(kExpectedSpellRows));
  ExpectRows(SortedSpellbookList(), kExpectedSpellbookRows, std::size(kExpectedSpellbookRows));
}

TEST(VocabularyTest, SpellAndSpellbookNamesDifferOnlyAtIceBall) {
  // Code 0x2C is 44, the Ice Ball row in both expected tables and the one place where the two name
  // tables differ, Frozen against Freezing; every other code must name the same spell in both.
  for (std::size_t code = 0; code < kSpellNames.size(); ++code) {
    if (code == 0x2C) {
      EXPECT_EQ(kSpellNames[code], "Ice Ball / Frozen Fury");
      EXPECT_EQ(kSpellbookNames[code], "Ice Ball / Freezing Fury");
    } else {
      EXPECT_EQ(kSpellNames[code], kSpellbookNames[code]) << "code " << code;
    }
  }
}

// Size equal to the name table, no code repeated and each code within 0 to count - 1 together make
// each list a permutation of its codes: with count 47 and 47 distinct codes in that range, none
// can be missing.
TEST(VocabularyTest, EverySortedListHoldsEveryCodeOnce) {
  struct Case {
    const char* list;
    const std::vector<NamedCode>& rows;
    std::size_t count;
  };
  const Case cases[] = {
      {"objects", SortedObjectList(), kObjectNames.size()},
      {"monsters", SortedMonsterList(), kMonsterNames.size()},
      {"spells", SortedSpellList(), kSpellNames.size()},
      {"spellbooks", SortedSpellbookList(), kSpellbookNames.size()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.rows.size(), c.count) << c.list;
    std::set<std::int32_t> codes;
    for (const NamedCode& row : c.rows) {
      // insert returns false in .second when the code is already in the set, which is how a
      // repeated code is caught.
      EXPECT_TRUE(codes.insert(row.Code).second) << c.list << ": code " << row.Code << " twice";
      EXPECT_GE(row.Code, 0) << c.list;
      EXPECT_LT(row.Code, static_cast<std::int32_t>(c.count)) << c.list;
    }
  }
}

// Pins the ends of the sorted lists, where a change in case folding or tie order would move names
// first.
TEST(VocabularyTest, FirstAndLastRows) {
  const auto& objects = SortedObjectList();
  EXPECT_EQ(objects.front().Name, "adamantium arrow");
  EXPECT_EQ(objects.front().Code, 0x20C);
  const auto& monsters = SortedMonsterList();
  EXPECT_EQ(monsters.front().Name, "acid vortex");
  EXPECT_EQ(monsters.front().Code, 0x191);
  EXPECT_EQ(monsters.back().Name, "zombie");
  EXPECT_EQ(monsters.back().Code, 0x010);
}

// A name that appears under two codes keeps both rows, adjacent and lower code first: aquamarine
// 0x18D at some row r means 0x18E must be at r + 1.
TEST(VocabularyTest, DuplicateObjectNamesKeepBothRowsInCodeOrder) {
  struct Case {
    const char* name;
    std::int32_t first, second;
  };
  const Case cases[] = {{"aquamarine", 0x18D, 0x18E}, {"orcish dagger", 0x220, 0x221}, {"turquoise", 0x18B, 0x18C}};
  const auto& objects = SortedObjectList();
  for (const Case& c : cases) {
    int first = RowOf(objects, c.name, c.first);
    EXPECT_GE(first, 0) << c.name;
    // Without the skip, RowOf's -1 would make the expected second row 0, a misleading second
    // failure.
    if (first < 0) continue;
    EXPECT_EQ(RowOf(objects, c.name, c.second), first + 1) << c.name;
  }
}

TEST(VocabularyTest, TellingNamesByCode) {
  struct Case {
    std::string_view name;
    std::int32_t code;
  };
  const Case objects[] = {
      {"dagger", 0x000},
      {"club", 0x001},
      {"long sword", 0x004},
      {"large shield", 0x012},
      {"gold piece", 0x025},
      {"spellbook (see table #0002)", 0x058},
      {"corpse (see table #0002)", 0x067},
      {"devil's rose", 0x0B5},
      {"black long sword \"Kinslayer\"", 0x119},
      {"statue (see table #0002)", 0x16B},
      {"wand of fire", 0x16E},
      {"ring of speed", 0x22B},
      {"figurine of wondrous power (see table #0002)", 0x288},
      {"potion of stun recovery", 0x2B2},
  };
  // The unsorted name tables are indexed directly by code, so each name's position in its table
  // must equal its code.
  for (const Case& c : objects) EXPECT_EQ(kObjectNames[static_cast<std::size_t>(c.code)], c.name) << c.code;
  const Case monsters[] = {{"goblin", 0x000}, {"zombie", 0x010}, {"Ancient Chaos Wyrm", 0x0AA}, {"pit viper", 0x19F}};
  for (const Case& c : monsters) EXPECT_EQ(kMonsterNames[static_cast<std::size_t>(c.code)], c.name) << c.code;
}

TEST(VocabularyTest, CapitalisedNamesSortAmongTheOthers) {
  const auto& monsters = SortedMonsterList();
  int wyrm = RowOf(monsters, "Ancient Chaos Wyrm", 0x0AA);
  // Fatal, because the next line reads row wyrm - 1, which is only valid when the wyrm was found
  // past row 0.
  ASSERT_GT(wyrm, 0);
  // After folding, "ancient blue wyrm" and "Ancient Chaos Wyrm" first differ at b against c, so
  // the lower-case name sorts directly before the capitalised one instead of every capital sorting
  // ahead of lower case.
  EXPECT_EQ(monsters[static_cast<std::size_t>(wyrm) - 1].Name, "ancient blue wyrm");
}

TEST(VocabularyTest, SortFoldsOnlyAsciiLettersAndComparesUnsignedBytes) {
  // '_' (0x5F) lies between 'Z' and 'a': it sorts before letters only when they are folded to
  // lower case. A byte above 0x7F sorts after every letter.
  const std::string_view byCode[] = {"b", "_a", "A", "\xE9", "a", "B"};
  // SortByName takes the strings in code order: each string's index in byCode becomes its row's
  // code.
  const auto rows = SortByName(byCode, std::size(byCode));
  // Names that are equal after folding keep code order: "A" (code 2) before "a" (4), yet "b" (0)
  // before "B" (5), so capitals neither always lead nor always trail.
  const NamedCode expected[] = {{"_a", 1}, {"A", 2}, {"a", 4}, {"b", 0}, {"B", 5}, {"\xE9", 3}};
  ExpectRows(rows, expected, std::size(expected));
}

}  // namespace
}  // namespace tovarin
