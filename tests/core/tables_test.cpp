// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <utility>

#include "savefile/le.h"
#include "tests/testing/savefile_builder.h"
#include "tests/testing/sparse_device.h"

namespace tovarin {
namespace {

using test::SavefileBuilder;
using test::SkillSpec;
using test::SparseDevice;

// The case "in the overlap, below 1280 of the second window" expects a pattern at kWindow1 + 100
// to be found, although the second window skips its first 1280 positions, so the first window's
// tested range must reach it.
constexpr std::int64_t kWindow1 = kSkillsSearchStart + kScanWindowStep;  // second Skills window

// The search also needs FF 00 twenty bytes before these four bytes; PutSkillsPattern writes both
// parts.
const std::vector<std::uint8_t> kSkillsPattern = {0xFF, 0x00, 0xA0, 0x01};

// Six thresholds of one row of kThresholdRows, written with PutI32 into 24 consecutive bytes; the
// tests use rows 0 to 7.
std::vector<std::uint8_t> RowBytes(int row) {
  std::vector<std::uint8_t> bytes(24);
  for (int k = 0; k < 6; ++k)
    PutI32(bytes.data() + 4 * k, kThresholdRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)]);
  return bytes;
}

// Puts the Skills search pattern so that X (the offset of FF 00 A0 01) is x.
void PutSkillsPattern(std::vector<std::uint8_t>& d, std::int64_t x) {
  // Bytes past the end of the file are dropped, so a pattern can be planted cut short. Example: in
  // 120000 bytes with x = 119997 only FF 00 A0 are written.
  for (std::size_t k = 0; k < 4; ++k) {
    if (static_cast<std::size_t>(x) + k < d.size()) d[static_cast<std::size_t>(x) + k] = kSkillsPattern[k];
  }
  // The mark at x - 20 is written without a bounds check, so callers keep x at least 20
  // (WindowEdges checks x > 20, the random test uses at least 40).
  d[static_cast<std::size_t>(x - 20)] = 0xFF;
  d[static_cast<std::size_t>(x - 19)] = 0x00;
}

// A pair of a row's thresholds at x and x + 72.
void PutRowPair(std::vector<std::uint8_t>& d, std::int64_t x, int row) {
  // No bounds check: both copies must fit, that is x + 96 must not exceed the size.
  const auto bytes = RowBytes(row);
  std::copy(bytes.begin(), bytes.end(), d.begin() + x);
  std::copy(bytes.begin(), bytes.end(), d.begin() + x + 72);
}

// The searches exactly as the savefile's layout defines them, one position and one row at a time.
std::int64_t ReferenceSkills(const std::vector<std::uint8_t>& d) {
  // Windows start at kSkillsSearchStart and every kScanWindowStep after it, each cut short by the
  // end of the file; a window with no bytes ends the search with -1. Positions run from 1280 to n
  // - 4, so all four bytes and the mark at i - 20 lie inside the window. The first window with a
  // match wins, and inside it the lowest position. Example: in 120000 bytes a pattern at 119996
  // sits at the last tested position of its window.
  for (std::int64_t start = kSkillsSearchStart;; start += kScanWindowStep) {
    const std::int64_t n = std::min<std::int64_t>(kScanWindowSize, static_cast<std::int64_t>(d.size()) - start);
    if (n <= 0) return -1;
    const std::uint8_t* w = d.data() + start;
    for (std::int64_t i = 1280; i <= n - 4; ++i) {
      if (w[i] == 0xFF && w[i + 1] == 0 && w[i + 2] == 0xA0 && w[i + 3] == 1 && w[i - 20] == 0xFF && w[i - 19] == 0) {
        return start + i;
      }
    }
  }
}

// Within each window the rows are tried in order 0 to 7, each over every position below n - 1280.
// A lower row anywhere in the window therefore beats a higher row at a lower position, while an
// earlier window beats any row in a later one. The last 1280 bytes of a window are never tested by
// that window. At the end of the file they are never tested at all.
std::int64_t ReferenceWeaponSkills(const std::vector<std::uint8_t>& d) {
  for (std::int64_t start = kWeaponSkillsSearchStart;; start += kScanWindowStep) {
    const std::int64_t n = std::min<std::int64_t>(kScanWindowSize, static_cast<std::int64_t>(d.size()) - start);
    if (n <= 0) return -1;
    const std::uint8_t* w = d.data() + start;
    for (int row = 0; row < 8; ++row) {
      const auto bytes = RowBytes(row);
      for (std::int64_t i = 0; i < n - 1280; ++i) {
        if (std::memcmp(w + i, bytes.data(), 24) == 0 && std::memcmp(w + i + 72, bytes.data(), 24) == 0)
          return start + i;
      }
    }
  }
}

// Wraps the bytes in a MemoryDevice so the core search reads them through the device interface.
std::int64_t FindSkills(const std::vector<std::uint8_t>& d) {
  MemoryDevice file(d);
  return FindSkillsPattern(file);
}

std::int64_t FindWeaponSkills(const std::vector<std::uint8_t>& d) {
  MemoryDevice file(d);
  return FindWeaponSkillsPattern(file);
}

TEST(SkillsSearch, WindowEdges) {
  struct Case {
    const char* what;
    std::size_t size;
    std::int64_t x;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"smallest offset", 200000, kSkillsSearchStart + 1280, kSkillsSearchStart + 1280},
      {"inside the first 1280 bytes of the first window", 200000, kSkillsSearchStart + 1279, -1},
      {"straddling the end of the first window", 200000, kSkillsSearchStart + kScanWindowSize - 2,
       kSkillsSearchStart + kScanWindowSize - 2},
      {"last position of the first window", 200000, kSkillsSearchStart + kScanWindowSize - 4,
       kSkillsSearchStart + kScanWindowSize - 4},
      {"in the overlap, below 1280 of the second window", 200000, kWindow1 + 100, kWindow1 + 100},
      {"ending at the last byte of the file", 120000, 120000 - 4, 120000 - 4},
      {"cut short by the end of the file", 120000, 120000 - 3, -1},
      {"file no longer than the search start", 45056, 40000, -1},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> d(c.size, 0);
    // A pattern is planted only when it starts no more than one byte too late to fit (the
    // cut-short case) and its mark lands inside the file; otherwise the file stays all zeros.
    // Example: x = 119997 in 120000 bytes gives 120001 <= 120001, so three bytes are planted.
    if (c.x + 4 <= static_cast<std::int64_t>(c.size) + 1 && c.x > 20) PutSkillsPattern(d, c.x);
    EXPECT_EQ(FindSkills(d), c.expected) << c.what;
    // The hand-written reference is held to the same expectations, so the random test below
    // compares the core with a definition that the edge cases pin down.
    EXPECT_EQ(ReferenceSkills(d), c.expected) << c.what;
  }
}

TEST(SkillsSearch, NeedsBothMarksAndTakesTheLowerPosition) {
  std::vector<std::uint8_t> d(200000, 0);
  PutSkillsPattern(d, 60000);
  PutSkillsPattern(d, 50000);
  EXPECT_EQ(FindSkills(d), 50000);

  // With the mark at 49980 cleared, only the pattern at 60000 is complete.
  d[50000 - 20] = 0x00;  // the FF 00 of slot 39 is missing
  EXPECT_EQ(FindSkills(d), 60000);
}

// The same state is used for both files. The failed locate must reset SkillsOffset from 50000 back
// to -1 and add exactly one message.
TEST(SkillsSearch, LocatorSetsTheOffsetOrWarns) {
  SavefileState state;
  MessageRecorder messages;
  MemoryDevice found(SavefileBuilder().Skills(50000, {{1, 5}}).Build());
  EXPECT_TRUE(LocateSkillsTable(found, state, messages));
  EXPECT_EQ(state.SkillsOffset(), 50000);
  EXPECT_TRUE(messages.Messages.empty());

  MemoryDevice missing(SavefileBuilder().Build());
  EXPECT_FALSE(LocateSkillsTable(missing, state, messages));
  EXPECT_EQ(state.SkillsOffset(), -1);
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0].Text, texts::SkillsNotFound().Text);
}

TEST(WeaponSkillsSearch, EarlierRowWinsOverLowerPosition) {
  std::vector<std::uint8_t> d(200000, 0);
  PutRowPair(d, kWeaponSkillsSearchStart + 100, 3);
  PutRowPair(d, kWeaponSkillsSearchStart + 5000, 1);
  // Row 1 is tried before row 3, so its pair at +5000 wins over row 3's pair at +100.
  EXPECT_EQ(FindWeaponSkills(d), kWeaponSkillsSearchStart + 5000);
  // A hit in an earlier window beats a better row in a later one.
  PutRowPair(d, kWeaponSkillsSearchStart + 70000, 0);
  EXPECT_EQ(FindWeaponSkills(d), kWeaponSkillsSearchStart + 5000);
  // Within one row the lower position wins.
  PutRowPair(d, kWeaponSkillsSearchStart + 3000, 1);
  EXPECT_EQ(FindWeaponSkills(d), kWeaponSkillsSearchStart + 3000);
}

TEST(WeaponSkillsSearch, WindowEdges) {
  // Plants row 2's pair. The cases step around n - 1281, the last position each window tests.
  // Example: in 200000 bytes a pair at 198719 is found, one byte later it is not.
  const std::int64_t f = kWeaponSkillsSearchStart;
  struct Case {
    const char* what;
    std::size_t size;
    std::int64_t x;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"first position", 300000, f, f},
      {"last tested position of the first window", 300000, f + kScanWindowSize - 1281, f + kScanWindowSize - 1281},
      {"in the last 1280 bytes of the first window: found by the second", 300000, f + kScanWindowSize - 1280,
       f + kScanWindowSize - 1280},
      {"last tested position of the file", 200000, 200000 - 1281, 200000 - 1281},
      {"in the last 1280 bytes of the file", 200000, 200000 - 1280, -1},
      {"file no longer than the search start", 94208, 90000, -1},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> d(c.size, 0);
    // Planted only when both copies, up to x + 96, fit in the file.
    if (c.x + 96 <= static_cast<std::int64_t>(c.size)) PutRowPair(d, c.x, 2);
    EXPECT_EQ(FindWeaponSkills(d), c.expected) << c.what;
    EXPECT_EQ(ReferenceWeaponSkills(d), c.expected) << c.what;
  }
}

TEST(WeaponSkillsSearch, SingleCopyOrDamagedPairIsNotAMatch) {
  std::vector<std::uint8_t> d(200000, 0);
  const auto row = RowBytes(0);
  // A lone copy of row 0 at 100000 stays in the file for the whole test; only the pair at 120000
  // can match.
  std::copy(row.begin(), row.end(), d.begin() + 100000);
  EXPECT_EQ(FindWeaponSkills(d), -1);
  PutRowPair(d, 120000, 0);
  // Damaging any byte of either copy spoils the pair; restoring it brings the match back.
  d[120000 + 72 + 23] = 1;  // last byte of the second copy
  EXPECT_EQ(FindWeaponSkills(d), -1);
  d[120000 + 72 + 23] = 0;
  EXPECT_EQ(FindWeaponSkills(d), 120000);
}

// Files full of near misses: both searches must agree with their definitions everywhere.
TEST(Searches, AgreeWithTheirDefinitionsOnRandomFiles) {
  // A fixed seed makes each run test the same 40 files.
  std::mt19937 rng(20240611);
  int skillsFound = 0, weaponSkillsFound = 0;
  for (int round = 0; round < 40; ++round) {
    const std::size_t size = 94208 + rng() % 200000;
    std::vector<std::uint8_t> d(size, 0);
    // Background: zeros, small numbers, or noise.
    const int style = round % 3;
    for (std::size_t k = 0; k < size; ++k) {
      if (style == 1 && k % 4 == 0) d[k] = static_cast<std::uint8_t>(rng() % 40);
      if (style == 2) d[k] = static_cast<std::uint8_t>(rng());
    }
    const int plants = 1 + static_cast<int>(rng() % 6);
    for (int p = 0; p < plants; ++p) {
      // x runs from 20 to size - 101, so a row pair (96 bytes) and the Skills bytes fit without
      // leaving the file.
      const std::int64_t x = 20 + static_cast<std::int64_t>(rng() % (size - 120));
      switch (rng() % 4) {
        case 0: PutRowPair(d, x, static_cast<int>(rng() % 8)); break;
        case 1: {  // a damaged pair
          PutRowPair(d, x, static_cast<int>(rng() % 8));
          // The flipped bit may fall in the 48 bytes between the two copies; such a pair still
          // matches. The reference decides either way.
          d[static_cast<std::size_t>(x + static_cast<std::int64_t>(rng() % 96))] ^= 0x40;
          break;
        }
        // max with 40 keeps the mark at x - 20 at offset 20 or more.
        case 2: PutSkillsPattern(d, std::max<std::int64_t>(x, 40)); break;
        default: {  // the Skills bytes without the mark 20 bytes before
          const std::int64_t at = std::max<std::int64_t>(x, 40);
          std::copy(kSkillsPattern.begin(), kSkillsPattern.end(), d.begin() + at);
        }
      }
    }
    const std::int64_t skills = ReferenceSkills(d);
    const std::int64_t weaponSkills = ReferenceWeaponSkills(d);
    EXPECT_EQ(FindSkills(d), skills) << "round " << round;
    EXPECT_EQ(FindWeaponSkills(d), weaponSkills) << "round " << round;
    skillsFound += skills >= 0;
    weaponSkillsFound += weaponSkills >= 0;
  }
  // The rounds must exercise matches as well as misses.
  EXPECT_GE(skillsFound, 5);
  EXPECT_GE(weaponSkillsFound, 5);
  EXPECT_LE(skillsFound, 35);
  EXPECT_LE(weaponSkillsFound, 35);
}

TEST(Searches, NeverReportOrScanBeyondTheLargestOffset) {
  // A file of 3 GiB whose only pattern lies beyond 2147483647.
  SparseDevice file(std::int64_t{3} << 30);
  // Byte 0 is the FF 00 mark and bytes 20 to 23 are FF 00 A0 01. Placed 20 bytes early, X becomes
  // 2200000000, beyond kLargestOffset.
  std::vector<std::uint8_t> skills(24, 0);
  skills[0] = 0xFF;
  skills[20] = 0xFF;
  skills[22] = 0xA0;
  skills[23] = 0x01;
  file.Place(std::int64_t{2200000000} - 20, skills);
  EXPECT_EQ(FindSkillsPattern(file), -1);
  // No window starts beyond the bound, and the reading stops close to it, not at the end of the file.
  EXPECT_LE(file.Reads(), static_cast<int>((kLargestOffset - kSkillsSearchStart) / kScanWindowStep) + 1);
  // The reading stops within 1 MiB of the bound, not at the end of the 3 GiB file.
  EXPECT_LT(file.ReadUpTo(), kLargestOffset + (std::int64_t{1} << 20));

  SparseDevice near(std::int64_t{3} << 30);
  // X = 2100000000 is below the bound and must be found.
  near.Place(std::int64_t{2100000000} - 20, skills);
  EXPECT_EQ(FindSkillsPattern(near), 2100000000);
}

// Reading fails after a number of windows.
class FailingReads : public MemoryDevice {
 public:
  using MemoryDevice::MemoryDevice;
  std::int64_t Read(void* buffer, std::int64_t n) override {
    // The count is checked before it is decremented, so with readsLeft_ = 1 the first read
    // succeeds and every later one returns -1.
    if (readsLeft_-- <= 0) return -1;
    return MemoryDevice::Read(buffer, n);
  }
  int readsLeft_ = 1;
};

TEST(Searches, ReadErrorEndsTheSearchWithoutMatch) {
  std::vector<std::uint8_t> d(300000, 0);
  PutSkillsPattern(d, 200000);
  FailingReads file(d);
  // One successful read does not reach the pattern at 200000. The search must then give -1 rather
  // than skip the failed read and go on; ten reads are enough to find it.
  EXPECT_EQ(FindSkillsPattern(file), -1);
  FailingReads enough(d);
  enough.readsLeft_ = 10;
  EXPECT_EQ(FindSkillsPattern(enough), 200000);
}

TEST(SpellsLocation, FollowsTheSkillsTable) {
  SavefileState state;
  MessageRecorder messages;
  // The Spells table is placed 756 bytes before the Skills table: 45518 - 756 = 44762.
  state.SkillsOffset() = 45518;
  EXPECT_TRUE(LocateSpellsTable(state, messages));
  EXPECT_EQ(state.SpellsOffset(), 44762);
  state.SkillsOffset() = -1;
  EXPECT_FALSE(LocateSpellsTable(state, messages));
  EXPECT_EQ(state.SpellsOffset(), -1);
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0].Text, texts::SpellsNotFound().Text);
}

TEST(TableIo, ReadsExactlyOrReleases) {
  std::vector<std::uint8_t> d(1000);
  for (std::size_t k = 0; k < d.size(); ++k) d[k] = static_cast<std::uint8_t>(k);
  MemoryDevice file(d);
  std::vector<std::uint8_t> buffer;
  // 840 bytes at 100 end at 940, inside the 1000-byte file. At 200 they would need bytes up to
  // 1040, so the read fails and the buffer is emptied.
  ASSERT_TRUE(ReadTable(file, 100, 840, buffer));
  EXPECT_EQ(buffer, std::vector<std::uint8_t>(d.begin() + 100, d.begin() + 940));
  EXPECT_FALSE(ReadTable(file, 200, 840, buffer));
  EXPECT_TRUE(buffer.empty());

  std::vector<std::uint8_t> out(20, 0xEE);
  // Twenty bytes at 980 end exactly at the end of the file. At 990 only ten fit, so the write
  // reports failure and the file does not grow.
  EXPECT_TRUE(WriteTable(file, 980, out));
  EXPECT_FALSE(WriteTable(file, 990, out));  // only 10 bytes fit; the file keeps its size
  EXPECT_EQ(file.Bytes().size(), 1000u);
  EXPECT_EQ(file.Bytes()[999], 0xEE);
  // Byte 979 lies just before either write and keeps its value 979 % 256.
  EXPECT_EQ(file.Bytes()[979], 979 % 256);
}

// Logs every write (offset, length); a seek to a chosen offset misses.
class LoggingDevice : public MemoryDevice {
 public:
  using MemoryDevice::MemoryDevice;
  // position_ is set on every seek, even a missed one. A missed seek returns offset - 1 and leaves
  // the underlying device where it was, so the caller sees that it landed elsewhere.
  std::int64_t Seek(std::int64_t offset) override {
    position_ = offset;
    return offset == MissAt ? offset - 1 : MemoryDevice::Seek(offset);
  }
  // Writes do not advance position_, so each logged offset is the one its preceding seek asked
  // for.
  std::int64_t Write(const void* buffer, std::int64_t n) override {
    Writes.push_back({position_, n});
    return MemoryDevice::Write(buffer, n);
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> Writes;
  std::int64_t MissAt = -1;

 private:
  std::int64_t position_ = 0;
};

TEST(TableIo, WritesOnlyTheRunsThatChanged) {
  using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;
  struct Case {
    const char* what;
    std::vector<std::size_t> changed;  // places in the 40-byte table
    std::size_t asReadSize;
    Runs writes;  // file offset, length
    std::int64_t missAt = -1;
  };
  std::vector<std::size_t> every(40);
  std::iota(every.begin(), every.end(), std::size_t{0});
  const Case cases[] = {
      {"nothing changed", {}, 40, {}},
      {"one byte", {7}, 40, {{107, 1}}},
      {"first and last bytes", {0, 39}, 40, {{100, 1}, {139, 1}}},
      {"two runs", {3, 4, 5, 9, 10}, 40, {{103, 3}, {109, 2}}},
      {"everything", every, 40, {{100, 40}}},
      {"no copy: the whole table", {5}, 0, {{100, 40}}},
      {"a missed seek skips its run only", {3, 9}, 40, {{109, 1}}, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> file(200);
    for (std::size_t k = 0; k < file.size(); ++k) file[k] = static_cast<std::uint8_t>(k);
    std::vector<std::uint8_t> asRead(file.begin() + 100, file.begin() + 140);
    std::vector<std::uint8_t> table = asRead;
    // XOR with 0x5A always changes a byte, so each listed place differs from the copy as read.
    for (const std::size_t k : c.changed) table[k] ^= 0x5A;
    // An empty copy leaves nothing to compare, so the whole table is written.
    asRead.resize(c.asReadSize);
    LoggingDevice device(file);
    device.MissAt = c.missAt;
    // Success is reported only when no seek missed. In the missed case the run at 103 is skipped,
    // the run at 109 is still written, and the result is false.
    EXPECT_EQ(WriteChangedBytes(device, 100, table, asRead), c.missAt < 0);
    EXPECT_EQ(device.Writes, c.writes);
    // The table's bytes land where they were written; every other byte stays.
    std::vector<std::uint8_t> expected = file;
    // Only the logged runs take the table's bytes. A skipped run keeps the file's old bytes.
    for (const auto& [at, length] : c.writes) {
      std::copy_n(table.begin() + (at - 100), length, expected.begin() + at);
    }
    EXPECT_EQ(device.Bytes(), expected);
  }
  LoggingDevice device(std::vector<std::uint8_t>(200));
  const std::vector<std::uint8_t> one = {1};
  // A negative offset writes nothing and fails.
  EXPECT_FALSE(WriteChangedBytes(device, -1, one, std::vector<std::uint8_t>{0}));
  EXPECT_TRUE(device.Writes.empty());
}

TEST(TableEntries, FieldsSitWhereTheGameKeepsThem) {
  std::vector<std::uint8_t> weapon(kWeaponSkillsTableSize, 0);
  // Weapon Skills entries are 72 bytes. Entry 2 starts at 144, with its level at +0 and its
  // progress at +4. Thresholds start at +8, so threshold 15 is at 144 + 8 + 60 = 212.
  WeaponSkill(weapon, 2).SetWeaponSkillLevel(7);
  WeaponSkill(weapon, 2).SetProgress(-2);
  PutI32(weapon.data() + 2 * 72 + 8 + 4 * 15, 999);
  EXPECT_EQ(GetI32(weapon.data() + 144), 7);
  EXPECT_EQ(GetI32(weapon.data() + 148), -2);
  EXPECT_EQ(WeaponSkill(weapon, 2).Threshold(15), 999);

  std::vector<std::uint8_t> spells(kSpellsTableSize, 0);
  // Spell entries are 16 bytes: knowledge is an int32 at +8 and effectivity an int16 at +12, so 46
  // * 16 + 8 = 744.
  Spell(spells, 46).SetKnowledge(32767);
  Spell(spells, 46).SetEffectivity(-3);
  EXPECT_EQ(GetI32(spells.data() + 46 * 16 + 8), 32767);
  EXPECT_EQ(GetI16(spells.data() + 46 * 16 + 12), -3);
  EXPECT_EQ(Spell(spells, 46).Effectivity(), -3);

  std::vector<std::uint8_t> skills(kSkillsTableSize, 0x11);
  // Slot 40 covers bytes 800 to 819 of 20-byte entries. Clear writes the empty entry there and
  // leaves bytes 799 and 820 alone.
  SkillSlot(skills, 40).Clear();
  const auto empty = EmptySkillEntry();
  EXPECT_TRUE(std::equal(empty.begin(), empty.end(), skills.begin() + 800));
  EXPECT_EQ(skills[799], 0x11);
  EXPECT_EQ(skills[820], 0x11);
  // An empty entry starts with 0x2A, which is 42, and ends with FF FF FF 00.
  const std::vector<std::uint8_t> expected = {0x2A, 0, 0, 0, 0, 0, 0,    0,    0,    0,
                                              0,    0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x00};
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), empty.begin()));
}

// Skills tables in memory.
std::vector<std::uint8_t> CompactTable(const std::vector<SkillSpec>& skills) {
  // SavefileBuilder writes the skills as a stored list at offset 100 of a 2000-byte file. The
  // table's bytes are cut out of it.
  auto d = SavefileBuilder(2000).Skills(100, skills).Build();
  return std::vector<std::uint8_t>(d.begin() + 100, d.begin() + 100 + kSkillsTableSize);
}

// Entries whose byte 4 is nonzero count as present. Sorting them lets a comparison ignore which
// slot each entry is in.
std::vector<std::vector<std::uint8_t>> PresentEntries(const std::vector<std::uint8_t>& table) {
  std::vector<std::vector<std::uint8_t>> entries;
  for (int s = 0; s < kSkillSlots; ++s) {
    const auto* e = table.data() + s * kSkillEntrySize;
    if (e[4] != 0) entries.emplace_back(e, e + kSkillEntrySize);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

std::vector<std::uint8_t> Slot(const std::vector<std::uint8_t>& table, int s) {
  return std::vector<std::uint8_t>(table.begin() + s * kSkillEntrySize, table.begin() + (s + 1) * kSkillEntrySize);
}

TEST(SkillsArrangement, ExpandsAndCompactsTheStoredList) {
  const auto compact = CompactTable({{3, 10}, {7, 20}, {12, 30}});
  auto table = compact;
  // Each entry moves to the slot given by its byte 0. Slots 0 to 2, vacated, become empty entries;
  // the rest stay as they were.
  ExpandSkills(table);
  const auto empty = EmptySkillEntry();
  const std::vector<std::uint8_t> emptyBytes(empty.begin(), empty.end());
  for (int s = 0; s <= 41; ++s) {
    if (s == 3 || s == 7 || s == 12) {
      EXPECT_EQ(table[static_cast<std::size_t>(s * 20)], s);
      EXPECT_EQ(table[static_cast<std::size_t>(s * 20 + 4)], 1);
    } else if (s <= 2) {
      EXPECT_EQ(Slot(table, s), emptyBytes) << s;
    } else {
      EXPECT_EQ(Slot(table, s), Slot(compact, s)) << s;  // untouched, slot 41 included
    }
  }
  // The second stored entry, number 7, now sits in slot 7.
  EXPECT_EQ(Slot(table, 7), Slot(compact, 1));

  // Expanding an expanded table changes nothing. Compacting restores the stored list, and
  // compacting again changes nothing.
  auto again = table;
  ExpandSkills(again);
  EXPECT_EQ(again, table);

  CompactSkills(table);
  EXPECT_EQ(table, compact);
  CompactSkills(table);
  EXPECT_EQ(table, compact);
}

TEST(SkillsArrangement, MalformedListsLoseNothing) {
  struct Case {
    const char* what;
    std::vector<SkillSpec> stored;
    // An entry whose number is out of range, repeated, or whose target slot stays occupied remains
    // in its own slot.
    std::vector<int> slotOfEntry;  // where each stored entry ends up after expansion
  };
  const Case cases[] = {
      {"descending", {{7, 1}, {3, 2}}, {7, 3}},
      {"duplicate number", {{3, 1}, {3, 2}}, {0, 3}},
      {"number above 40", {{5, 1}, {50, 2}}, {5, 1}},
      {"number 41 would be the marker slot", {{41, 1}}, {0}},
      {"number 42, as in an empty entry", {{2, 1}, {42, 2}}, {2, 1}},
      {"target held by an entry that moves later", {{5, 1}, {0, 2}}, {5, 0}},
      // Every target is held by an entry that cannot leave first: nothing moves.
      {"full table in reverse", {}, {}},
  };
  // Case is taken by value so that the full-table case can fill in its 41 entries here.
  for (Case c : cases) {
    if (c.stored.empty()) {
      for (int k = 40; k >= 0; --k) {
        // Entry j holds number 40 - j and a nonzero second field. Each target slot is held by an
        // entry that cannot leave first, so every entry stays at slot j.
        c.stored.push_back({k, k + 1});
        c.slotOfEntry.push_back(40 - k);
      }
    }
    const auto original = CompactTable(c.stored);
    auto table = original;
    ExpandSkills(table);
    EXPECT_EQ(PresentEntries(table), PresentEntries(original)) << c.what;
    // Slot 41 must come through expansion unchanged, whatever the stored list holds.
    EXPECT_EQ(Slot(table, 41), Slot(original, 41)) << c.what;
    for (std::size_t k = 0; k < c.stored.size(); ++k) {
      EXPECT_EQ(Slot(table, c.slotOfEntry[k]), Slot(original, static_cast<int>(k))) << c.what << " entry " << k;
    }
    auto compacted = table;
    CompactSkills(compacted);
    EXPECT_EQ(PresentEntries(compacted), PresentEntries(original)) << c.what;
    EXPECT_EQ(Slot(compacted, 41), Slot(original, 41)) << c.what;
  }
}

TEST(SkillsArrangement, RandomTablesKeepEveryEntry) {
  std::mt19937 rng(7);
  for (int round = 0; round < 500; ++round) {
    std::vector<std::uint8_t> table(kSkillsTableSize);
    for (auto& b : table) b = static_cast<std::uint8_t>(rng());
    for (int s = 0; s < kSkillSlots; ++s) {
      std::uint8_t* e = table.data() + s * 20;
      // Numbers up to 47 include some beyond every slot. Byte 4 is zero about a third of the time,
      // and otherwise odd and so never zero.
      e[0] = static_cast<std::uint8_t>(rng() % 48);
      e[4] = rng() % 3 == 0 ? 0 : static_cast<std::uint8_t>(rng() | 1);
    }
    const auto original = table;
    ExpandSkills(table);
    // Expanding and compacting random tables must keep the same present entries and leave slot 41
    // as it was.
    EXPECT_EQ(PresentEntries(table), PresentEntries(original)) << round;
    EXPECT_EQ(Slot(table, 41), Slot(original, 41)) << round;
    CompactSkills(table);
    EXPECT_EQ(PresentEntries(table), PresentEntries(original)) << round;
    EXPECT_EQ(Slot(table, 41), Slot(original, 41)) << round;
  }
}

}  // namespace
}  // namespace tovarin
