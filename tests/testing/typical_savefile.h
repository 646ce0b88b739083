// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The typical savefile the tests, benchmarks and fuzzer start from, and where it holds its tables.
#pragma once

#include <cstdint>

#include "savefile/tables.h"
#include "tests/testing/savefile_builder.h"

namespace tovarin::test {

// Where the typical savefile holds what it holds: the places of its tables and the turn counter
// its items carry. Every test that needs one of these names it from here.
namespace typical {
inline constexpr std::int64_t kSize = 200000;
inline constexpr std::int64_t kSkills = 45518;
inline constexpr std::int64_t kSpells = kSkills - kSpellsBeforeSkills;  // 44762
inline constexpr std::int64_t kWeaponSkills = 95000;
inline constexpr std::int64_t kEquipment = 40000;
inline constexpr int kItemCount = 17;
inline constexpr std::int32_t kTurnCounter = 123;
}  // namespace typical

// Every block with plausible values, the name "Ab", the Skills table with five skills (Spells
// before it, every third spell known), the Weapon Skills table, and the items, one of each kind
// the item page shows differently, at the places named in `typical`. The tables load without any
// message.
SavefileBuilder TypicalSavefile();

}  // namespace tovarin::test
