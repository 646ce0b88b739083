// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/reference_searches.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>

#include "savefile/blocks.h"
#include "savefile/equipment.h"
#include "savefile/le.h"
#include "savefile/tables.h"
#include "savefile/window_scan.h"

namespace tovarin::reference {
namespace {

constexpr int kThresholdBytes = 24;  // the first six thresholds of a weapon skill

// The test gets a window's bytes (n of them, 1 <= n <= 65534) and the highest position it may
// report (positions beyond it lie past the largest 32-bit offset); it returns the passing position
// the search takes in that window, or -1.
using WindowTest = std::function<std::int64_t(const std::uint8_t* window, std::int64_t n, std::int64_t last)>;

// Reads the file through one 65534-byte buffer in windows 61438 bytes apart, the first at start
// and none beyond lastWindowStart, until a window passes the test, a read fails or yields nothing.
ScanMatch ScanWindows(FileDevice& file, std::int64_t start, const WindowTest& test,
                      std::int64_t lastWindowStart = kLargestOffset) {
  try {
    const std::int64_t lastStart = std::min(lastWindowStart, kLargestOffset);
    auto window = std::make_unique<std::uint8_t[]>(kScanWindowSize);
    for (std::int64_t at = start; at <= lastStart; at += kScanWindowStep) {
      const std::int64_t n = file.ReadAt(at, window.get(), kScanWindowSize);
      if (n <= 0 || n > kScanWindowSize) return {};
      const std::int64_t i = test(window.get(), n, kLargestOffset - at);
      if (i >= 0) return ScanMatch{at, i};
    }
  } catch (...) {
  }
  return {};
}

// Lowest position i in [1280, min(n - 4, last)] with FF 00 A0 01 at i and FF 00 at i - 20.
std::int64_t TestSkillsWindow(const std::uint8_t* w, std::int64_t n, std::int64_t last) {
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
std::int64_t TestWeaponSkillsWindow(const std::uint8_t* w, std::int64_t n, std::int64_t last) {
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

// The byte of the turn counter that candidates are found by: the one least likely to be common
// in a savefile (zero is everywhere, then FF, then small numbers).
int DistinctiveByte(const std::array<std::uint8_t, 4>& t) {
  auto rarity = [](std::uint8_t b) { return b == 0x00 ? 0 : b == 0xFF ? 1 : b < 0x10 ? 2 : b < 0x40 ? 3 : 4; };
  int best = 0;
  for (int k = 1; k < 4; ++k) {
    if (rarity(t[k]) > rarity(t[best])) best = k;
  }
  return best;
}

}  // namespace

std::int64_t FindSkillsPattern(FileDevice& file) {
  const ScanMatch m = ScanWindows(file, kSkillsSearchStart, TestSkillsWindow);
  return m.Found() ? m.Offset() : -1;
}

std::int64_t FindWeaponSkillsPattern(FileDevice& file) {
  const ScanMatch m = ScanWindows(file, kWeaponSkillsSearchStart, TestWeaponSkillsWindow);
  return m.Found() ? m.Offset() : -1;
}

ScanMatch FindItemStamps(FileDevice& file, std::int32_t turnCounter, std::int64_t lastWindowStart) {
  std::array<std::uint8_t, 4> stamp{};
  PutI32(stamp.data(), turnCounter);
  const int key = DistinctiveByte(stamp);
  const WindowTest test = [&](const std::uint8_t* w, std::int64_t n, std::int64_t last) -> std::int64_t {
    const std::int64_t hi = std::min(n - kWindowMargin - 1, last);
    if (hi < 0) return -1;
    const std::uint8_t* p = w + key;
    const std::uint8_t* const end = w + hi + key + 1;
    while (p < end) {
      p = static_cast<const std::uint8_t*>(std::memchr(p, stamp[key], static_cast<std::size_t>(end - p)));
      if (p == nullptr) break;
      const std::uint8_t* at = p - key;
      if (std::memcmp(at, stamp.data(), 4) == 0 && std::memcmp(at + kItemRecordSize, stamp.data(), 4) == 0 &&
          std::memcmp(at + 2 * kItemRecordSize, stamp.data(), 4) == 0) {
        return at - w;
      }
      ++p;
    }
    return -1;
  };
  return ScanWindows(file, kEquipmentSearchStart, test, lastWindowStart);
}

TableOffsets LoadOffsets(FileDevice& file, bool skillsReadable) {
  TableOffsets offsets;
  const std::int64_t skills = reference::FindSkillsPattern(file);
  if (skills >= 0) offsets.Skills = skills - kSkillsPatternSlot;
  const std::int64_t weaponSkills = reference::FindWeaponSkillsPattern(file);
  if (weaponSkills >= 0) offsets.WeaponSkills = weaponSkills - 8;
  std::array<std::uint8_t, 4> raw{};
  if (offsets.Skills < 0 || !skillsReadable || file.ReadAt(kTurnCounterOffset, raw.data(), 4) != 4) return offsets;
  const std::int32_t turns = GetI32(raw.data());
  if (turns < kFewestTurns) return offsets;
  const ScanMatch items = FindItemStamps(file, turns, offsets.Skills - 1);
  if (items.Found() && items.WindowStart < offsets.Skills) {
    offsets.Equipment = items.Offset() - static_cast<std::int64_t>(ItemField::TurnStamp);
  }
  return offsets;
}

}  // namespace tovarin::reference
