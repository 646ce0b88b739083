// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Skills & Spells page through the real window: what each field writes into the tables, and
// what a save leaves in the savefile.
#include <QComboBox>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "savefile/le.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// The Swords row of the weapon skill list; the loop below asserts the list shows "Swords" at this
// index.
constexpr int kSwords = 4;

using Slot = std::array<std::uint8_t, kSkillEntrySize>;

// A slot of a skill the character has, as the editor writes it; byte 8 stands for the game's own
// data that the editor keeps (the fixtures put 3 there).
Slot Has(int number, int value, std::uint8_t byte8 = 0) {
  // Bytes 0, 4, 16, 17 and 18 are what the editor writes into a slot it fills; all other bytes are
  // zero except byte 8. The value is cut to one byte, so it must be 0..255 here.
  Slot s{};
  s[0] = static_cast<std::uint8_t>(number);
  s[4] = 1;
  s[8] = byte8;
  s[16] = static_cast<std::uint8_t>(value);
  s[17] = 8;
  s[18] = 0xFF;
  return s;
}
Slot Empty() { return EmptySkillEntry(); }

// `bytes` with slots 0..40 of the Skills table replaced: the given slots first, the rest empty.
std::vector<std::uint8_t> WithCompactSkills(std::vector<std::uint8_t> bytes, const std::vector<Slot>& stored) {
  // Stored slots go first in the order given, so the expected file holds the character's skills
  // packed from slot 0; for {3, 5}, slot 0 is skill 3, slot 1 is skill 5, and every later slot is
  // empty.
  for (int s = 0; s < kSkillSlots; ++s) {
    const Slot slot = s < static_cast<int>(stored.size()) ? stored[static_cast<std::size_t>(s)] : Empty();
    std::copy(slot.begin(), slot.end(), bytes.begin() + typical::kSkills + s * kSkillEntrySize);
  }
  return bytes;
}

// A savefile open in the window.
struct OpenPage {
  // Members are built in declaration order, so `file` exists before `editor` opens its path and
  // `before` copies the bytes as they were first written.
  explicit OpenPage(const std::vector<std::uint8_t>& bytes)
      : file(bytes), before(bytes), editor({QString::fromStdString(file.Path())}) {}
  SpinEdit* Edit(const char* name) const { return editor.Find<SpinEdit>(name); }
  QComboBox* List(const char* name) const { return editor.Find<QComboBox>(name); }
  // Reads slot k of the table held in memory, where k is the skill number: the cases below compare
  // SlotInMemory(skill) while the file stores the same skills packed.
  Slot SlotInMemory(int k) const {
    const std::uint8_t* p = editor.Window().State().SkillsTable().data() + k * kSkillEntrySize;
    Slot s{};
    std::copy(p, p + kSkillEntrySize, s.begin());
    return s;
  }
  TempFile file;
  std::vector<std::uint8_t> before;
  EditorHarness editor;
};

TEST(SkillsSpellsPage, GivingAndTakingSkillsKeepsTheStoredListAscending) {
  struct Case {
    int skill;
    const char* typed;
    const char* shown;
    Slot slot;
  };
  // Traces: 300 is held at the field's maximum 127 and keeps the fixture's byte 8 of 3; "0", a
  // lone "-" and "-4" all show 0 and empty the slot; skill 5 gets a fresh slot from the empty
  // entry with byte 8 left at 0.
  const std::array<Case, 5> cases = {{
      {5, "5", "5", Has(5, 5)},  // a skill the character lacks: made from the empty entry
      {7, "0", "0", Empty()},
      {12, "-", "0", Empty()},            // a lone sign is no number
      {3, "300", "127", Has(3, 127, 3)},  // the game's bytes of the slot stay
      {20, "-4", "0", Empty()},
  }};
  // The fixture stores skills 3, 7 and 12. After the cases only 3 (now 127) and 5 remain, which is
  // the packed list the save must write.
  OpenPage page(TypicalSavefile().Skills(typical::kSkills, {{3, 10}, {7, 20}, {12, 30}}).Build());
  QComboBox* names = page.List("ComboBoxSkillsNames");
  SpinEdit* value = page.Edit("SpinEditSkillsValues");
  EXPECT_EQ(names->count(), 41);
  EXPECT_EQ(names->currentText(), "Alchemy");
  EXPECT_EQ(value->text(), "0");

  for (const Case& c : cases) {
    page.editor.Pick(names, c.skill);
    page.editor.TypeInto(value, c.typed);
    // Leaving the field is what stores the typed value, so the slot is read only after it.
    page.editor.Leave();
    EXPECT_EQ(value->text(), c.shown) << c.skill;
    EXPECT_EQ(page.SlotInMemory(c.skill), c.slot) << c.skill;
  }

  page.editor.Save();
  ExpectSameBytes(page.file.Read(), WithCompactSkills(page.before, {Has(3, 127, 3), Has(5, 5)}));
  // Index 20, the last case, is still current after the save.
  EXPECT_EQ(names->currentIndex(), cases.back().skill) << "a save keeps the skill chosen";
}

TEST(SkillsSpellsPage, PassingThroughASkillRewritesItsSlot) {
  // Skill 3 is stored as 200 with byte 17 set to 5, skill 7 as 255, and empty slot 20 carries a
  // stray byte 8 of 7.
  SavefileBuilder b = TypicalSavefile().Skills(typical::kSkills, {{3, 200}, {7, 255}});
  b.Bytes(typical::kSkills + 17, std::array<std::uint8_t, 1>{5});                        // skill 3's byte 17
  b.Bytes(typical::kSkills + 20 * kSkillEntrySize + 8, std::array<std::uint8_t, 1>{7});  // leftovers in an empty slot
  OpenPage page(b.Build());
  QComboBox* names = page.List("ComboBoxSkillsNames");
  SpinEdit* value = page.Edit("SpinEditSkillsValues");

  // With no field entered, the save writes back the original bytes even though the window shows
  // 127 for a stored 200.
  page.editor.Save();  // nothing was entered: nothing changes
  ExpectSameBytes(page.file.Read(), page.before);

  // Entering and leaving each field without typing rewrites its slot from what is shown: skill 3
  // becomes Has(3, 127, 3) with byte 17 back to 8, while skills 7 and 20, shown as 0, are left
  // empty in the file.
  const std::array<std::pair<int, const char*>, 3> shown = {{{3, "127"}, {7, "0"}, {20, "0"}}};
  for (const auto& [skill, text] : shown) {
    page.editor.Pick(names, skill);
    EXPECT_EQ(value->text(), text) << skill;
    page.editor.Focus(value);
    page.editor.Leave();
  }
  page.editor.Save();
  ExpectSameBytes(page.file.Read(), WithCompactSkills(page.before, {Has(3, 127, 3)}));
}

// Slot 0 is where Alchemy (index 0) would be looked up, but it holds skill 45, so the field is off
// and shows 0 instead of skill 45's value.
TEST(SkillsSpellsPage, ASlotHoldingAnotherSkillIsLeftAlone) {
  // A damaged list: skill number 45 has no slot of its own and stays in slot 0.
  OpenPage page(TypicalSavefile().Skills(typical::kSkills, {{45, 9}, {3, 10}}).Build());
  SpinEdit* value = page.Edit("SpinEditSkillsValues");
  EXPECT_EQ(value->text(), "0");
  EXPECT_FALSE(value->isEnabled());
  page.editor.Pick(page.List("ComboBoxSkillsNames"), 3);
  EXPECT_TRUE(value->isEnabled());
  EXPECT_EQ(value->text(), "10");
  // Picking skill 3 without entering its field leaves the whole table as stored.
  page.editor.Save();
  ExpectSameBytes(page.file.Read(), page.before);
}

TEST(SkillsSpellsPage, WeaponSkillLevelBringsItsOwnThreshold) {
  // Within an entry, the test puts the level at +0, progress at +4 and an int32 threshold per
  // level from +8, so Thresholds[15] is at +68.
  const std::int64_t swords = typical::kWeaponSkills + kSwords * kWeaponSkillEntrySize;
  SavefileBuilder b = TypicalSavefile();  // levels 3, 5, 0, 1, 15, ...
  b.Int32(swords + 8, 7);                 // Thresholds[0]
  b.Int32(swords + 8 + 4 * 15, 4242);     // Thresholds[15]
  b.Int32(swords + 4, 4000);              // Progress, part of the way to level 16
  OpenPage page(b.Build());
  QComboBox* names = page.List("ComboBoxWeaponSkillsNames");
  SpinEdit* value = page.Edit("SpinEditWeaponSkillsValues");
  EXPECT_EQ(names->count(), 19);
  EXPECT_EQ(names->currentText(), "Unarmed fighting");
  EXPECT_EQ(value->text(), "3");

  // Leaving the level as it was keeps the progress.
  page.editor.Pick(names, kSwords);
  EXPECT_EQ(value->text(), "15");
  // Typing the level it already has writes nothing, so the progress of 4000 stays.
  page.editor.TypeInto(value, "15");
  page.editor.Save();
  ExpectSameBytes(page.file.Read(), page.before);

  struct Case {
    const char* typed;
    std::int32_t level;
    std::int32_t progress;
  };
  // A new level brings its own threshold as progress: "0" gives level 0 with Thresholds[0] = 7;
  // "99" is held at the maximum 15 and takes Thresholds[15] = 4242.
  for (const Case& c : {Case{"0", 0, 7}, Case{"99", 15, 4242}}) {
    page.editor.Pick(names, kSwords);
    ASSERT_EQ(names->currentText(), "Swords");
    page.editor.TypeInto(value, c.typed);
    page.editor.Save();
    std::vector<std::uint8_t> expected = page.before;
    PutI32(expected.data() + swords, c.level);
    PutI32(expected.data() + swords + 4, c.progress);
    ExpectSameBytes(page.file.Read(), expected);
    EXPECT_EQ(names->currentText(), "Swords") << "a save keeps the weapon skill chosen";
    EXPECT_EQ(value->text(), QString::number(c.level)) << c.typed;
  }
}

TEST(SkillsSpellsPage, SpellNamesFindTheirEntriesThroughTheCodeList) {
  SavefileBuilder b = TypicalSavefile();
  // Entry 0 holds knowledge 50000 and effectivity -5; entry 46 holds 1234 and 99.
  b.SpellEntryAt(typical::kSkills, 0, 50000, -5);
  b.SpellEntryAt(typical::kSkills, 46, 1234, 99);
  OpenPage page(b.Build());
  QComboBox* names = page.List("ComboBoxSpellsSpellbookType");
  QComboBox* codes = page.List("ComboBoxSpellsSpellbookIndex");
  SpinEdit* knowledge = page.Edit("SpinEditKnowledge");
  SpinEdit* effectivity = page.Edit("SpinEditEffectivity");
  ASSERT_EQ(names->count(), 47);
  ASSERT_EQ(codes->count(), 47);
  // The first name on the list belongs to code "2E", so the fields show entry 46, not entry 0.
  EXPECT_EQ(names->currentText(), "Acid Ball / Rain of Sorrow");
  EXPECT_EQ(codes->currentText(), "2E");
  EXPECT_EQ(knowledge->text(), "1234");
  EXPECT_EQ(effectivity->text(), "99");

  // The two lists share their index: the name's row selects the code at the same row, and that
  // code gives the table entry.
  const int magicMissile = names->findText("Magic Missile / Minor Punishment");
  page.editor.Pick(names, magicMissile);
  EXPECT_EQ(codes->currentIndex(), magicMissile);
  EXPECT_EQ(codes->currentText(), "00");
  // Entry 0's stored 50000 is shown as the maximum 32767 and -5 as 0.
  EXPECT_EQ(knowledge->text(), "32767");
  EXPECT_EQ(effectivity->text(), "0");
  // Only the knowledge field is passed through, so 32767 is stored as an int32 at +8, while
  // effectivity is written as an int16 at +12.
  page.editor.Focus(knowledge);  // passing through stores the shown value
  page.editor.TypeInto(effectivity, "20000");
  page.editor.Save();
  std::vector<std::uint8_t> expected = page.before;
  PutI32(expected.data() + typical::kSpells + 8, 32767);
  PutI16(expected.data() + typical::kSpells + 12, 20000);
  ExpectSameBytes(page.file.Read(), expected);
  EXPECT_EQ(names->currentIndex(), magicMissile) << "a save keeps the spell chosen";
  EXPECT_EQ(codes->currentIndex(), magicMissile);
  EXPECT_EQ(knowledge->text(), "32767");

  // Row 0 of the names returns to entry 46, whose knowledge sits at 46 * kSpellEntrySize past the
  // table start.
  page.editor.Pick(names, 0);
  EXPECT_EQ(knowledge->text(), "1234");
  page.editor.TypeInto(knowledge, "77");
  page.editor.Save();
  PutI32(expected.data() + typical::kSpells + 46 * kSpellEntrySize + 8, 77);
  ExpectSameBytes(page.file.Read(), expected);
}

TEST(SkillsSpellsPage, ListsFollowTypedLettersAndFieldsShowTheirRange) {
  OpenPage page(TypicalSavefile().Build());  // Herbalism 90; spell 33 has Knowledge 133
  QComboBox* skills = page.List("ComboBoxSkillsNames");
  QComboBox* spells = page.List("ComboBoxSpellsSpellbookType");
  page.editor.Focus(skills);
  QTest::keyClicks(skills, "her");
  EXPECT_EQ(skills->currentText(), "Herbalism");
  EXPECT_EQ(page.Edit("SpinEditSkillsValues")->text(), "90");
  page.editor.Focus(spells);
  QTest::keyClicks(spells, "magic l");
  EXPECT_EQ(spells->currentText(), "Magic Lock / Seal of the Spheres");
  EXPECT_EQ(page.List("ComboBoxSpellsSpellbookIndex")->currentText(), "21");
  EXPECT_EQ(page.Edit("SpinEditKnowledge")->text(), "133");

  // A wheel over the unfocused list must not switch the skill under a typed value.
  page.editor.TypeInto(page.Edit("SpinEditSkillsValues"), "12");
  // One notch down (delta -120) sent straight to the skill list while the value field holds the
  // typed "12".
  QWheelEvent wheel(QPointF(5, 5), skills->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(skills, &wheel);
  EXPECT_EQ(skills->currentText(), "Herbalism");

  ExpectRangeTexts(page.editor, {{"SpinEditSkillsValues", "Min: 0 ; Max: 127"},
                                 {"SpinEditWeaponSkillsValues", "Min: 0 ; Max: 15"},
                                 {"SpinEditKnowledge", "Min: 0 ; Max: 32767"},
                                 {"SpinEditEffectivity", "Min: 0 ; Max: 32767"}});
  // The typed 12 ends up in Herbalism's slot 23, with the fixture's byte 8 kept, so the wheel did
  // not change which skill took it.
  EXPECT_EQ(page.SlotInMemory(23), Has(23, 12, 3));
}

TEST(SkillsSpellsPage, TablesNotFoundLeaveEmptyFrames) {
  SavefileBuilder b = TypicalSavefile();
  // Clearing these two bytes keeps the Skills table from being found, and the Spells table is not
  // looked for without it; the weapon skills still load.
  b.Bytes(typical::kSkills + 820, std::array<std::uint8_t, 2>{0, 0});  // no Skills table, so no Spells table
  OpenPage page(b.Build());
  EXPECT_FALSE(page.editor.Window().State().SkillsLoaded());
  EXPECT_FALSE(page.editor.Window().State().SpellsLoaded());
  EXPECT_TRUE(page.editor.Window().State().WeaponSkillsLoaded());
  // The page is made current so that isVisible reports what the player would see.
  page.editor.Window().Pages()->setCurrentIndex(PageSkillsAndSpells);

  // Each frame of a missing table stays on screen while every control directly inside it is
  // hidden.
  for (const char* panel : {"PanelSkills", "PanelSpells"}) {
    EXPECT_TRUE(page.editor.Find<QWidget>(panel)->isVisible()) << panel;
    for (QWidget* child : page.editor.Find<QWidget>(panel)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      EXPECT_FALSE(child->isVisible()) << child->objectName().toStdString();
  }
  // The section labels and the weapon skill controls are still shown.
  for (const char* shown :
       {"LabelSkills", "LabelWeaponSkills", "LabelSpells", "ComboBoxWeaponSkillsNames", "SpinEditWeaponSkillsValues"})
    EXPECT_TRUE(page.editor.Find<QWidget>(shown)->isVisible()) << shown;
}

}  // namespace
}  // namespace tovarin::test
