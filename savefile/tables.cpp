// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Skills, Weapon Skills and Spells tables: the window scan that finds them, their raw reading
// and writing, and the two arrangements of the Skills table.
#include "savefile/tables.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <tuple>

#include "savefile/le.h"

namespace tovarin {
namespace {

constexpr int kWeaponSkillsPatternAt = 8;  // X - WeaponSkillsOffset

bool IsPresent(const std::uint8_t* slot) { return slot[kSkillPresentAt] != 0; }

void ClearSlot(std::uint8_t* slot) {
  const auto empty = EmptySkillEntry();
  std::memcpy(slot, empty.data(), empty.size());
}

}  // namespace

std::array<std::uint8_t, kSkillEntrySize> EmptySkillEntry() {
  return {0x2A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x00};
}

void SkillEntry::Clear() { ClearSlot(p_); }

std::int32_t WeaponSkillEntry::WeaponSkillLevel() const { return GetI32(p_ + kWeaponSkillLevelAt); }
void WeaponSkillEntry::SetWeaponSkillLevel(std::int32_t v) { PutI32(p_ + kWeaponSkillLevelAt, v); }
std::int32_t WeaponSkillEntry::Progress() const { return GetI32(p_ + kProgressAt); }
void WeaponSkillEntry::SetProgress(std::int32_t v) { PutI32(p_ + kProgressAt, v); }
std::int32_t WeaponSkillEntry::Threshold(int k) const { return GetI32(p_ + kThresholdsAt + 4 * k); }

std::int32_t SpellEntry::Knowledge() const { return GetI32(p_ + kKnowledgeAt); }
void SpellEntry::SetKnowledge(std::int32_t v) { PutI32(p_ + kKnowledgeAt, v); }
std::int16_t SpellEntry::Effectivity() const { return GetI16(p_ + kEffectivityAt); }
void SpellEntry::SetEffectivity(std::int16_t v) { PutI16(p_ + kEffectivityAt, v); }

SkillEntry SkillSlot(std::vector<std::uint8_t>& table, int slot) {
  return SkillEntry(table.data() + static_cast<std::size_t>(slot) * kSkillEntrySize);
}
WeaponSkillEntry WeaponSkill(std::vector<std::uint8_t>& table, int entry) {
  return WeaponSkillEntry(table.data() + static_cast<std::size_t>(entry) * kWeaponSkillEntrySize);
}
SpellEntry Spell(std::vector<std::uint8_t>& table, int number) {
  return SpellEntry(table.data() + static_cast<std::size_t>(number) * kSpellEntrySize);
}

std::int64_t FindSkillsPattern(FileDevice& file) {
  SkillsSearch search;
  ScanTogether(file, {&search});
  return search.Match().Found() ? search.Match().Offset() : -1;
}

std::int64_t FindWeaponSkillsPattern(FileDevice& file) {
  WeaponSkillsSearch search;
  ScanTogether(file, {&search});
  return search.Match().Found() ? search.Match().Offset() : -1;
}

bool LocateSkillsTable(FileDevice& file, SavefileState& state, MessageSink& messages) {
  SkillsSearch search;
  ScanTogether(file, {&search});
  return LocateSkillsTable(search, state, messages);
}

bool LocateSkillsTable(const SkillsSearch& search, SavefileState& state, MessageSink& messages) {
  if (!search.Match().Found()) {
    state.SkillsOffset() = -1;
    messages.Show(texts::SkillsNotFound());
    return false;
  }
  state.SkillsOffset() = static_cast<std::int32_t>(search.Match().Offset() - kSkillsPatternSlot);
  return true;
}

bool LocateWeaponSkillsTable(FileDevice& file, SavefileState& state, MessageSink& messages) {
  WeaponSkillsSearch search;
  ScanTogether(file, {&search});
  return LocateWeaponSkillsTable(search, state, messages);
}

bool LocateWeaponSkillsTable(const WeaponSkillsSearch& search, SavefileState& state, MessageSink& messages) {
  if (!search.Match().Found()) {
    state.WeaponSkillsOffset() = -1;
    messages.Show(texts::WeaponSkillsNotFound());
    return false;
  }
  state.WeaponSkillsOffset() = static_cast<std::int32_t>(search.Match().Offset() - kWeaponSkillsPatternAt);
  return true;
}

bool LocateSpellsTable(SavefileState& state, MessageSink& messages) {
  if (state.SkillsOffset() < kSpellsBeforeSkills) {  // -1: the Skills table was not located
    state.SpellsOffset() = -1;
    messages.Show(texts::SpellsNotFound());
    return false;
  }
  state.SpellsOffset() = state.SkillsOffset() - kSpellsBeforeSkills;
  return true;
}

bool ReadTable(FileDevice& file, std::int64_t offset, std::int64_t size, std::vector<std::uint8_t>& buffer) {
  try {
    if (offset >= 0 && size >= 0) {
      buffer.assign(static_cast<std::size_t>(size), 0);
      if (file.ReadAt(offset, buffer.data(), size) == size) return true;
    }
  } catch (...) {
  }
  std::vector<std::uint8_t>().swap(buffer);
  return false;
}

bool WriteTable(FileDevice& file, std::int64_t offset, std::span<const std::uint8_t> buffer) {
  const auto size = static_cast<std::int64_t>(buffer.size());
  return file.WriteAt(offset, buffer.data(), size) == size;
}

bool WriteChangedBytes(FileDevice& file, std::int64_t offset, std::span<const std::uint8_t> table,
                       std::span<const std::uint8_t> asRead) {
  if (offset < 0) return false;
  if (asRead.size() != table.size()) return WriteTable(file, offset, table);
  bool ok = true;
  auto at = table.begin();
  auto was = asRead.begin();
  while (true) {
    std::tie(at, was) = std::mismatch(at, table.end(), was, asRead.end());
    if (at == table.end()) break;
    const auto runStart = at;
    while (at != table.end() && *at != *was) {
      ++at;
      ++was;
    }
    const auto start = static_cast<std::size_t>(runStart - table.begin());
    const auto length = static_cast<std::size_t>(at - runStart);
    if (!WriteTable(file, offset + static_cast<std::int64_t>(start), table.subspan(start, length))) ok = false;
  }
  return ok;
}

// Moves every present entry to the slot of its own skill number, from the last slot down. An
// entry stays where it is when its number has no slot (above 40) or when its slot is held by
// another present entry that does not move away; passes repeat until nothing moves, so an
// out-of-order list loses nothing and still ends up as expanded as it can be.
SkillSlotOrigins ExpandSkills(std::span<std::uint8_t> table) {
  SkillSlotOrigins origins{};
  for (int s = 0; s < kSkillSlots; ++s) origins[static_cast<std::size_t>(s)] = s;
  if (table.size() < static_cast<std::size_t>(kSkillSlots) * kSkillEntrySize) return origins;
  auto slot = [&](int s) { return table.data() + static_cast<std::size_t>(s) * kSkillEntrySize; };
  for (int pass = 0; pass <= kSkillSlots; ++pass) {
    bool moved = false;
    for (int s = kSkillSlots - 1; s >= 0; --s) {
      std::uint8_t* from = slot(s);
      if (!IsPresent(from)) continue;
      const int target = from[0];
      if (target == s || target >= kSkillSlots) continue;
      std::uint8_t* to = slot(target);
      if (IsPresent(to)) continue;
      std::memcpy(to, from, kSkillEntrySize);
      ClearSlot(from);
      origins[static_cast<std::size_t>(target)] = origins[static_cast<std::size_t>(s)];
      origins[static_cast<std::size_t>(s)] = -1;
      moved = true;
    }
    if (!moved) break;
  }
  return origins;
}

// Packs the present entries into the first slots, keeping their order. The slot an entry moves
// into never holds a present entry, so nothing is lost.
void CompactSkills(std::span<std::uint8_t> table) {
  if (table.size() < static_cast<std::size_t>(kSkillSlots) * kSkillEntrySize) return;
  auto slot = [&](int s) { return table.data() + static_cast<std::size_t>(s) * kSkillEntrySize; };
  int t = 0;
  for (int s = 0; s < kSkillSlots; ++s) {
    std::uint8_t* from = slot(s);
    if (!IsPresent(from)) continue;
    if (s != t) {
      std::memcpy(slot(t), from, kSkillEntrySize);
      ClearSlot(from);
    }
    ++t;
  }
}

}  // namespace tovarin
