// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The savefile state's loaded flags by part, and the release of its table buffers.
#include "savefile/state.h"

namespace tovarin {

const char* DataPartName(DataPart part) {
  switch (part) {
    case DataPart::ElapsedTime: return "ElapsedTime";
    case DataPart::Background: return "Background";
    case DataPart::History: return "History";
    case DataPart::Stats: return "Stats";
    case DataPart::Attributes: return "Attributes";
    case DataPart::Intrinsics: return "Intrinsics";
    case DataPart::NonIntrinsics: return "NonIntrinsics";
    case DataPart::CorruptionEffects: return "CorruptionEffects";
    case DataPart::Achievements: return "Achievements";
    case DataPart::Skills: return "Skills";
    case DataPart::WeaponSkills: return "WeaponSkills";
    case DataPart::Spells: return "Spells";
    case DataPart::Equipment: return "Equipment";
    case DataPart::Exploration: return "Exploration";
  }
  return "";
}

bool& SavefileState::Loaded(DataPart part) {
  switch (part) {
    case DataPart::ElapsedTime: return ElapsedTimeLoaded;
    case DataPart::Background: return BackgroundLoaded;
    case DataPart::History: return HistoryLoaded;
    case DataPart::Stats: return StatsLoaded;
    case DataPart::Attributes: return AttributesLoaded;
    case DataPart::Intrinsics: return IntrinsicsLoaded;
    case DataPart::NonIntrinsics: return NonIntrinsicsLoaded;
    case DataPart::CorruptionEffects: return CorruptionEffectsLoaded;
    case DataPart::Achievements: return AchievementsLoaded;
    case DataPart::Skills: return SkillsLoaded;
    case DataPart::WeaponSkills: return WeaponSkillsLoaded;
    case DataPart::Spells: return SpellsLoaded;
    case DataPart::Equipment: return EquipmentLoaded;
    case DataPart::Exploration: return ExplorationLoaded;
  }
  return ExplorationLoaded;
}

bool SavefileState::Loaded(DataPart part) const { return const_cast<SavefileState*>(this)->Loaded(part); }

namespace {
void Release(std::vector<std::uint8_t>& buffer) { std::vector<std::uint8_t>().swap(buffer); }
}  // namespace

void SavefileState::ReleaseTables() {
  Release(SkillsTable);
  Release(WeaponSkillsTable);
  Release(SpellsTable);
  Release(EquipmentTable);
  Release(SkillsTableAsRead);
  Release(WeaponSkillsTableAsRead);
  Release(SpellsTableAsRead);
  Release(EquipmentTableAsRead);
  SkillsLoaded = WeaponSkillsLoaded = SpellsLoaded = EquipmentLoaded = false;
}

}  // namespace tovarin
