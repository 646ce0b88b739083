// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The one in-memory state of the open savefile.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "savefile/blocks.h"
#include "savefile/file_device.h"
#include "savefile/owned_bytes.h"

namespace tovarin {

// The fourteen parts of the savefile that load independently, in the order the window shows or
// hides their panels.
enum class DataPart {
  ElapsedTime,
  Background,
  History,
  Stats,
  Attributes,
  Intrinsics,
  NonIntrinsics,
  CorruptionEffects,
  Achievements,
  Skills,
  WeaponSkills,
  Spells,
  Equipment,
  Exploration,
};
inline constexpr int kDataPartCount = 14;
const char* DataPartName(DataPart part);  // "ElapsedTime", "Background", ...

struct SavefileState {
  // The open file; null while no file is open (the handle is -1).
  std::unique_ptr<FileDevice> File;
  std::string FileName;

  std::array<char, 15> NameBuffer{};
  ElapsedTimeBlock ElapsedTime;
  BackgroundBlock Background;
  HistoryBlock History;
  StatsBlock Stats;
  AttributesBlock Attributes;
  IntrinsicsBlock Intrinsics;
  NonIntrinsicsBlock NonIntrinsics;
  CorruptionEffectsBlock CorruptionEffects;
  AchievementsBlock Achievements;
  ExplorationBlock Exploration;

  // The 4 bytes at 14820, as an int32; kept from one load to the next.
  std::int32_t TurnCounter = 0;

  bool ElapsedTimeLoaded = false, BackgroundLoaded = false, HistoryLoaded = false, StatsLoaded = false,
       AttributesLoaded = false, IntrinsicsLoaded = false, NonIntrinsicsLoaded = false, CorruptionEffectsLoaded = false,
       AchievementsLoaded = false, ExplorationLoaded = false, SkillsLoaded = false, WeaponSkillsLoaded = false,
       SpellsLoaded = false, EquipmentLoaded = false;

  std::int32_t SkillsOffset = -1, WeaponSkillsOffset = -1, SpellsOffset = -1, EquipmentOffset = -1;
  std::int32_t EquipmentCount = 0;

  // Table buffers; each is non-empty exactly while its loaded flag is true.
  std::vector<std::uint8_t> SkillsTable;        // 840 bytes
  std::vector<std::uint8_t> WeaponSkillsTable;  // 1440 bytes
  std::vector<std::uint8_t> SpellsTable;        // 768 bytes
  std::vector<std::uint8_t> EquipmentTable;     // 152 x EquipmentCount bytes

  // Each table's bytes as the file held them for it: as read at the last load, then as written by
  // the last successful save. A save writes only the bytes in which a table differs from its copy,
  // so a table that overlaps a block or another table cannot undo an edit there with bytes it
  // merely read. Each is empty while its table is not loaded.
  std::vector<std::uint8_t> SkillsTableAsRead;
  std::vector<std::uint8_t> WeaponSkillsTableAsRead;
  std::vector<std::uint8_t> SpellsTableAsRead;
  std::vector<std::uint8_t> EquipmentTableAsRead;

  // Every byte the loaded blocks and tables own, as the file held them when last read or written
  // (empty while nothing is loaded). A save compares it with the file first.
  OwnedBytes Owned;

  bool IsOpen() const { return File != nullptr; }
  std::string CharacterName() const { return CharacterNameOf(NameBuffer); }
  bool& Loaded(DataPart part);
  bool Loaded(DataPart part) const;
  // Frees every table buffer, with its copy as read, and clears the table flags.
  void ReleaseTables();
};

}  // namespace tovarin
