// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The table searches of one load, sharing one read of the file.
#include "savefile/load_searches.h"

#include "savefile/equipment.h"
#include "savefile/tables.h"

namespace tovarin {
namespace {

constexpr std::int64_t kEquipmentShares = std::int64_t{1} << 20;

// The turn counter the Equipment search looks for; nothing when it cannot be read (the Equipment
// locator reads it again and answers for it).
std::optional<std::int32_t> TurnsToLookFor(FileDevice& file) {
  try {
    return PeekTurnCounter(file);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

LoadSearches::LoadSearches(FileDevice& file) {
  const std::optional<std::int32_t> turns = TurnsToLookFor(file);
  if (!turns || *turns < kFewestTurns) {
    ScanTogether(file, {&Skills, &WeaponSkills});
    return;
  }
  EquipmentSearch& equipment = Equipment.emplace(*turns);
  equipment.ShareUntil(kEquipmentShares);
  // Once the Skills table is found, only Equipment windows that start below it count.
  ScanTogether(file, {&Skills, &WeaponSkills, &equipment}, [&] {
    if (Skills.Match().Found()) equipment.LimitWindows(Skills.Match().Offset() - kSkillsPatternSlot - 1);
  });
}

}  // namespace tovarin
