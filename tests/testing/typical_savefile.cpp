// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/typical_savefile.h"

#include <stdexcept>
#include <vector>

#include "savefile/blocks.h"
#include "savefile/equipment.h"

namespace tovarin::test {

SavefileBuilder TypicalSavefile() {
  using namespace typical;
  // 200000 bytes, which also leaves room for the Weapon Skills table at 95000.
  SavefileBuilder b(static_cast<std::size_t>(kSize));
  // "Ab" fills two bytes of the name field; the rest of the field stays zero.
  b.Name("Ab");

  ElapsedTimeBlock time;
  time.Seconds = 12;
  time.Minutes = 34;
  time.Hours = 5;
  time.Days = 100;
  time.Years = 2;
  BackgroundBlock background;
  background.Race = 1;
  background.Class = 2;
  background.Sex = 1;
  background.Age = 25;
  background.UnnaturalAge = 0;
  background.EyeColor = 3;
  background.HairColor = 4;
  background.Complexion = 5;
  background.Height = 180;
  background.Weight = 75;
  background.Scars = 2;
  background.Birthday = 45;
  HistoryBlock history;
  history.EarlyChildhood = 1;
  history.Childhood = 2;
  history.Youth = 3;
  history.YoungAdulthood = 4;
  StatsBlock stats;
  stats.CompanionsKilled = 1;
  stats.HP = 40;
  stats.MaxHP = 50;
  stats.TurnsHP = 10;
  stats.TurnsPP = 12;
  stats.Level = 7;
  stats.Experience = 1234;
  stats.PP = 20;
  stats.MaxPP = 30;
  stats.Alcohol = 0;
  stats.Satiation = 5000;
  stats.Alignment = 100;
  stats.Corruption = 10;
  stats.Speed = 100;
  AttributesBlock attributes;
  for (int k = 0; k < 9; ++k) {
    attributes.Attribute[static_cast<std::size_t>(k)] = 10 + k;
    attributes.MaxAttribute[static_cast<std::size_t>(k)] = 15 + k;
  }
  IntrinsicsBlock intrinsics;
  // Bits 0, 4 and 17 together give 0x20011.
  intrinsics.IntrinsicFlags = (1u << 0) | (1u << 4) | (1u << 17);
  NonIntrinsicsBlock nonIntrinsics;
  nonIntrinsics.Blessed = 20;
  // A negative value, so the block's fields are encoded with their signs.
  nonIntrinsics.Invisible = -1;
  nonIntrinsics.Bleeding = 2;
  CorruptionEffectsBlock corruption;
  // Bits 1 and 16 together give 0x10002.
  corruption.CorruptionFlags = (1u << 1) | (1u << 16);
  AchievementsBlock achievements;
  achievements.ThievesGuild = 1;
  achievements.CatLord = 1;
  ExplorationBlock exploration;
  exploration.ExplorationMode = 0;
  exploration.CheatDeathCount = 1;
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

  // The sword keeps every ItemSpec default: code 4, subtype 0, one instance and no custom name.
  ItemSpec sword;  // long sword
  ItemSpec kinslayer;
  kinslayer.ObjectCode = 0x5;
  kinslayer.CustomName = "Widowmaker";
  ItemSpec ring;
  ring.ObjectCode = 0x1A0;
  ring.Subtype = 3;
  ring.ModifierOrTimesRead = 2;
  ItemSpec spellbook;
  spellbook.ObjectCode = 0x058;
  spellbook.Subtype = 0x2C;
  spellbook.ModifierOrTimesRead = 4;
  ItemSpec corpse;
  corpse.ObjectCode = 0x067;
  corpse.Subtype = 0x10A;
  ItemSpec wand;
  wand.ObjectCode = 0x16E;
  ItemSpec arrows;
  arrows.ObjectCode = 0x30;
  arrows.Instances = 25;
  ItemSpec food;
  food.ObjectCode = 0x100;
  food.Instances = 3;
  std::vector<ItemSpec> items = {sword, kinslayer, ring, spellbook, corpse, wand, arrows, food};
  // These nine codes bring the list from eight items to seventeen.
  for (std::int32_t code : {0x20, 0x41, 0x7C, 0xC3, 0x111, 0x150, 0x1F0, 0x210, 0x2B2}) {
    ItemSpec other;
    other.ObjectCode = code;
    items.push_back(other);
  }
  // Keeps typical::kItemCount in step with this list; a mismatch throws instead of building a file
  // whose item count the tests would get wrong.
  if (items.size() != static_cast<std::size_t>(kItemCount)) throw std::logic_error("the typical savefile's item count");
  // Equipment also writes kTurnCounter at the turn counter's offset, so every stamp matches it.
  b.Equipment(kEquipment, kTurnCounter, items);
  // The wand's charges.
  b.Int32(kEquipment + 5 * kItemRecordSize + static_cast<int>(ItemField::Charge), 7);

  // Skill numbers ascend, so the table is well formed; the slots after these five are empty.
  b.Skills(kSkills, {{2, 15}, {5, 40}, {11, 7}, {23, 90}, {40, 3}});
  // Spells 0, 3, 6 and so on are known; spell 6 gets knowledge 106 and effectivity 16. These are
  // written after Skills, so they win wherever the two overlap.
  for (int n = 0; n < kSpellCount; n += 3) {
    b.SpellEntryAt(kSkills, n, 100 + n, static_cast<std::int16_t>(10 + n));
  }

  // Entry 4 is at level 15; entries 7 to 19 get level 0.
  b.WeaponSkills(kWeaponSkills, 0, {3, 5, 0, 1, 15, 0, 2});
  // Weapon skills after the first two carry other known sequences, as the game's own tables do.
  for (int entry = 2; entry < 20; ++entry) {
    // Entry 2 takes row 3 and entry 8 takes row 2, so rows 1 to 7 are used and never row 0. Only
    // the first six thresholds are replaced; the remaining ten keep row 0's computed values.
    const auto& row = kThresholdRows[static_cast<std::size_t>(1 + entry % 7)];
    for (int k = 0; k < 6; ++k) {
      b.Int32(kWeaponSkills + entry * kWeaponSkillEntrySize + 8 + 4 * k, row[static_cast<std::size_t>(k)]);
    }
  }
  return b;
}

}  // namespace tovarin::test
