// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/seed_savefiles.h"

#include <algorithm>
#include <span>

#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(std::min(size, bytes.size()));
  return bytes;
}

}  // namespace

std::vector<SeedSavefile> SeedSavefiles() {
  std::vector<SeedSavefile> seeds;
  const auto typicalBytes = TypicalSavefile().Build();
  seeds.push_back({"typical", typicalBytes});
  // Every table lies below 100000: the smallest file that loads everything.
  seeds.push_back({"typical-100000", Cut(typicalBytes, 100000)});
  for (std::size_t size : {0, 2, 3, 16, 14900, 30000, 33500, 34100, 40500, 45000, 45600, 46400, 95500, 96500}) {
    seeds.push_back({"cut-" + std::to_string(size), Cut(typicalBytes, size)});
  }

  auto variant = [&](const std::string& name, auto change) {
    SavefileBuilder b = TypicalSavefile();
    change(b);
    seeds.push_back({name, Cut(b.Build(), 100000)});
  };
  variant("no-skills", [](SavefileBuilder& b) { b.Int32(typical::kSkills + 818, 0); });
  variant("no-weapon-skills", [](SavefileBuilder& b) { b.Int32(typical::kWeaponSkills + 8 + 4, 0); });
  variant("two-turns", [](SavefileBuilder& b) { b.TurnCounter(2); });
  variant("two-items", [](SavefileBuilder& b) { b.Int32(typical::kEquipment + 2 * 152 + 140, 0); });
  variant("untidy-skills", [](SavefileBuilder& b) {
    b.Skills(typical::kSkills, {{7, 10}, {3, 20}, {50, 30}, {3, 40}, {40, 50}});
    b.Int32(typical::kSkills + 39 * 20 + 8, 0x11111111);  // an empty slot with stray bytes
  });
  variant("expanded-skills", [](SavefileBuilder& b) { b.Skills(typical::kSkills, {{0, 1}, {1, 2}, {2, 3}}); });
  variant("weapon-skills-row-7", [](SavefileBuilder& b) { b.WeaponSkills(typical::kWeaponSkills, 7, {15, 15, 15}); });
  variant("items-over-the-blocks",
          [](SavefileBuilder& b) { b.Equipment(32700, typical::kTurnCounter, std::vector<ItemSpec>(10)); });

  {
    // 423 items: too many to count.
    SavefileBuilder b = TypicalSavefile();
    b.Equipment(typical::kEquipment, typical::kTurnCounter, std::vector<ItemSpec>(423));
    b.Skills(110000, {{1, 1}});
    b.WeaponSkills(120000);
    seeds.push_back({"too-many-items", Cut(b.Build(), 125000)});
  }
  {
    // The tables where the search windows meet: the Skills marks across the end of the first
    // Skills window, the Weapon Skills pair in the last 1280 bytes of its first window, the item
    // stamps across the end of the first Equipment window.
    SavefileBuilder b(200000);
    b.Bytes(0, std::span<const std::uint8_t>(typicalBytes.data(), 34200));  // the fixed blocks
    const std::int64_t skillsX = 45056 + 65534 - 2;
    b.Skills(skillsX - 818, {{4, 9}, {9, 4}});
    b.WeaponSkills(94208 + 65534 - 1000 - 8, 2);
    b.Equipment(32768 + 65534 - 100 - 140, 77, std::vector<ItemSpec>(4));
    seeds.push_back({"window-edges", b.Build()});
  }
  {
    // The tables where the pieces of the read the searches share meet: the item stamps across
    // the end of the first piece (which starts at 32768 and holds 64 KiB), the Skills marks and
    // the Weapon Skills pair across the end of the second (128 KiB more).
    SavefileBuilder b(240000);
    b.Bytes(0, std::span<const std::uint8_t>(typicalBytes.data(), 34200));  // the fixed blocks
    const std::int64_t firstEnd = 32768 + 65536;
    const std::int64_t secondEnd = firstEnd + 131072;
    b.Equipment(firstEnd - 150 - 140, 91, std::vector<ItemSpec>(5));
    b.Skills(secondEnd - 2 - 818, {{2, 3}});
    b.WeaponSkills(secondEnd - 40 - 8, 6);
    seeds.push_back({"piece-edges", b.Build()});
  }

  return seeds;
}

}  // namespace tovarin::test
