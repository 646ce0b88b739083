// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The savefile's parts by name, and the release of the table buffers.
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

bool IsTablePart(DataPart part) {
  for (const DataPart table : kTableParts) {
    if (table == part) return true;
  }
  return false;
}

void SavefileState::ReleaseTables() {
  for (const DataPart table : kTableParts) {
    LoadedPart& p = Part(table);
    std::vector<std::uint8_t>().swap(p.Bytes);
    std::vector<std::uint8_t>().swap(p.AsRead);
    p.Loaded = false;
  }
}

}  // namespace tovarin
