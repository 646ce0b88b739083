// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The edit model without a window: what it shows for the stored values a page displays, what it
// keeps of the parts a load left out, and what an item's class lets it store.
#include "savefile/edit_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "savefile/tables.h"

namespace tovarin {
namespace {

SavefileState LoadedState() {
  SavefileState s;
  for (int p = 0; p < kDataPartCount; ++p) s.Loaded(static_cast<DataPart>(p)) = true;
  s.SkillsTable().resize(kSkillsTableSize);
  for (int slot = 0; slot < kSkillSlots; ++slot) SkillSlot(s.SkillsTable(), slot).Clear();
  s.WeaponSkillsTable().assign(kWeaponSkillsTableSize, 0);
  s.SpellsTable().assign(kSpellsTableSize, 0);
  s.EquipmentCount = 2;
  s.EquipmentTable().assign(2 * kItemRecordSize, 0);
  return s;
}

const FieldRule& Rule(const std::string& name) {
  const FieldRule* rule = FindFieldRule(name);
  if (!rule) ADD_FAILURE() << name;
  static const FieldRule none{};
  return rule ? *rule : none;
}

TEST(EditModelTest, APartTheLoadLeftOutIsNeitherShownNorCollected) {
  SavefileState s = LoadedState();
  s.StatsLoaded() = false;
  s.IntrinsicsLoaded() = false;
  s.Stats.Level = 60;
  s.Intrinsics.IntrinsicFlags = 0xFE000000u;  // bits no box shows
  s.Background.Race = 3;
  s.HistoryLoaded() = false;
  s.History.Youth = 3;
  EditSession model(s);
  model.Display();
  EXPECT_FALSE(model.Editable(Rule("Stats.Level")));
  EXPECT_FALSE(model.Editable(Rule("Intrinsics.Doomed")));
  EXPECT_TRUE(model.Editable(Rule("Background.Race")));
  model.Commit(Rule("Background.Race"), 5);
  model.Collect();
  EXPECT_EQ(s.Stats.Level, 60) << "a plain save of a loaded block would write 50";
  EXPECT_EQ(s.Intrinsics.IntrinsicFlags, 0xFE000000u);
  EXPECT_EQ(s.Background.Race, 5);
  EXPECT_FALSE(model.StepHistory(Rule("History.Youth"), 1));
  EXPECT_EQ(s.History.Youth, 3);
}

// The numbers the skill field and the history arrows work with, for stored values in and out of
// the field's range.
TEST(EditModelTest, TableFieldsShowWhatTheirPageShows) {
  SavefileState s = LoadedState();
  const auto present = [&s](int slot, int number, int value) {
    SkillEntry entry = SkillSlot(s.SkillsTable(), slot);
    entry.SetSkillNumber(static_cast<std::uint8_t>(number));
    entry.SetPresent(1);
    entry.SetSkillValue(static_cast<std::uint8_t>(value));
  };
  present(0, 0, 200);            // Alchemy above the range
  present(1, 1, kNoSkillValue);  // Alertness with its value byte empty
  present(2, 9, 12);             // Appraising's slot holds Cooking
  EditSession model(s);
  EXPECT_EQ(model.Shown(Rule("Skills.Alchemy")), 127);
  EXPECT_EQ(model.Recorded(Rule("Skills.Alchemy")), 200);
  EXPECT_EQ(model.Shown(Rule("Skills.Alertness")), 0);
  EXPECT_EQ(model.Shown(Rule("Skills.Appraising")), 0);
  EXPECT_FALSE(model.Editable(Rule("Skills.Appraising")));

  struct Step {
    std::int32_t stored;
    int step;
    bool moves;
    std::int32_t after;
  };
  const Step steps[] = {{9, 1, false, 9},
                        {9, -1, true, 8},
                        {0, -1, false, 0},
                        {12, 1, false, 12},
                        {12, -1, true, 11},
                        {-3, 1, true, -2},
                        {2147483647, 1, false, 2147483647}};
  for (const Step& c : steps) {
    s.History.Youth = c.stored;
    EXPECT_EQ(model.StepHistory(Rule("History.Youth"), c.step), c.moves) << c.stored << " by " << c.step;
    EXPECT_EQ(s.History.Youth, c.after) << c.stored << " by " << c.step;
  }
}

TEST(EditModelTest, AnItemStoresOnlyTheFieldsItsClassOffers) {
  SavefileState s = LoadedState();
  ItemRecord sword = Item(s.EquipmentTable(), 0);
  sword.Set(ItemField::ObjectCode, 0x119);  // black long sword "Kinslayer"
  sword.Set(ItemField::Charge, 4);
  EditSession model(s);
  const ItemFieldRule& charge = *FindItemFieldRule("Charge");
  const ItemFieldRule& subtype = *FindItemFieldRule("Subtype");
  EXPECT_EQ(model.CommitItem(0, charge, 9), std::nullopt);
  EXPECT_EQ(sword.Get(ItemField::Charge), 4);
  EXPECT_EQ(model.CommitItem(0, subtype, 12), 12) << "a list stores the number it is given";
  EXPECT_EQ(model.CommitItem(0, *FindItemFieldRule("PVModifier"), -2147483647 - 1), kSignedModifierMin);
  EXPECT_EQ(model.ShownItemName(0), "Kinslayer");
  EXPECT_EQ(model.ItemName(0), "");
  model.CommitItemName(0, "Bob");
  EXPECT_EQ(model.ShownItemName(0), "Bob");
  EXPECT_EQ(model.ItemCount(), 2);
  s.EquipmentLoaded() = false;
  EXPECT_EQ(model.ItemCount(), 0);
  EXPECT_FALSE(model.HasItem(0));
}

}  // namespace
}  // namespace tovarin
