// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/generated_savefile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <random>
#include <string_view>

#include "savefile/equipment.h"
#include "savefile/le.h"
#include "savefile/tables.h"
#include "savefile/window_scan.h"
#include "tests/testing/savefile_builder.h"

namespace tovarin::test {
namespace {

constexpr std::int64_t kSkillsMarkAt = 818;  // X - SkillsOffset
constexpr std::int64_t kPairAt = 8;          // X - WeaponSkillsOffset
constexpr std::int64_t kStampAt = 140;       // X - EquipmentOffset
constexpr std::int64_t kBlocksEnd = 34200;   // every fixed block lies below

std::int64_t WindowStart(std::int64_t first, int k) { return first + static_cast<std::int64_t>(k) * kScanWindowStep; }

// The earliest window that tests position x (the window scan's rule), or -1.
std::int64_t FirstWindowTesting(std::int64_t first, std::int64_t x, std::int64_t fileSize, std::int64_t lowest,
                                std::int64_t highestBelowEnd) {
  for (int k = 0;; ++k) {
    const std::int64_t start = WindowStart(first, k);
    if (start > x || start >= fileSize) return -1;
    const std::int64_t n = std::min<std::int64_t>(kScanWindowSize, fileSize - start);
    const std::int64_t i = x - start;
    if (i >= lowest && i <= n - highestBelowEnd) return start;
  }
}

}  // namespace

class SavefileGenerator::Generator {
 public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}

  GeneratedSavefile Next() {
    GeneratedSavefile g;
    const std::int64_t size = Between(100000, 280000);
    SavefileBuilder b(static_cast<std::size_t>(size));
    Noise(b.Data());
    Blocks(b);

    // Skills (with the Spells table before it), somewhere or with its marks at a window edge.
    g.skills = SkillsX(size) - kSkillsMarkAt;
    Spells(b, g.skills);
    g.tidySkills = Chance(85);
    SkillsTable(b, g.skills, g.tidySkills);

    // Weapon Skills, clear of the Skills and Spells tables.
    for (int attempt = 0; attempt < 100 && g.weaponSkills < 0; ++attempt) {
      const std::int64_t w = PairX(size) - kPairAt;
      if (Clear(w, kWeaponSkillsTableSize, g.skills - kSpellsBeforeSkills, g.skills + kSkillsTableSize))
        g.weaponSkills = w;
    }
    if (g.weaponSkills >= 0) WeaponSkillsTable(b, g.weaponSkills);

    // Items, clear of both tables, with room after them for the count.
    const std::uint32_t turns = Turns();
    b.TurnCounter(static_cast<std::int32_t>(turns));
    for (int attempt = 0; attempt < 100 && g.equipment < 0; ++attempt) {
      const int items = static_cast<int>(Between(3, 60));
      const std::int64_t e = StampX(size) - kStampAt;
      const std::int64_t length = static_cast<std::int64_t>(items) * kItemRecordSize;
      if (e < kBlocksEnd || e + kStampAt + length + kWindowMargin + 8 > size) continue;
      if (!Clear(e, length, g.skills - kSpellsBeforeSkills, g.skills + kSkillsTableSize)) continue;
      if (g.weaponSkills >= 0 && !Clear(e, length, g.weaponSkills, g.weaponSkills + kWeaponSkillsTableSize)) continue;
      g.equipment = e;
      g.items = items;
    }
    if (g.equipment >= 0) {
      Items(b, g.equipment, g.items, turns);
      const std::int64_t window =
          FirstWindowTesting(kEquipmentSearchStart, g.equipment + kStampAt, size, 0, kWindowMargin + 1);
      g.equipmentFound = window >= 0 && window < g.skills;
    }
    g.bytes = b.Build();
    return g;
  }

 private:
  std::int64_t Between(std::int64_t lo, std::int64_t hi) {
    return lo + static_cast<std::int64_t>(rng_() % static_cast<std::uint32_t>(hi - lo + 1));
  }
  bool Chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
  // Bytes of the savefile's filler: never 0x80 or above, so never a Skills mark (FF, A0) nor a byte
  // of the turn stamp.
  std::uint8_t Low() { return static_cast<std::uint8_t>(rng_() % 0x80); }

  static bool Clear(std::int64_t at, std::int64_t length, std::int64_t from, std::int64_t to) {
    return at + length <= from || at >= to;
  }

  void Noise(std::vector<std::uint8_t>& d) {
    const int style = static_cast<int>(rng_() % 3);  // zeros, sparse, dense
    if (style == 0) return;
    for (std::size_t k = 0; k + 4 <= d.size(); k += 4) {
      const std::uint32_t r = rng_();
      if (style == 1 && (r >> 28) != 0) continue;  // one word in 16
      for (std::size_t b = 0; b < 4; ++b) d[k + b] = static_cast<std::uint8_t>((r >> (7 * b)) & 0x7F);
    }
    d[0] = 0x00, d[1] = 0x09, d[2] = 0x09;
  }

  std::int32_t AnyValue() {
    switch (rng_() % 6) {
      case 0: return std::numeric_limits<std::int32_t>::min();
      case 1: return std::numeric_limits<std::int32_t>::max();
      case 2: return -1;
      case 3: return static_cast<std::int32_t>(rng_());
      default: return static_cast<std::int32_t>(rng_() % 100);
    }
  }

  void Blocks(SavefileBuilder& b) {
    std::array<char, 12> name{};
    for (char& c : name) c = static_cast<char>(Low());
    b.Name(std::string_view(name.data(), name.size()));
    auto fill = [&](auto block) {
      block.ForEachField(
          [&](auto& field) { field = static_cast<std::remove_reference_t<decltype(field)>>(AnyValue()); });
      b.Put(block);
    };
    fill(ElapsedTimeBlock{});
    fill(BackgroundBlock{});
    fill(HistoryBlock{});
    fill(StatsBlock{});
    fill(AttributesBlock{});
    fill(IntrinsicsBlock{});
    fill(NonIntrinsicsBlock{});
    fill(CorruptionEffectsBlock{});
    fill(AchievementsBlock{});
    fill(ExplorationBlock{});
  }

  // A position for a pattern of `length` bytes that the scan from `first` can find in a file of
  // `size` bytes: anywhere, or straddling the end of a window, or at the margin of one.
  std::int64_t PatternX(std::int64_t first, std::int64_t lowest, std::int64_t length, std::int64_t size) {
    const std::int64_t highest = size - kWindowMargin - length - 2;
    for (;;) {
      std::int64_t x;
      const int k = static_cast<int>(rng_() % 3);
      const std::int64_t end = WindowStart(first, k) + kScanWindowSize;
      switch (rng_() % 4) {
        case 0: x = end - Between(1, length - 1); break;                         // across the window's end
        case 1: x = end - kWindowMargin - Between(-2, 2); break;                 // at the untested margin
        case 2: x = WindowStart(first, k + 1) + lowest + Between(-2, 2); break;  // first tested bytes
        default: x = Between(first + lowest, highest); break;
      }
      if (x >= first + lowest && x <= highest) return x;
    }
  }
  std::int64_t SkillsX(std::int64_t size) {
    return PatternX(kSkillsSearchStart, kWindowMargin, 4, std::min<std::int64_t>(size, size - kSkillsTableSize));
  }
  std::int64_t PairX(std::int64_t size) {
    return PatternX(kWeaponSkillsSearchStart, 0, 96, size - kWeaponSkillsTableSize);
  }
  std::int64_t StampX(std::int64_t size) { return PatternX(kEquipmentSearchStart, 0, 308, size); }

  void Spells(SavefileBuilder& b, std::int64_t skills) {
    std::vector<std::uint8_t> table(kSpellsTableSize);
    for (std::uint8_t& v : table) v = Low();
    for (int n = 0; n < kSpellCount; ++n) {
      SpellEntry e(table.data() + n * kSpellEntrySize);
      e.SetKnowledge(AnyValue());
      e.SetEffectivity(static_cast<std::int16_t>(rng_()));
    }
    // Entry values hold any bytes: an FF in them must not make a Skills mark before the table.
    for (std::size_t k = 0; k + 1 < table.size(); ++k) {
      if (table[k] == 0xFF && table[k + 1] == 0x00) table[k + 1] = 0x01;
    }
    b.Bytes(skills - kSpellsBeforeSkills, table);
  }

  void SkillsTable(SavefileBuilder& b, std::int64_t skills, bool tidy) {
    std::vector<int> numbers(41);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), rng_);
    numbers.resize(static_cast<std::size_t>(Between(0, 41)));
    std::sort(numbers.begin(), numbers.end());
    if (!tidy && !numbers.empty()) {
      // The game never writes these: entries out of order, a number twice, a number without slot.
      std::shuffle(numbers.begin(), numbers.end(), rng_);
      int unknown;
      do unknown = static_cast<int>(Between(41, 255));
      while (unknown == 0xA0);  // A0 01 would be a mark
      numbers[0] = Chance(50) ? numbers.back() : unknown;
    }
    std::vector<std::uint8_t> table(kSkillsTableSize);
    const auto empty = EmptySkillEntry();
    for (int slot = 0; slot < 42; ++slot) {
      std::uint8_t* e = table.data() + slot * kSkillEntrySize;
      if (slot < static_cast<int>(numbers.size())) {
        for (int k = 0; k < kSkillEntrySize; ++k) e[k] = Low();
        e[0] = static_cast<std::uint8_t>(numbers[static_cast<std::size_t>(slot)]);
        e[4] = static_cast<std::uint8_t>(1 + rng_() % 0x7F);
        e[16] = static_cast<std::uint8_t>(rng_());  // in and out of 1..127
      } else {
        std::copy(empty.begin(), empty.end(), e);
        if (!tidy && slot < 41 && Chance(20)) e[8] = 0x33;  // stray bytes in an empty slot
      }
      e[18] = 0xFF;  // the game's marks: FF 00 at the end of every slot
      e[19] = 0x00;
    }
    std::uint8_t* last = table.data() + 41 * kSkillEntrySize;
    for (int k = 2; k < kSkillEntrySize; ++k) last[k] = Low();
    last[0] = 0xA0;
    last[1] = 0x01;
    b.Bytes(skills, table);
  }

  void WeaponSkillsTable(SavefileBuilder& b, std::int64_t offset) {
    std::vector<std::uint8_t> table(kWeaponSkillsTableSize);
    // Entries 0 and 1 share a row, so their thresholds make the pair; no two later neighbours do.
    int previous = static_cast<int>(rng_() % 8);
    for (int entry = 0; entry < 20; ++entry) {
      std::uint8_t* e = table.data() + entry * kWeaponSkillEntrySize;
      int row = previous;
      if (entry >= 2) {
        do row = static_cast<int>(rng_() % 8);
        while (row == previous);
      }
      previous = row;
      PutI32(e, static_cast<std::int32_t>(Between(-3, 20)));
      PutI32(e + 4, AnyValue());
      for (int k = 0; k < 16; ++k) {
        PutI32(e + 8 + 4 * k, k < 6 ? kThresholdRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)]
                                    : static_cast<std::int32_t>(200 + 50 * k + rng_() % 40));
      }
    }
    b.Bytes(offset, table);
  }

  // A positive turn counter whose three low bytes lie above the filler's bytes and are never FF
  // or A0.
  std::uint32_t Turns() {
    std::uint32_t turns = 0;
    for (int k = 0; k < 3; ++k) {
      std::uint8_t byte;
      do byte = static_cast<std::uint8_t>(0x80 + rng_() % 0x7F);
      while (byte == 0xA0 || byte == 0xFF);
      turns |= static_cast<std::uint32_t>(byte) << (8 * k);
    }
    return turns | (static_cast<std::uint32_t>(rng_() % 0x7F) << 24);
  }

  void Items(SavefileBuilder& b, std::int64_t offset, int items, std::uint32_t turns) {
    std::vector<std::uint8_t> table(static_cast<std::size_t>(items) * kItemRecordSize);
    for (std::uint8_t& v : table) v = Low();
    for (int k = 0; k < items; ++k) {
      ItemRecord record(table.data() + static_cast<std::size_t>(k) * kItemRecordSize);
      record.Set(ItemField::Charge, AnyValue() & 0x7F7F7F7F);
      record.Set(ItemField::Instances, static_cast<std::int32_t>(rng_() % 0x7F));
      record.Set(ItemField::TurnStamp, static_cast<std::int32_t>(turns));
    }
    b.Bytes(offset, table);
  }

  std::mt19937 rng_;
};

SavefileGenerator::SavefileGenerator(std::uint32_t seed) : generator_(std::make_unique<Generator>(seed)) {}
SavefileGenerator::~SavefileGenerator() = default;
GeneratedSavefile SavefileGenerator::Next() { return generator_->Next(); }

}  // namespace tovarin::test
