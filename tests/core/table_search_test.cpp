// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The table searches share one front-to-back read of the file and test each position once; the
// reference searches of the test kit read the file window by window, each on its own, and test
// every position of every window. On every file both find the same: the Skills and Weapon Skills
// searches on their own and in the read a load shares, the Equipment search with and without the
// bound the Skills table sets, shared, resumed beyond the part it shares, or on its own.
//
// TOVARIN_SEARCH_ROUNDS sets how many random files are compared (scripts/test.sh --full runs
// thousands, and a sparse file of more than 2 GiB on disk).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "savefile/equipment.h"
#include "savefile/file_device.h"
#include "savefile/le.h"
#include "savefile/lifecycle.h"
#include "savefile/load_searches.h"
#include "savefile/tables.h"
#include "tests/testing/reference_searches.h"
#include "tests/testing/round_trip.h"
#include "tests/testing/seed_savefiles.h"
#include "tests/testing/sparse_device.h"
#include "tests/testing/temp_file.h"

namespace tovarin {

void PrintTo(const ScanMatch& m, std::ostream* out) { *out << "window " << m.WindowStart << " + " << m.Position; }

namespace {

using test::SparseDevice;

constexpr std::int64_t kMiB = std::int64_t{1} << 20;
constexpr std::int64_t kTurnsAt = 14820;  // where a savefile keeps its turn counter

std::vector<std::uint8_t> Int32Bytes(std::int32_t value) {
  std::vector<std::uint8_t> bytes(4);
  PutI32(bytes.data(), value);
  return bytes;
}

std::vector<std::uint8_t> RowBytes(int row) {
  std::vector<std::uint8_t> bytes(24);
  for (int k = 0; k < 6; ++k)
    PutI32(bytes.data() + 4 * k, kThresholdRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)]);
  return bytes;
}

// The bytes of the three patterns, to be put into a file: the Skills mark passes at x, a Weapon
// Skills pair at x, three item stamps with x the first one.
struct Planted {
  std::int64_t At;
  std::vector<std::uint8_t> Bytes;
};
std::vector<Planted> SkillsMark(std::int64_t x) { return {{x - 20, {0xFF, 0x00}}, {x, {0xFF, 0x00, 0xA0, 0x01}}}; }
std::vector<Planted> RowPair(std::int64_t x, int row) { return {{x, RowBytes(row)}, {x + 72, RowBytes(row)}}; }
std::vector<Planted> ItemStamps(std::int64_t x, std::int32_t turns, int count = 3) {
  std::vector<Planted> stamps;
  for (int k = 0; k < count; ++k) stamps.push_back({x + 152 * k, Int32Bytes(turns)});
  return stamps;
}

void Put(std::vector<std::uint8_t>& d, const std::vector<Planted>& pieces) {
  for (const Planted& p : pieces) {
    for (std::size_t k = 0; k < p.Bytes.size(); ++k) {
      const std::int64_t at = p.At + static_cast<std::int64_t>(k);
      if (at >= 0 && at < static_cast<std::int64_t>(d.size())) d[static_cast<std::size_t>(at)] = p.Bytes[k];
    }
  }
}

// Everything the core's searches find in a file, every way they run, against the reference.
void ExpectSameAsReference(FileDevice& file) {
  const std::int64_t skills = reference::FindSkillsPattern(file);
  EXPECT_EQ(FindSkillsPattern(file), skills) << "Skills";
  EXPECT_EQ(FindWeaponSkillsPattern(file), reference::FindWeaponSkillsPattern(file)) << "Weapon Skills";

  const std::optional<std::int32_t> turns = PeekTurnCounter(file);
  if (turns) {
    // Unbounded, and bounded by the Skills table as a load bounds it.
    for (const std::int64_t limit : {kLargestOffset, skills - kSkillsPatternSlot - 1}) {
      EquipmentSearch items(*turns);
      items.LimitWindows(limit);
      ScanTogether(file, {&items});
      EXPECT_EQ(items.Match(), reference::FindItemStamps(file, *turns, limit)) << "items, windows up to " << limit;
    }
  }

  // As a load runs them: one shared read, then the Equipment search bounded and resumed.
  LoadSearches searches(file);
  SavefileState state;
  MessageRecorder messages;
  LocateSkillsTable(searches.Skills, state, messages);
  LocateWeaponSkillsTable(searches.WeaponSkills, state, messages);
  if (state.SkillsOffset() >= 0) LocateEquipmentTable(file, state, messages, searches.BegunEquipment());
  const reference::TableOffsets found{state.SkillsOffset(), state.WeaponSkillsOffset(), state.EquipmentOffset()};
  const reference::TableOffsets expected = reference::LoadOffsets(file);
  EXPECT_EQ(found.Skills, expected.Skills) << "load: Skills";
  EXPECT_EQ(found.WeaponSkills, expected.WeaponSkills) << "load: Weapon Skills";
  EXPECT_EQ(found.Equipment, expected.Equipment) << "load: Equipment";
}

void ExpectSameAsReference(const std::vector<std::uint8_t>& bytes) {
  MemoryDevice file(bytes);
  ExpectSameAsReference(file);
}

// Where the searches' windows begin and end, where their tested ranges end, and where the shared
// read's pieces may end: the places a pattern straddles to catch a search that loses it there.
std::vector<std::int64_t> Edges(std::int64_t size) {
  std::vector<std::int64_t> edges = {0, size, kMiB};
  for (const std::int64_t start : {kEquipmentSearchStart, kSkillsSearchStart, kWeaponSkillsSearchStart}) {
    for (std::int64_t w = start; w < size; w += kScanWindowStep) {
      for (const std::int64_t at : {0, 1280, 4096, kScanWindowSize - 1281, kScanWindowSize - 4, kScanWindowSize}) {
        edges.push_back(w + at);
      }
    }
    for (std::int64_t piece = start - start % 64; piece < size; piece += 64 << 10) edges.push_back(piece);
  }
  return edges;
}

// Random files: a background (zeros, noise, small numbers, or the thresholds' own bytes
// everywhere), a turn counter, and patterns, whole and damaged, most of them across an edge.
class RandomFiles {
 public:
  explicit RandomFiles(std::uint32_t seed) : rng_(seed) {}

  std::vector<std::uint8_t> Next() {
    const std::int64_t size = Size();
    std::vector<std::uint8_t> d(static_cast<std::size_t>(size), 0);
    const int style = Below(4);
    for (std::size_t k = 0; k < d.size(); ++k) {
      if (style == 1) d[k] = static_cast<std::uint8_t>(rng_());
      if (style == 2 && k % 4 == 0) d[k] = static_cast<std::uint8_t>(Below(40));
      if (style == 3 && k % 4 == 0) d[k] = static_cast<std::uint8_t>(kThresholdRows[Below(8)][1 + Below(5)]);
    }
    const std::int32_t turns = Turns();
    Put(d, {{kTurnsAt, Int32Bytes(turns)}});
    const std::vector<std::int64_t> edges = Edges(size);
    const int plants = Below(6);
    for (int p = 0; p < plants; ++p) {
      const std::int64_t x = Below(3) == 0 ? Below(size + 1) : edges[Below(edges.size())] + Below(641) - 320;
      switch (Below(7)) {
        case 0: Put(d, SkillsMark(x)); break;
        case 1: Put(d, {{x, {0xFF, 0x00, 0xA0, 0x01}}}); break;  // without the mark of slot 39
        case 2: Put(d, RowPair(x, static_cast<int>(Below(8)))); break;
        case 3: {  // a damaged pair
          Put(d, RowPair(x, static_cast<int>(Below(8))));
          Put(d, {{x + Below(96), {static_cast<std::uint8_t>(rng_())}}});
          break;
        }
        case 4: Put(d, {{x, RowBytes(static_cast<int>(Below(8)))}}); break;  // a single copy
        case 5: Put(d, ItemStamps(x, turns)); break;
        default: Put(d, ItemStamps(x, turns, 2)); break;  // two items only
      }
    }
    return d;
  }

 private:
  std::int64_t Below(std::int64_t n) {
    return n <= 0 ? 0 : static_cast<std::int64_t>(rng_() % static_cast<std::uint64_t>(n));
  }
  std::int64_t Size() {
    switch (Below(10)) {
      case 0: return Below(100);                               // tiny
      case 1: return kSkillsSearchStart + Below(2000) - 1000;  // around the first window
      case 2: return 13 * kMiB / 10 + Below(200000);           // beyond the part the items share
      default: return kEquipmentSearchStart + Below(400000);
    }
  }
  std::int32_t Turns() {
    switch (Below(5)) {
      case 0: return static_cast<std::int32_t>(Below(5));  // too few turns, or just enough
      case 1: return 0x00FF00FF;                           // bytes the background holds too
      case 2: return static_cast<std::int32_t>(Below(256));
      default: return static_cast<std::int32_t>(rng_() & 0x7FFFFFFF);
    }
  }
  std::mt19937_64 rng_;
};

int Rounds() {
  const char* rounds = std::getenv("TOVARIN_SEARCH_ROUNDS");
  return rounds != nullptr ? std::max(1, std::atoi(rounds)) : 150;
}

TEST(TableSearch, FindsWhatTheReferenceFindsOnRandomFiles) {
  RandomFiles files(20250612);
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("random file " + std::to_string(round));
    ExpectSameAsReference(files.Next());
    if (HasFailure()) break;  // one file is enough to look at
  }
}

// Files shaped around the edges that matter, named.
TEST(TableSearch, FindsWhatTheReferenceFindsAtTheEdges) {
  struct Case {
    const char* what;
    std::int64_t size;
    std::vector<Planted> planted;
  };
  const std::int64_t piece = kEquipmentSearchStart + (64 << 10);  // where the shared read's first piece ends
  const std::int32_t turns = 5000;
  std::vector<Case> cases = {
      {"empty", 0, {}},
      {"one byte", 1, {}},
      {"three bytes", 3, {}},
      {"only the turn counter", kTurnsAt + 4, {{kTurnsAt, Int32Bytes(turns)}}},
      {"file ends where the Skills search starts", kSkillsSearchStart, SkillsMark(kSkillsSearchStart - 100)},
      {"Skills mark in the last bytes a window holds", kSkillsSearchStart + 3000,
       SkillsMark(kSkillsSearchStart + 3000 - 4)},
      {"Skills mark cut by the end of the file", kSkillsSearchStart + 3000, SkillsMark(kSkillsSearchStart + 3000 - 3)},
      {"Weapon Skills pair at the last position of a short file", kWeaponSkillsSearchStart + 2000,
       RowPair(kWeaponSkillsSearchStart + 2000 - 1281, 5)},
      {"Weapon Skills pair one byte too late", kWeaponSkillsSearchStart + 2000,
       RowPair(kWeaponSkillsSearchStart + 2000 - 1280, 5)},
  };
  // Across the end of the shared read's first piece, one byte at a time.
  for (std::int64_t at = piece - 100; at <= piece + 4; at += 13) {
    std::vector<Planted> planted = {{kTurnsAt, Int32Bytes(turns)}};
    for (const auto& p : ItemStamps(at - 152, turns)) planted.push_back(p);
    for (const auto& p : SkillsMark(at + 150000)) planted.push_back(p);
    for (const auto& p : RowPair(at - 48, 4)) planted.push_back(p);
    for (const auto& p : RowPair(at - 60000, 6)) planted.push_back(p);  // a worse row, earlier in the same window
    cases.push_back({"across the first piece's end", 300000, planted});
  }
  // Across the end of the first MiB, which the Equipment search shares, and beyond it.
  for (const std::int64_t at : {kMiB - 1282, kMiB - 300, kMiB - 4, kMiB + 1, kMiB + 70000}) {
    std::vector<Planted> planted = {{kTurnsAt, Int32Bytes(turns)}};
    for (const auto& p : ItemStamps(at, turns)) planted.push_back(p);
    for (const auto& p : SkillsMark(kMiB + 200000)) planted.push_back(p);
    cases.push_back({"items around the end of the shared MiB", kMiB + 300000, planted});
  }
  // The Skills table bounds the Equipment search: items in a window that starts at it, or below.
  for (const std::int64_t skillsWindow :
       {kEquipmentSearchStart + 2 * kScanWindowStep, kEquipmentSearchStart + 2 * kScanWindowStep + 1}) {
    std::vector<Planted> planted = {{kTurnsAt, Int32Bytes(turns)}};
    for (const auto& p : ItemStamps(kEquipmentSearchStart + 2 * kScanWindowStep + 5000, turns)) planted.push_back(p);
    for (const auto& p : SkillsMark(skillsWindow + kSkillsPatternSlot)) planted.push_back(p);
    cases.push_back({"items in the window that starts at the Skills table, or just below it", 400000, planted});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " (" << c.size << " bytes)");
    std::vector<std::uint8_t> d(static_cast<std::size_t>(c.size), 0);
    Put(d, c.planted);
    ExpectSameAsReference(d);
  }
}

// The fuzzer's seeds through a whole load and save, which compares the tables a load finds with
// the reference searches (the fuzzer does the same on every input it makes).
TEST(TableSearch, LoadsEverySeedSavefileAsTheReferenceFindsIt) {
  for (const test::SeedSavefile& seed : test::SeedSavefiles()) {
    SCOPED_TRACE(seed.Name);
    EXPECT_EQ(roundtrip::Run(seed.Bytes).Failure, "");
    ExpectSameAsReference(seed.Bytes);
  }
}

// Beyond 2 GiB offsets no longer fit 32 bits: positions up to 2147483647 count, later ones never.
TEST(TableSearch, FindsWhatTheReferenceFindsAroundTheLargestOffset) {
  const std::int32_t turns = 777;
  struct Case {
    const char* what;
    std::int64_t shift;  // of every pattern from its last place that counts
  };
  for (const Case& c : {Case{"at the largest offset", 0}, Case{"one byte beyond it", 1}}) {
    SCOPED_TRACE(c.what);
    SparseDevice file(kLargestOffset + 3 * kMiB);
    file.Place(kTurnsAt, Int32Bytes(turns));
    for (const auto& p : ItemStamps(kLargestOffset - 100000 + c.shift, turns)) file.Place(p.At, p.Bytes);
    for (const auto& p : SkillsMark(kLargestOffset + c.shift)) file.Place(p.At, p.Bytes);
    for (const auto& p : RowPair(kLargestOffset + c.shift, 1)) file.Place(p.At + 200, p.Bytes);  // beyond in both
    for (const auto& p : RowPair(kLargestOffset + c.shift, 3)) file.Place(p.At, p.Bytes);
    ExpectSameAsReference(file);
  }
}

// A savefile without tables is read once, front to back, through a buffer that does not grow with
// the file: the searches share the read instead of reading the file each.
TEST(TableSearch, ALoadReadsAFileWithoutTablesOnceInPiecesOfBoundedSize) {
  class CountingDevice : public MemoryDevice {
   public:
    using MemoryDevice::MemoryDevice;
    std::int64_t Read(void* buffer, std::int64_t n) override {
      Largest = std::max(Largest, n);
      const std::int64_t got = MemoryDevice::Read(buffer, n);
      Delivered += std::max<std::int64_t>(got, 0);
      return got;
    }
    std::int64_t Delivered = 0;
    std::int64_t Largest = 0;
  };
  for (const std::int64_t size : {std::int64_t{300000}, 4 * kMiB, 9 * kMiB}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
    Put(bytes, {{0, {0x00, 0x09, 0x09}}, {kTurnsAt, Int32Bytes(5000)}});
    SavefileState state;
    auto device = std::make_unique<CountingDevice>(bytes);
    CountingDevice& file = *device;
    state.File = std::move(device);
    NullWindowSteps window;
    MessageRecorder messages;
    ReadAll(state, window, messages);
    EXPECT_FALSE(state.SkillsLoaded() || state.WeaponSkillsLoaded() || state.EquipmentLoaded());
    EXPECT_LE(file.Delivered, size + (64 << 10)) << "read more than once";
    EXPECT_LE(file.Largest, 260 << 10) << "a read larger than the buffer may be";
  }
}

// The shared read's buffer is made no larger than the rest of the file needs, by the size the
// device gives. A device that does not know its size, or a file that grew since its size was
// taken (the game writing meanwhile), is searched as far as its bytes go all the same.
TEST(TableSearch, FindsWhatTheReferenceFindsWhateverSizeTheDeviceGives) {
  class SizedDevice : public MemoryDevice {
   public:
    SizedDevice(std::vector<std::uint8_t> bytes, std::int64_t size) : MemoryDevice(std::move(bytes)), size_(size) {}
    std::int64_t Size() const override { return size_; }

   private:
    std::int64_t size_;
  };
  RandomFiles files(20261213);
  for (int round = 0; round < 6; ++round) {
    const std::vector<std::uint8_t> bytes = files.Next();
    const auto size = static_cast<std::int64_t>(bytes.size());
    for (const std::int64_t given :
         {std::int64_t{-1}, std::int64_t{0}, std::int64_t{40000}, size / 2, size - 1, size}) {
      SCOPED_TRACE(testing::Message() << "random file " << round << " of " << size << " bytes, its size given as "
                                      << given);
      SizedDevice file(bytes, given);
      ExpectSameAsReference(file);
    }
  }
}

// Thousands of random files and a sparse file of more than 2 GiB on disk (the full run).
TEST(TableSearch, FindsWhatTheReferenceFindsInASparseFileOnDisk) {
  if (std::getenv("TOVARIN_SEARCH_ROUNDS") == nullptr) GTEST_SKIP() << "only with TOVARIN_SEARCH_ROUNDS";
  test::TempFile file({});
  const std::int64_t size = kLargestOffset + 2 * kMiB;
  std::error_code error;
  std::filesystem::resize_file(file.Path(), static_cast<std::uintmax_t>(size), error);
  if (error) GTEST_SKIP() << "no room for a sparse file of 2 GiB";
  {
    auto writer = OpenExclusiveReadWrite(file.Path());
    ASSERT_NE(writer, nullptr);
    std::vector<Planted> planted = {{kTurnsAt, Int32Bytes(4242)}};
    for (const auto& p : ItemStamps(kLargestOffset - 70000, 4242)) planted.push_back(p);
    for (const auto& p : SkillsMark(kLargestOffset - 2)) planted.push_back(p);
    for (const auto& p : RowPair(kLargestOffset - 5000, 7)) planted.push_back(p);
    for (const Planted& p : planted) {
      ASSERT_EQ(writer->WriteAt(p.At, p.Bytes.data(), static_cast<std::int64_t>(p.Bytes.size())),
                static_cast<std::int64_t>(p.Bytes.size()));
    }
  }
  auto reader = OpenReadOnly(file.Path());
  ASSERT_NE(reader, nullptr);
  ExpectSameAsReference(*reader);
  EXPECT_EQ(FindSkillsPattern(*reader), kLargestOffset - 2);
  EXPECT_EQ(FindWeaponSkillsPattern(*reader), kLargestOffset - 5000);
}

}  // namespace
}  // namespace tovarin
