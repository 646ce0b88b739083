// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Writes a demo savefile: a made-up character, "Demo", with every block and table present and a
// dozen carried items of different kinds, for trying the editor without the game.
// Usage: tovarin_make_demo OUTPUT.svg
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "savefile/equipment.h"
#include "tests/testing/typical_savefile.h"

namespace {

using tovarin::ItemField;
using tovarin::test::ItemSpec;
using tovarin::test::SavefileBuilder;

// The demo's tables lie where the typical savefile of the tests has them.
namespace typical = tovarin::test::typical;
constexpr std::int32_t kTurnCounter = 48213;

// One carried item: what the builder writes, and the further fields its page shows.
struct DemoItem {
  ItemSpec carried;
  std::vector<std::pair<ItemField, std::int32_t>> fields;
};

ItemSpec Carried(std::int32_t code, std::int32_t subtype = 0, std::int32_t modifier = 0, std::int32_t instances = 1,
                 std::string name = {}) {
  ItemSpec item;
  item.ObjectCode = code;
  item.Subtype = subtype;
  item.ModifierOrTimesRead = modifier;
  item.Instances = instances;
  item.CustomName = std::move(name);
  return item;
}

std::vector<DemoItem> Items() {
  using F = ItemField;
  return {
      {Carried(0x004, 0, 0, 1, "Oathkeeper"),  // long sword, named
       {{F::MeleeHitBonus, 3}, {F::MeleeDamageBonus, 5}, {F::BlessingState, 2}}},
      {Carried(0x1A0), {{F::MeleeHitBonus, 1}, {F::MissileHitBonus, 4}, {F::MissileDamageBonus, 2}}},  // spear
      {Carried(0x00C), {{F::PVModifier, 4}, {F::DVModifier, -1}, {F::Rusty, 1}}},                      // chain mail
      {Carried(0x011), {{F::PVModifier, 1}, {F::DVModifier, 3}}},                                      // medium shield
      {Carried(0x16E), {{F::Charge, 9}}},                                                              // wand of fire
      {Carried(0x058, 0x1E, 3), {}},                              // spellbook of Acid Bolt, read three times
      {Carried(0x22B, 0, 5), {{F::BlessingState, 2}}},            // ring of speed +5
      {Carried(0x067, 0x028), {{F::Cooked, 1}}},                  // cave bear corpse
      {Carried(0x150), {}},                                       // necklace of the silver tongue
      {Carried(0x030, 0, 2), {}},                                 // ring of searching +2
      {Carried(0x0C3), {{F::Broken, 1}, {F::BlessingState, 0}}},  // pick axe, broken and cursed
      {Carried(0x016, 0, 0, 4), {{F::Poisoned, 1}}},              // four pieces of raw meat
  };
}

SavefileBuilder DemoSavefile() {
  SavefileBuilder b(static_cast<std::size_t>(typical::kSize));
  b.Name("Demo");

  tovarin::ElapsedTimeBlock time;
  time.Seconds = 41;
  time.Minutes = 17;
  time.Hours = 9;
  time.Days = 214;
  time.Years = 1;
  tovarin::BackgroundBlock background;
  background.Race = 5;
  background.Class = 2;
  background.Sex = 1;
  background.Age = 47;
  background.UnnaturalAge = 3;
  background.EyeColor = 6;
  background.HairColor = 11;
  background.Complexion = 2;
  background.Height = 139;
  background.Weight = 71;
  background.Scars = 4;
  background.Birthday = 200;
  tovarin::HistoryBlock history;
  history.EarlyChildhood = 3;
  history.Childhood = 7;
  history.Youth = 1;
  history.YoungAdulthood = 9;
  tovarin::StatsBlock stats;
  stats.CompanionsKilled = 2;
  stats.HP = 86;
  stats.MaxHP = 112;
  stats.TurnsHP = 14;
  stats.TurnsPP = 21;
  stats.Level = 17;
  stats.Experience = 254300;
  stats.PP = 19;
  stats.MaxPP = 44;
  stats.Alcohol = 3;
  stats.Satiation = 3900;
  stats.Alignment = 1200;
  stats.Corruption = 1530;
  stats.Speed = 112;
  tovarin::AttributesBlock attributes;
  attributes.Attribute = {21, 16, 13, 18, 23, 9, 11, 15, 19};
  attributes.MaxAttribute = {24, 16, 14, 20, 25, 12, 11, 17, 19};
  tovarin::IntrinsicsBlock intrinsics;
  intrinsics.IntrinsicFlags = (1u << 0) | (1u << 3) | (1u << 7) | (1u << 12) | (1u << 20);
  tovarin::NonIntrinsicsBlock nonIntrinsics;
  nonIntrinsics.Blessed = 350;
  nonIntrinsics.Invisible = -1;
  nonIntrinsics.Bleeding = 4;
  nonIntrinsics.Slowed = 12;
  nonIntrinsics.SpeedBoost = 90;
  tovarin::CorruptionEffectsBlock corruption;
  corruption.CorruptionFlags = (1u << 2) | (1u << 9) | (1u << 15);
  tovarin::AchievementsBlock achievements;
  achievements.ThievesGuild = 1;
  achievements.Khelavaster = 1;
  achievements.ParagonOfOrder = 1;
  tovarin::ExplorationBlock exploration;
  exploration.ExplorationMode = 0;
  exploration.CheatDeathCount = 0;
  b.Put(time)
      .Put(background)
      .Put(history)
      .Put(stats)
      .Put(attributes)
      .Put(intrinsics)
      .Put(nonIntrinsics)
      .Put(corruption)
      .Put(achievements)
      .Put(exploration);

  const std::vector<DemoItem> items = Items();
  std::vector<ItemSpec> records;
  for (const DemoItem& item : items) records.push_back(item.carried);
  b.Equipment(typical::kEquipment, kTurnCounter, records);
  for (std::size_t k = 0; k < items.size(); ++k) {
    const std::int64_t record = typical::kEquipment + static_cast<std::int64_t>(k) * tovarin::kItemRecordSize;
    for (const auto& [field, value] : items[k].fields) b.Int32(record + static_cast<int>(field), value);
  }

  // Skills by number: Alertness, Athletics, Climbing, Dodge, Find Weakness, Healing, Literacy,
  // Metallurgy, Mining, Smithing, Tactics.
  b.Skills(typical::kSkills,
           {{1, 34}, {4, 61}, {7, 18}, {14, 77}, {15, 25}, {22, 12}, {26, 50}, {27, 44}, {28, 90}, {33, 66}, {37, 29}});
  const std::vector<std::pair<int, int>> spells = {{0, 3}, {5, 1}, {12, 2}, {20, 4}, {30, 1}, {37, 6}, {44, 2}};
  for (const auto& [number, casts] : spells) {
    b.SpellEntryAt(typical::kSkills, number, 250 * casts, static_cast<std::int16_t>(20 + 15 * casts));
  }
  b.WeaponSkills(typical::kWeaponSkills, 0, {4, 7, 2, 0, 11, 0, 3, 0, 1, 0, 0, 5});
  for (int entry = 2; entry < 20; ++entry) {
    const auto& row = tovarin::kThresholdRows[static_cast<std::size_t>(1 + entry % 7)];
    for (int k = 0; k < 6; ++k) {
      const std::int64_t at = typical::kWeaponSkills + entry * tovarin::kWeaponSkillEntrySize + 8 + 4 * k;
      b.Int32(at, row[static_cast<std::size_t>(k)]);
    }
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Usage: tovarin_make_demo OUTPUT.svg\n";
    return 2;
  }
  const std::vector<std::uint8_t> bytes = DemoSavefile().Build();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::cerr << "tovarin_make_demo: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
