// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The game's vocabularies: one table each, shared by the inspector and the editor's pages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovarin {

// A name and its game code (object, monster or spell number).
struct NamedCode {
  std::string_view Name;
  std::int32_t Code;
};

// Skill k is SkillNumber k.
extern const std::array<std::string_view, 41> kSkillNames;
// Entry k of the Weapon Skills table.
extern const std::array<std::string_view, 19> kWeaponSkillNames;

// Spell names by spell number, as the Skills & Spells page words them.
extern const std::array<std::string_view, 47> kSpellNames;
// Spell names by spell code, as the Equipment page's spellbook list words them
// (one entry differs: 0x2C "Ice Ball / Freezing Fury").
extern const std::array<std::string_view, 47> kSpellbookNames;
// Object names by ObjectCode (0..690) and monster names by monster code (0..415).
extern const std::array<std::string_view, 691> kObjectNames;
extern const std::array<std::string_view, 416> kMonsterNames;

// Names in list order: compared with the letters A-Z taken as lower case, equal names in code
// order. Built once on first use.
const std::vector<NamedCode>& SortedSpellList();      // from kSpellNames
const std::vector<NamedCode>& SortedSpellbookList();  // from kSpellbookNames
const std::vector<NamedCode>& SortedObjectList();     // from kObjectNames
const std::vector<NamedCode>& SortedMonsterList();    // from kMonsterNames
// The list order itself, for any by-code vocabulary.
std::vector<NamedCode> SortByName(const std::string_view* byCode, std::size_t count);

// Lists whose row index is the stored value.
extern const std::array<std::string_view, 9> kAttributeNames;     // Strength .. Perception
extern const std::array<std::string_view, 9> kMaxAttributeNames;  // "Max. Strength" ..
extern const std::array<std::string_view, 10> kRaceNames;
extern const std::array<std::string_view, 21> kClassNames;
extern const std::array<std::string_view, 2> kSexNames;
extern const std::array<std::string_view, 21> kColourNames;
extern const std::array<std::string_view, 12> kMonthNames;
extern const std::array<std::string_view, 4> kBlessingStates;  // "cursed" .. "strange"
extern const std::array<std::string_view, 4> kHistoryStages;   // "Early childhood" ..

// Names in the savefile are Latin-1 bytes; this is their text in UTF-8.
std::string Latin1ToUtf8(std::string_view bytes);

}  // namespace tovarin
