// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Skills, Weapon Skills and Spells tables: located by pattern search, read and written as
// raw bytes, and the Skills table rearranged between its compact and expanded forms.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "savefile/file_device.h"
#include "savefile/messages.h"
#include "savefile/state.h"
#include "savefile/table_searches.h"
#include "savefile/window_scan.h"

namespace tovarin {

inline constexpr int kSkillsTableSize = 840;
inline constexpr int kSkillEntrySize = 20;
inline constexpr int kSkillSlots = 41;  // slots 0..40; slot 41 is never touched
inline constexpr int kWeaponSkillsTableSize = 1440;
inline constexpr int kWeaponSkillEntrySize = 72;
inline constexpr int kWeaponSkillCount = 19;
inline constexpr int kSpellsTableSize = 768;
inline constexpr int kSpellEntrySize = 16;
inline constexpr int kSpellCount = 47;
inline constexpr int kSpellsBeforeSkills = 756;  // SpellsOffset = SkillsOffset - 756

inline constexpr std::int64_t kSkillsSearchStart = 45056;
inline constexpr int kSkillsPatternSlot = 818;  // X - SkillsOffset
inline constexpr std::int64_t kWeaponSkillsSearchStart = 94208;

// The known threshold sequences the Weapon Skills search tries, in order.
inline constexpr std::array<std::array<std::int32_t, 6>, 8> kThresholdRows = {{{0, 15, 25, 40, 65, 105},
                                                                               {0, 14, 23, 36, 59, 95},
                                                                               {0, 12, 20, 32, 52, 84},
                                                                               {0, 30, 50, 80, 130, 210},
                                                                               {0, 22, 37, 60, 97, 157},
                                                                               {0, 28, 46, 72, 118, 190},
                                                                               {0, 21, 34, 54, 88, 142},
                                                                               {0, 24, 40, 64, 104, 168}}};

std::array<std::uint8_t, kSkillEntrySize> EmptySkillEntry();

// Byte offsets of the fields within the entries of the three tables.
inline constexpr int kSkillNumberAt = 0;
inline constexpr int kSkillPresentAt = 4;
inline constexpr int kSkillValueAt = 16;
inline constexpr int kSkillValueSetAt = 17;  // set to kSkillValueSet whenever the editor sets a value
inline constexpr int kWeaponSkillLevelAt = 0;
inline constexpr int kProgressAt = 4;
inline constexpr int kThresholdsAt = 8;  // 16 int32, Thresholds[0..15]
inline constexpr int kThresholdCount = 16;
inline constexpr int kKnowledgeAt = 8;
inline constexpr int kEffectivityAt = 12;           // int16
inline constexpr std::uint8_t kNoSkillValue = 255;  // the value byte of an empty slot
inline constexpr std::uint8_t kSkillValueSet = 8;

// Named fields over one 20-byte slot of the Skills table.
class SkillEntry {
 public:
  explicit SkillEntry(std::uint8_t* bytes) : p_(bytes) {}
  std::uint8_t SkillNumber() const { return p_[kSkillNumberAt]; }
  void SetSkillNumber(std::uint8_t v) { p_[kSkillNumberAt] = v; }
  std::uint8_t Present() const { return p_[kSkillPresentAt]; }
  void SetPresent(std::uint8_t v) { p_[kSkillPresentAt] = v; }
  std::uint8_t SkillValue() const { return p_[kSkillValueAt]; }
  void SetSkillValue(std::uint8_t v) { p_[kSkillValueAt] = v; }
  std::uint8_t Byte17() const { return p_[kSkillValueSetAt]; }
  void SetByte17(std::uint8_t v) { p_[kSkillValueSetAt] = v; }
  void Clear();  // the empty entry
  std::uint8_t* Bytes() const { return p_; }

 private:
  std::uint8_t* p_;
};

class WeaponSkillEntry {
 public:
  explicit WeaponSkillEntry(std::uint8_t* bytes) : p_(bytes) {}
  std::int32_t WeaponSkillLevel() const;
  void SetWeaponSkillLevel(std::int32_t v);
  std::int32_t Progress() const;
  void SetProgress(std::int32_t v);
  std::int32_t Threshold(int k) const;  // Thresholds[k], k = 0..15

 private:
  std::uint8_t* p_;
};

class SpellEntry {
 public:
  explicit SpellEntry(std::uint8_t* bytes) : p_(bytes) {}
  std::int32_t Knowledge() const;
  void SetKnowledge(std::int32_t v);
  std::int16_t Effectivity() const;
  void SetEffectivity(std::int16_t v);

 private:
  std::uint8_t* p_;
};

SkillEntry SkillSlot(std::vector<std::uint8_t>& table, int slot);
WeaponSkillEntry WeaponSkill(std::vector<std::uint8_t>& table, int entry);
SpellEntry Spell(std::vector<std::uint8_t>& table, int number);

// Locators. Each sets its offset (or -1) and shows its own warning when it finds nothing: from a
// search of its own through the file, or from the finished search of a read shared with others.
bool LocateSkillsTable(FileDevice& file, SavefileState& state, MessageSink& messages);
bool LocateSkillsTable(const SkillsSearch& search, SavefileState& state, MessageSink& messages);
bool LocateWeaponSkillsTable(FileDevice& file, SavefileState& state, MessageSink& messages);
bool LocateWeaponSkillsTable(const WeaponSkillsSearch& search, SavefileState& state, MessageSink& messages);
bool LocateSpellsTable(SavefileState& state, MessageSink& messages);

// Plain searches without messages, for the locators and the benchmarks: the file offset of the
// match (X, before any adjustment), or -1.
std::int64_t FindSkillsPattern(FileDevice& file);
std::int64_t FindWeaponSkillsPattern(FileDevice& file);

// Reads size bytes at offset into buffer (resized to size); true only when the seek lands on the
// offset and every byte arrived. On false the buffer is released.
bool ReadTable(FileDevice& file, std::int64_t offset, std::int64_t size, std::vector<std::uint8_t>& buffer);
// Writes the buffer at offset when the seek lands there; true when every byte was written.
bool WriteTable(FileDevice& file, std::int64_t offset, std::span<const std::uint8_t> buffer);
// Writes only the runs of bytes in which the table differs from its copy as read: each maximal
// run of differing bytes at offset + its place in the table, so the bytes the table did not
// change stay as they are in the file. A copy of another size says nothing about the file, and
// the whole table is written. Every run is tried; true when each was written in full.
bool WriteChangedBytes(FileDevice& file, std::int64_t offset, std::span<const std::uint8_t> table,
                       std::span<const std::uint8_t> asRead);

// Compact (present skills first, ascending) to expanded (slot k = skill k) and back.
// Never writes outside slots 0..40 and never destroys an entry.
// For each slot of the expanded table, the slot its bytes were in before (the slot itself when
// they did not move), or -1 where the empty entry was written.
using SkillSlotOrigins = std::array<int, kSkillSlots>;
SkillSlotOrigins ExpandSkills(std::span<std::uint8_t> table);
void CompactSkills(std::span<std::uint8_t> table);

}  // namespace tovarin
