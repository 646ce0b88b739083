// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The three table searches. The Skills and Weapon Skills searches first look at blocks of 512
// bytes, starting at file offsets that are multiples of 16, for a trace every passing position
// leaves; only a block with such a trace (or one not wholly in hand) is tested position by
// position. The block filters compare 16 bytes at once, written with the compiler's vector types,
// which become the processor's vector instructions (SSE2 on x86-64, NEON on ARM) or plain code
// elsewhere, and 32 bytes at once where an x86-64 processor has AVX2. The Equipment search finds
// its candidates by one byte of the turn counter, with memchr.
#include "savefile/table_searches.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "savefile/equipment.h"
#include "savefile/le.h"
#include "savefile/tables.h"

namespace tovarin {
namespace {

constexpr std::int64_t kSkillsMarkBehind = 20;  // the FF 00 of slot 39 lies 20 bytes before X
constexpr int kThresholdBytes = 24;             // the first six thresholds of a weapon skill
constexpr std::int64_t kBlock = 512;

// The vector types of the filters, by their width in bytes.
template <int kBytes> struct Vectors;
template <> struct Vectors<16> {
  typedef std::uint16_t Words __attribute__((vector_size(16)));
  typedef std::uint32_t Dwords __attribute__((vector_size(16)));
  typedef std::uint64_t Quads __attribute__((vector_size(16)));
};
template <> struct Vectors<32> {
  typedef std::uint16_t Words __attribute__((vector_size(32)));
  typedef std::uint32_t Dwords __attribute__((vector_size(32)));
  typedef std::uint64_t Quads __attribute__((vector_size(32)));
};

std::int64_t AlignDown(std::int64_t offset, std::int64_t alignment) { return offset - offset % alignment; }

// The 16-bit word two bytes make in memory.
constexpr std::uint16_t WordOf(std::uint8_t first, std::uint8_t second) {
  return std::bit_cast<std::uint16_t>(std::array<std::uint8_t, 2>{first, second});
}

// Every Skills mark FF 00 A0 01 at p leaves A0 01 in the 16-bit word at p + 2 when p is even and
// 00 A0 in the word at p + 1 when p is odd: the marks at p = b - 2 to b + kLength - 2 leave one of
// the two words at an even offset of the kLength bytes at b.
template <int kBytes, std::int64_t kLength>
[[gnu::always_inline]] inline bool HoldsSkillsMarkWords(const std::uint8_t* at) {
  using Words = typename Vectors<kBytes>::Words;
  using Quads = typename Vectors<kBytes>::Quads;
  constexpr std::uint16_t kEvenMark = WordOf(0xA0, 0x01);
  constexpr std::uint16_t kOddMark = WordOf(0x00, 0xA0);
  Words seen = {};
  for (std::int64_t k = 0; k < kLength; k += kBytes) {
    Words words;
    std::memcpy(&words, at + k, kBytes);
    seen |= reinterpret_cast<Words>((words == kEvenMark) | (words == kOddMark));
  }
  const Quads quads = reinterpret_cast<Quads>(seen);
  std::uint64_t any = 0;
  for (int k = 0; k < kBytes / 8; ++k) any |= quads[k];
  return any != 0;
}

bool SkillsMarkAt(const FileBytes& bytes, std::int64_t p) {
  const std::uint8_t* w = bytes.At(p);
  const std::uint8_t* slot39 = bytes.At(p - kSkillsMarkBehind);
  return w[0] == 0xFF && w[1] == 0x00 && w[2] == 0xA0 && w[3] == 0x01 && slot39[0] == 0xFF && slot39[1] == 0x00;
}

// The lowest passing position of first..last, or -1.
std::int64_t FindSkillsMarkAmong(const FileBytes& bytes, std::int64_t first, std::int64_t last) {
  for (std::int64_t p = first; p <= last; ++p) {
    if (SkillsMarkAt(bytes, p)) return p;
  }
  return -1;
}

// The lowest passing position of from..to, or -1. A block that holds one of the words, or is not
// wholly in hand, is looked at again a vector at a time, and only the positions that a matching
// vector, or one not wholly in hand, witnesses are tested.
template <int kBytes>
[[gnu::always_inline]] inline std::int64_t FindSkillsMark(const FileBytes& bytes, std::int64_t from, std::int64_t to) {
  // The marks at positions from..to leave their words at even offsets from + 1 to to + 2.
  for (std::int64_t b = AlignDown(from + 1, 16); b <= to + 2; b += kBlock) {
    if (b + kBlock <= bytes.End && !HoldsSkillsMarkWords<kBytes, kBlock>(bytes.At(b))) continue;
    for (std::int64_t c = b; c < b + kBlock && c <= to + 2; c += kBytes) {
      if (c + kBytes <= bytes.End && !HoldsSkillsMarkWords<kBytes, kBytes>(bytes.At(c))) continue;
      const std::int64_t p = FindSkillsMarkAmong(bytes, std::max(from, c - 2), std::min(to, c + kBytes - 2));
      if (p >= 0) return p;
    }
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

// Every row is 0 followed by thresholds below 256, so each of the 4-byte words that a row's
// Thresholds[1..4] fall into, counted from a file offset that is a multiple of 4, holds exactly
// one non-zero byte: that threshold, at the same place in the word. Of any four consecutive such
// words one starts at a multiple of 16: the words there witness every passing position, the one
// at q the positions q - 16 to q - 1. Such a word is zero in exactly one of its 16-bit halves,
// which the block filter looks for in the first word of every 16 bytes, gathered four words at a
// time (16-byte vectors) or eight (32-byte vectors, whose shuffles stay within their 16-byte
// halves: the first and fifth word of each of four vectors).
template <int kBytes> [[gnu::always_inline]] inline bool MayHoldThresholds(const std::uint8_t* block) {
  using Words = typename Vectors<kBytes>::Words;
  using Dwords = typename Vectors<kBytes>::Dwords;
  using Quads = typename Vectors<kBytes>::Quads;
  Dwords seen = {};
  for (std::int64_t k = 0; k < kBlock; k += 4 * kBytes) {
    Dwords a, b, c, d;
    std::memcpy(&a, block + k, kBytes);
    std::memcpy(&b, block + k + kBytes, kBytes);
    std::memcpy(&c, block + k + 2 * kBytes, kBytes);
    std::memcpy(&d, block + k + 3 * kBytes, kBytes);
    Dwords firsts;
    if constexpr (kBytes == 16) {
      firsts = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 4, 1, 5),
                                       __builtin_shufflevector(c, d, 0, 4, 1, 5), 0, 1, 4, 5);
    } else {
      firsts =
          __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 8, 1, 9, 4, 12, 5, 13),
                                  __builtin_shufflevector(c, d, 0, 8, 1, 9, 4, 12, 5, 13), 0, 1, 8, 9, 4, 5, 12, 13);
    }
    const Dwords zeroHalves = reinterpret_cast<Dwords>(reinterpret_cast<Words>(firsts) == 0);
    seen |= zeroHalves ^ (zeroHalves >> 16);
  }
  const Quads quads = reinterpret_cast<Quads>(seen & 0xFFFFu);
  std::uint64_t any = 0;
  for (int k = 0; k < kBytes / 8; ++k) any |= quads[k];
  return any != 0;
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

// The best row below rowBelow with a passing position in from..to, at its lowest position. The
// witnesses come in file order and each position has one, so the first candidate of a row that
// passes is the row's lowest position.
struct RowHit {
  std::int64_t Position = -1;
  int Row = 0;
};
template <int kBytes> [[gnu::always_inline]] inline RowHit FindThresholds(const FileBytes& bytes, std::int64_t from,
                                                                          std::int64_t to, int rowBelow) {
  RowHit best;
  int bestRow = std::min(rowBelow, static_cast<int>(kThresholdRows.size()));
  // The positions from..to have their witnesses at multiples of 16 from from + 1 to to + 16.
  for (std::int64_t b = AlignDown(from + 1, 16); b <= to + 16; b += kBlock) {
    const bool inHand = b + kBlock <= bytes.End;
    if (inHand && !MayHoldThresholds<kBytes>(bytes.At(b))) continue;
    for (std::int64_t q = std::max(b, AlignDown(from + 16, 16)); q < b + kBlock && q <= to + 16; q += 16) {
      const std::uint8_t* word = bytes.At(q);
      int lane = 0;
      while (lane < 4 && word[lane] == 0) ++lane;
      if (lane == 4) continue;
      const RowSteps& steps = kRowSteps[word[lane]];
      if (steps.Count == 0) continue;
      bool single = true;
      for (int k = lane + 1; k < 4; ++k) single = single && word[k] == 0;
      if (!single) continue;
      for (int c = 0; c < steps.Count; ++c) {
        const RowStep step = steps.Steps[static_cast<std::size_t>(c)];
        if (step.Row >= bestRow) continue;
        const std::int64_t i = q + lane - 4 * step.Step - 4;
        if (i < from || i > to) continue;
        const std::uint8_t* at = bytes.At(i);
        const ThresholdBytes& pattern = kThresholdRowBytes[static_cast<std::size_t>(step.Row)];
        if (std::memcmp(at, pattern.data(), kThresholdBytes) == 0 &&
            std::memcmp(at + kWeaponSkillEntrySize, pattern.data(), kThresholdBytes) == 0) {
          bestRow = step.Row;
          best = {i, bestRow};
        }
      }
      if (bestRow == 0) return best;
    }
  }
  return best;
}

// The finders for the widest vectors the processor has, chosen once when the program starts: where
// an x86-64 processor has AVX2 (unless TOVARIN_NO_AVX2 is set; the tests run both), both filters
// compare 32 bytes at once; elsewhere 16 bytes. Not on Windows: there GCC keeps 32-byte vectors on
// a stack it does not align to 32 bytes.
struct Finders {
  std::int64_t (*SkillsMark)(const FileBytes&, std::int64_t, std::int64_t);
  RowHit (*Thresholds)(const FileBytes&, std::int64_t, std::int64_t, int);
};

std::int64_t FindSkillsMark16(const FileBytes& bytes, std::int64_t from, std::int64_t to) {
  return FindSkillsMark<16>(bytes, from, to);
}
RowHit FindThresholds16(const FileBytes& bytes, std::int64_t from, std::int64_t to, int rowBelow) {
  return FindThresholds<16>(bytes, from, to, rowBelow);
}

#if defined(__x86_64__) && !defined(_WIN32)
[[gnu::target("avx2")]] std::int64_t FindSkillsMark32(const FileBytes& bytes, std::int64_t from, std::int64_t to) {
  return FindSkillsMark<32>(bytes, from, to);
}
[[gnu::target("avx2")]] RowHit FindThresholds32(const FileBytes& bytes, std::int64_t from, std::int64_t to,
                                                int rowBelow) {
  return FindThresholds<32>(bytes, from, to, rowBelow);
}
#endif

Finders ChooseFinders() {
#if defined(__x86_64__) && !defined(_WIN32)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && std::getenv("TOVARIN_NO_AVX2") == nullptr) {
    return {FindSkillsMark32, FindThresholds32};
  }
#endif
  return {FindSkillsMark16, FindThresholds16};
}

const Finders kFinders = ChooseFinders();

}  // namespace

SkillsSearch::SkillsSearch() : WindowSearch({kSkillsSearchStart, kWindowMargin, 4, kSkillsMarkBehind}) {}

WindowSearch::Hit SkillsSearch::Test(const FileBytes& bytes, std::int64_t from, std::int64_t to, int) const {
  const std::int64_t p = kFinders.SkillsMark(bytes, from, to);
  return p >= 0 ? Hit{p, 0} : Hit{};
}

WeaponSkillsSearch::WeaponSkillsSearch() : WindowSearch({kWeaponSkillsSearchStart, 0, kWindowMargin + 1, 0}) {}

// The rank of a passing position is its row: the first window with one takes the lowest row, at
// that row's lowest position.
WindowSearch::Hit WeaponSkillsSearch::Test(const FileBytes& bytes, std::int64_t from, std::int64_t to,
                                           int rankBelow) const {
  const RowHit hit = kFinders.Thresholds(bytes, from, to, rankBelow);
  return hit.Position >= 0 ? Hit{hit.Position, hit.Row} : Hit{};
}

EquipmentSearch::EquipmentSearch(std::int32_t turnCounter)
    : WindowSearch({kEquipmentSearchStart, 0, kWindowMargin + 1, 0}), turnCounter_(turnCounter) {
  PutI32(stamp_.data(), turnCounter);
  key_ = DistinctiveByte(stamp_);
}

// Candidates are the places of the stamp's distinctive byte; each is compared in full.
WindowSearch::Hit EquipmentSearch::Test(const FileBytes& bytes, std::int64_t from, std::int64_t to, int) const {
  const std::uint8_t* p = bytes.At(from + key_);
  const std::uint8_t* const end = bytes.At(to + key_ + 1);
  while (p < end) {
    p = static_cast<const std::uint8_t*>(
        std::memchr(p, stamp_[static_cast<std::size_t>(key_)], static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    const std::uint8_t* at = p - key_;
    if (std::memcmp(at, stamp_.data(), 4) == 0 && std::memcmp(at + kItemRecordSize, stamp_.data(), 4) == 0 &&
        std::memcmp(at + 2 * kItemRecordSize, stamp_.data(), 4) == 0) {
      return {bytes.Base + (at - bytes.Data), 0};
    }
    ++p;
  }
  return {};
}

}  // namespace tovarin
