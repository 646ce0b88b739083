// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Skills, Weapon Skills and Spells tables: the window scan that finds them, their raw reading
// and writing, and the two arrangements of the Skills table.
#include "savefile/tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>

#include "savefile/le.h"

namespace tovarin {
namespace {

// Positions below this are not tested by the Skills search; neither are the last 1280 bytes of a
// Weapon Skills window.
constexpr std::int64_t kWindowMargin = 1280;
constexpr int kSkillsPatternSlot = 818;    // X - SkillsOffset
constexpr int kThresholdBytes = 24;        // the first six thresholds of a weapon skill
constexpr int kWeaponSkillsPatternAt = 8;  // X - WeaponSkillsOffset

// Lowest position i in [1280, min(n - 4, last)] with FF 00 A0 01 at i and FF 00 at i - 20.
std::int64_t TestSkillsWindow(const std::uint8_t* w, std::int64_t n, std::int64_t, std::int64_t last) {
  const std::int64_t hi = std::min(n - 4, last);
  if (hi < kWindowMargin) return -1;
  // Candidates are found by the A0 byte, two bytes into the pattern.
  const std::uint8_t* p = w + kWindowMargin + 2;
  const std::uint8_t* const end = w + hi + 3;
  while (p < end) {
    p = static_cast<const std::uint8_t*>(std::memchr(p, 0xA0, static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    const std::int64_t i = (p - w) - 2;
    if (w[i] == 0xFF && w[i + 1] == 0x00 && w[i + 3] == 0x01 && w[i - 20] == 0xFF && w[i - 19] == 0x00) return i;
    ++p;
  }
  return -1;
}

using ThresholdBytes = std::array<std::uint8_t, kThresholdBytes>;

std::array<ThresholdBytes, kThresholdRows.size()> MakeThresholdBytes() {
  std::array<ThresholdBytes, kThresholdRows.size()> rows{};
  for (std::size_t r = 0; r < kThresholdRows.size(); ++r) {
    for (std::size_t k = 0; k < 6; ++k) PutI32(rows[r].data() + 4 * k, kThresholdRows[r][k]);
  }
  return rows;
}

const std::array<ThresholdBytes, kThresholdRows.size()> kThresholdRowBytes = MakeThresholdBytes();

// Where a byte value stands among Thresholds[1..4] of the rows: (row, k - 1) for every row whose
// Thresholds[k] is that value, later thresholds first.
struct RowStep {
  std::int8_t Row;
  std::int8_t Step;  // 0..3: Thresholds[Step + 1]
};
struct RowSteps {
  std::array<RowStep, 4> Steps{};
  int Count = 0;
};

std::array<RowSteps, 256> MakeRowSteps() {
  std::array<RowSteps, 256> table{};
  for (int step = 3; step >= 0; --step) {
    for (std::size_t r = 0; r < kThresholdRows.size(); ++r) {
      RowSteps& entry = table[static_cast<std::size_t>(kThresholdRows[r][static_cast<std::size_t>(step + 1)])];
      entry.Steps[static_cast<std::size_t>(entry.Count++)] = {static_cast<std::int8_t>(r),
                                                              static_cast<std::int8_t>(step)};
    }
  }
  return table;
}

const std::array<RowSteps, 256> kRowSteps = MakeRowSteps();

// Within a window the rows are taken in order 0..7, each at its lowest position i < n - 1280 (and
// i <= last) where the row's 24 bytes stand at i and at i + 72; so the answer is the lowest row
// with any hit, at that row's lowest position, and one pass can serve all eight rows.
//
// Every row is 0 followed by thresholds below 256, so each of the 4-byte words that the row's
// Thresholds[1..4] fall into, counted from an aligned boundary, holds exactly one non-zero byte:
// that threshold, at the same place in the word. Of any four consecutive aligned words one has an
// index divisible by four, so looking at every fourth word finds every hit; the candidates that
// word yields are then compared in full.
std::int64_t TestWeaponSkillsWindow(const std::uint8_t* w, std::int64_t n, std::int64_t, std::int64_t last) {
  const std::int64_t hi = std::min(n - kWindowMargin - 1, last);
  if (hi < 0) return -1;
  int bestRow = static_cast<int>(kThresholdRows.size());
  std::int64_t bestAt = -1;
  // Word k starts at byte 4k; a hit at i has Thresholds[step + 1] in word (i + 4) / 4 + step.
  const std::int64_t lastWord = (hi + 16) / 4;
  for (std::int64_t k = 0; k <= lastWord; k += 4) {
    const std::uint8_t* bytes = w + 4 * k;
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    if (word == 0) continue;
    int lane = 0;
    while (bytes[lane] == 0) ++lane;
    const RowSteps& steps = kRowSteps[bytes[lane]];
    if (steps.Count == 0) continue;
    bool single = true;
    for (int b = lane + 1; b < 4; ++b) single = single && bytes[b] == 0;
    if (!single) continue;
    for (int c = 0; c < steps.Count; ++c) {
      const RowStep step = steps.Steps[static_cast<std::size_t>(c)];
      if (step.Row >= bestRow) continue;
      const std::int64_t i = 4 * (k - step.Step) + lane - 4;
      if (i < 0 || i > hi) continue;
      std::uint32_t head;
      std::memcpy(&head, w + i, 4);
      if (head != 0) continue;  // Thresholds[0] is 0 in every row
      const ThresholdBytes& pattern = kThresholdRowBytes[static_cast<std::size_t>(step.Row)];
      if (std::memcmp(w + i, pattern.data(), kThresholdBytes) == 0 &&
          std::memcmp(w + i + kWeaponSkillEntrySize, pattern.data(), kThresholdBytes) == 0) {
        bestRow = step.Row;
        bestAt = i;
      }
    }
    if (bestRow == 0) break;
  }
  return bestAt;
}

bool IsPresent(const std::uint8_t* slot) { return slot[kSkillPresentAt] != 0; }

void ClearSlot(std::uint8_t* slot) {
  const auto empty = EmptySkillEntry();
  std::memcpy(slot, empty.data(), empty.size());
}

}  // namespace

ScanMatch ScanWindows(FileDevice& file, std::int64_t start, const WindowTest& test, std::int64_t lastWindowStart) {
  try {
    if (start < 0) return {};
    const std::int64_t lastStart = std::min(lastWindowStart, kLargestOffset);
    auto window = std::make_unique<std::uint8_t[]>(kScanWindowSize);
    for (std::int64_t at = start; at <= lastStart; at += kScanWindowStep) {
      const std::int64_t n = file.ReadAt(at, window.get(), kScanWindowSize);
      if (n <= 0 || n > kScanWindowSize) return {};
      const std::int64_t i = test(window.get(), n, at, kLargestOffset - at);
      if (i >= 0) return ScanMatch{at, i};
    }
  } catch (...) {
  }
  return {};
}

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
  const ScanMatch m = ScanWindows(file, kSkillsSearchStart, TestSkillsWindow);
  return m.Found() ? m.Offset() : -1;
}

std::int64_t FindWeaponSkillsPattern(FileDevice& file) {
  const ScanMatch m = ScanWindows(file, kWeaponSkillsSearchStart, TestWeaponSkillsWindow);
  return m.Found() ? m.Offset() : -1;
}

bool LocateSkillsTable(FileDevice& file, SavefileState& state, MessageSink& messages) {
  const std::int64_t x = FindSkillsPattern(file);
  if (x < 0) {
    state.SkillsOffset = -1;
    messages.Show(texts::SkillsNotFound());
    return false;
  }
  state.SkillsOffset = static_cast<std::int32_t>(x - kSkillsPatternSlot);
  return true;
}

bool LocateWeaponSkillsTable(FileDevice& file, SavefileState& state, MessageSink& messages) {
  const std::int64_t x = FindWeaponSkillsPattern(file);
  if (x < 0) {
    state.WeaponSkillsOffset = -1;
    messages.Show(texts::WeaponSkillsNotFound());
    return false;
  }
  state.WeaponSkillsOffset = static_cast<std::int32_t>(x - kWeaponSkillsPatternAt);
  return true;
}

bool LocateSpellsTable(SavefileState& state, MessageSink& messages) {
  if (state.SkillsOffset < kSpellsBeforeSkills) {  // -1: the Skills table was not located
    state.SpellsOffset = -1;
    messages.Show(texts::SpellsNotFound());
    return false;
  }
  state.SpellsOffset = state.SkillsOffset - kSpellsBeforeSkills;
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
