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

// The ten fixed-offset blocks and the four tables found by their byte patterns, each in the order
// a load reads them.
inline constexpr std::array<DataPart, 10> kBlockParts = {
    DataPart::ElapsedTime,  DataPart::Background, DataPart::History,       DataPart::Stats,
    DataPart::Attributes,   DataPart::Intrinsics, DataPart::NonIntrinsics, DataPart::CorruptionEffects,
    DataPart::Achievements, DataPart::Exploration};
inline constexpr std::array<DataPart, 4> kTableParts = {DataPart::Skills, DataPart::WeaponSkills, DataPart::Spells,
                                                        DataPart::Equipment};
bool IsTablePart(DataPart part);

// One part of the open savefile: whether it loaded and, for a table, where it lies, its bytes and
// its bytes as the file held them for it. The copy as read is the table as read at the last load,
// then as written by the last successful save: a save writes only the bytes in which a table
// differs from it, so a table that overlaps a block or another table cannot undo an edit there
// with bytes it merely read. A block's values live in its record in SavefileState, and its
// offset and buffers stay unused.
struct LoadedPart {
  bool Loaded = false;
  std::int32_t Offset = -1;          // a table's offset in the file; -1 while it is not found
  std::vector<std::uint8_t> Bytes;   // a table's bytes; non-empty exactly while it is loaded
  std::vector<std::uint8_t> AsRead;  // empty while the table is not loaded
};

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

  // Every part by DataPart.
  std::array<LoadedPart, kDataPartCount> Parts;
  std::int32_t EquipmentCount = 0;

  // Every byte the loaded blocks and tables own, as the file held them when last read or written
  // (empty while nothing is loaded). A save compares it with the file first.
  OwnedBytes Owned;

  bool IsOpen() const { return File != nullptr; }
  std::string CharacterName() const { return CharacterNameOf(NameBuffer); }
  LoadedPart& Part(DataPart part) { return Parts.at(static_cast<std::size_t>(part)); }
  const LoadedPart& Part(DataPart part) const { return Parts.at(static_cast<std::size_t>(part)); }
  bool& Loaded(DataPart part) { return Part(part).Loaded; }
  bool Loaded(DataPart part) const { return Part(part).Loaded; }
  // Frees every table buffer, with its copy as read, and clears the table flags.
  void ReleaseTables();

  // The parts by the savefile's names, for the code that reads one of them.
  bool& ElapsedTimeLoaded() { return Loaded(DataPart::ElapsedTime); }
  bool ElapsedTimeLoaded() const { return Loaded(DataPart::ElapsedTime); }
  bool& BackgroundLoaded() { return Loaded(DataPart::Background); }
  bool BackgroundLoaded() const { return Loaded(DataPart::Background); }
  bool& HistoryLoaded() { return Loaded(DataPart::History); }
  bool HistoryLoaded() const { return Loaded(DataPart::History); }
  bool& StatsLoaded() { return Loaded(DataPart::Stats); }
  bool StatsLoaded() const { return Loaded(DataPart::Stats); }
  bool& AttributesLoaded() { return Loaded(DataPart::Attributes); }
  bool AttributesLoaded() const { return Loaded(DataPart::Attributes); }
  bool& IntrinsicsLoaded() { return Loaded(DataPart::Intrinsics); }
  bool IntrinsicsLoaded() const { return Loaded(DataPart::Intrinsics); }
  bool& NonIntrinsicsLoaded() { return Loaded(DataPart::NonIntrinsics); }
  bool NonIntrinsicsLoaded() const { return Loaded(DataPart::NonIntrinsics); }
  bool& CorruptionEffectsLoaded() { return Loaded(DataPart::CorruptionEffects); }
  bool CorruptionEffectsLoaded() const { return Loaded(DataPart::CorruptionEffects); }
  bool& AchievementsLoaded() { return Loaded(DataPart::Achievements); }
  bool AchievementsLoaded() const { return Loaded(DataPart::Achievements); }
  bool& SkillsLoaded() { return Loaded(DataPart::Skills); }
  bool SkillsLoaded() const { return Loaded(DataPart::Skills); }
  bool& WeaponSkillsLoaded() { return Loaded(DataPart::WeaponSkills); }
  bool WeaponSkillsLoaded() const { return Loaded(DataPart::WeaponSkills); }
  bool& SpellsLoaded() { return Loaded(DataPart::Spells); }
  bool SpellsLoaded() const { return Loaded(DataPart::Spells); }
  bool& EquipmentLoaded() { return Loaded(DataPart::Equipment); }
  bool EquipmentLoaded() const { return Loaded(DataPart::Equipment); }
  bool& ExplorationLoaded() { return Loaded(DataPart::Exploration); }
  bool ExplorationLoaded() const { return Loaded(DataPart::Exploration); }
  std::int32_t& SkillsOffset() { return Part(DataPart::Skills).Offset; }
  std::int32_t SkillsOffset() const { return Part(DataPart::Skills).Offset; }
  std::int32_t& WeaponSkillsOffset() { return Part(DataPart::WeaponSkills).Offset; }
  std::int32_t WeaponSkillsOffset() const { return Part(DataPart::WeaponSkills).Offset; }
  std::int32_t& SpellsOffset() { return Part(DataPart::Spells).Offset; }
  std::int32_t SpellsOffset() const { return Part(DataPart::Spells).Offset; }
  std::int32_t& EquipmentOffset() { return Part(DataPart::Equipment).Offset; }
  std::int32_t EquipmentOffset() const { return Part(DataPart::Equipment).Offset; }
  std::vector<std::uint8_t>& SkillsTable() { return Part(DataPart::Skills).Bytes; }
  const std::vector<std::uint8_t>& SkillsTable() const { return Part(DataPart::Skills).Bytes; }
  std::vector<std::uint8_t>& WeaponSkillsTable() { return Part(DataPart::WeaponSkills).Bytes; }
  const std::vector<std::uint8_t>& WeaponSkillsTable() const { return Part(DataPart::WeaponSkills).Bytes; }
  std::vector<std::uint8_t>& SpellsTable() { return Part(DataPart::Spells).Bytes; }
  const std::vector<std::uint8_t>& SpellsTable() const { return Part(DataPart::Spells).Bytes; }
  std::vector<std::uint8_t>& EquipmentTable() { return Part(DataPart::Equipment).Bytes; }
  const std::vector<std::uint8_t>& EquipmentTable() const { return Part(DataPart::Equipment).Bytes; }
  std::vector<std::uint8_t>& SkillsTableAsRead() { return Part(DataPart::Skills).AsRead; }
  const std::vector<std::uint8_t>& SkillsTableAsRead() const { return Part(DataPart::Skills).AsRead; }
  std::vector<std::uint8_t>& WeaponSkillsTableAsRead() { return Part(DataPart::WeaponSkills).AsRead; }
  const std::vector<std::uint8_t>& WeaponSkillsTableAsRead() const { return Part(DataPart::WeaponSkills).AsRead; }
  std::vector<std::uint8_t>& SpellsTableAsRead() { return Part(DataPart::Spells).AsRead; }
  const std::vector<std::uint8_t>& SpellsTableAsRead() const { return Part(DataPart::Spells).AsRead; }
  std::vector<std::uint8_t>& EquipmentTableAsRead() { return Part(DataPart::Equipment).AsRead; }
  const std::vector<std::uint8_t>& EquipmentTableAsRead() const { return Part(DataPart::Equipment).AsRead; }
};

// Calls f(block) with the record of a block part and returns true; returns false for a table.
// State is SavefileState, const or not.
template <class State, class F> bool WithBlock(State& state, DataPart part, F&& f) {
  switch (part) {
    case DataPart::ElapsedTime: f(state.ElapsedTime); return true;
    case DataPart::Background: f(state.Background); return true;
    case DataPart::History: f(state.History); return true;
    case DataPart::Stats: f(state.Stats); return true;
    case DataPart::Attributes: f(state.Attributes); return true;
    case DataPart::Intrinsics: f(state.Intrinsics); return true;
    case DataPart::NonIntrinsics: f(state.NonIntrinsics); return true;
    case DataPart::CorruptionEffects: f(state.CorruptionEffects); return true;
    case DataPart::Achievements: f(state.Achievements); return true;
    case DataPart::Exploration: f(state.Exploration); return true;
    case DataPart::Skills:
    case DataPart::WeaponSkills:
    case DataPart::Spells:
    case DataPart::Equipment: return false;
  }
  return false;
}

// f(part, block) for every block, in the order a load reads them.
template <class State, class F> void ForEachBlock(State& state, F&& f) {
  for (const DataPart part : kBlockParts) (void)WithBlock(state, part, [&](auto& block) { f(part, block); });
}

}  // namespace tovarin
