// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Attributes & Stats page through the real window: what lands where in the savefile.
#include <QComboBox>
#include <QCoreApplication>
#include <QWheelEvent>
#include <array>
#include <map>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// Each attribute is a 32-bit value 4 bytes after the one before it; for example, Dexterity (index
// 3) is at 14892 + 12 = 14904.
constexpr std::int64_t kAttributeOffset = 14892;     // Attribute[k] at +4k
// Max. Charisma (index 5) is at 14928 + 20 = 14948.
constexpr std::int64_t kMaxAttributeOffset = 14928;  // MaxAttribute[k] at +4k
// These indices select both the offset in the arrays and the entry in the two attribute combo
// boxes.
constexpr int kStrength = 0, kDexterity = 3, kCharisma = 5, kMana = 7;

// A savefile open in the window, with the Attributes & Stats page in front.
struct OpenPage {
  // The members are built in their declared order: file, then before, then editor. That order
  // gives the harness a path that exists, and keeps the untouched bytes for ExpectOnlyChanged.
  explicit OpenPage(const std::vector<std::uint8_t>& bytes)
      : file(bytes), before(bytes), editor({QString::fromStdString(file.Path())}) {
    editor.Window().Pages()->setCurrentIndex(PageAttributesAndStats);
  }
  SpinEdit* Edit(const char* name) const { return editor.Find<SpinEdit>(name); }
  QComboBox* List(const char* name) const { return editor.Find<QComboBox>(name); }
  TempFile file;
  std::vector<std::uint8_t> before;
  EditorHarness editor;
};

// The typical savefile, with its stats block replaced by the one given.
SavefileBuilder WithStats(const StatsBlock& stats) {
  SavefileBuilder b = TypicalSavefile();
  b.Put(stats);
  return b;
}

TEST(AttributesStatsPage, EveryStatisticLandsInItsOwnField) {
  // Spin edit, typed value, FixedOffsetTable entry of its field.
  struct Case {
    const char* name;
    std::int32_t value;
    int entry;
  };
  // Every case has its own value, so a field written to the wrong offset shows up as a wrong value
  // there. Level is 33 because its range is 1 to 50.
  const std::array<Case, 14> cases = {{
      {"SpinEditCompanionsKilled", 101, 12},
      {"SpinEditHP", 102, 13},
      {"SpinEditMaxHP", 103, 14},
      {"SpinEditTurnsHP", 104, 15},
      {"SpinEditTurnsPP", 105, 16},
      {"SpinEditLevel", 33, 17},
      {"SpinEditExperience", 107, 18},
      {"SpinEditPP", 108, 19},
      {"SpinEditMaxPP", 109, 20},
      {"SpinEditAlcohol", 110, 21},
      {"SpinEditSatiation", 111, 22},
      {"SpinEditAlignment", -112, 23},
      {"SpinEditCorruption", 113, 24},
      {"SpinEditSpeed", 114, 25},
  }};
  OpenPage page(TypicalSavefile().Build());
  for (const Case& c : cases) page.editor.TypeInto(page.Edit(c.name), QString::number(c.value));
  page.editor.Save();

  std::map<std::int64_t, std::int32_t> changed;
  // The expected changes are keyed by the file offset that FixedOffsetTable gives for each entry,
  // from 12 to 25.
  for (const Case& c : cases) changed[FixedOffsetTable[static_cast<std::size_t>(c.entry)]] = c.value;
  // Every byte outside those fields must match the file as it was before.
  ExpectOnlyChanged(page.before, page.file.Read(), changed);
  for (const Case& c : cases) EXPECT_EQ(page.Edit(c.name)->text(), QString::number(c.value)) << c.name;
}

TEST(AttributesStatsPage, StatisticsOutOfRangeShowAndSaveAsTheNearerBound) {
  StatsBlock stats;
  // Each of these values lies outside its field's range, except TurnsPP at 5, which lies inside it
  // and so is not expected among the changes after saving.
  stats.Level = 0;
  stats.TurnsHP = 0;
  stats.TurnsPP = 5;
  stats.Alignment = 12000;
  stats.Experience = -5;
  OpenPage page(WithStats(stats).Build());
  // Each value is shown at its nearer bound: 0 becomes 1, 12000 becomes 10000 and -5 becomes 0.
  EXPECT_EQ(page.Edit("SpinEditLevel")->text(), "1");
  EXPECT_EQ(page.Edit("SpinEditTurnsHP")->text(), "1");
  EXPECT_EQ(page.Edit("SpinEditAlignment")->text(), "10000");
  EXPECT_EQ(page.Edit("SpinEditExperience")->text(), "0");

  page.editor.Save();
  // Saving writes these bounds even though nothing was typed, while TurnsPP at 5 stays as it was.
  ExpectOnlyChanged(
      page.before, page.file.Read(),
      {{FixedOffsetTable[17], 1}, {FixedOffsetTable[15], 1}, {FixedOffsetTable[23], 10000}, {FixedOffsetTable[18], 0}});
}

TEST(AttributesStatsPage, TypedAttributeLandsInTheAttributeShownWhileTyping) {
  OpenPage page(TypicalSavefile().Build());  // Attribute[k] = 10 + k, MaxAttribute[k] = 15 + k
  QComboBox* names = page.List("ComboBoxAttributeName");
  QComboBox* maxNames = page.List("ComboBoxMaxAttributeName");
  SpinEdit* value = page.Edit("SpinEditAttributeValue");
  SpinEdit* maxValue = page.Edit("SpinEditMaxAttributeValue");
  EXPECT_EQ(names->count(), 9);
  EXPECT_EQ(names->maxVisibleItems(), 9);
  EXPECT_EQ(maxNames->maxVisibleItems(), 9);

  page.editor.Pick(names, kDexterity);
  // Picking an attribute in one list makes the other list follow.
  EXPECT_EQ(maxNames->currentIndex(), kDexterity);
  page.editor.TypeInto(value, "42");
  // Switching to Charisma shows its stored values, 10 + 5 = 15 and 15 + 5 = 20, while the 42 that
  // was typed stays with Dexterity.
  page.editor.Pick(names, kCharisma);
  EXPECT_EQ(value->text(), "15");
  EXPECT_EQ(maxValue->text(), "20");
  EXPECT_EQ(maxNames->currentIndex(), kCharisma);

  // A wheel over the unfocused list must not switch the attribute under the typed value.
  page.editor.TypeInto(maxValue, "60");
  // A delta of -120 is one notch of the wheel down, sent straight to the list, which does not have
  // the focus.
  QWheelEvent wheel(QPointF(5, 5), names->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(names, &wheel);
  EXPECT_EQ(names->currentIndex(), kCharisma);
  // Leaving the field commits the 60 typed as Charisma's maximum.
  page.editor.Leave();

  // "Max. Mana" brings "Mana" along, and both fields show Mana.
  page.editor.Pick(maxNames, kMana);
  EXPECT_EQ(names->currentIndex(), kMana);
  EXPECT_EQ(names->currentText(), "Mana");
  // Mana has index 7, so it shows 10 + 7 = 17 and 15 + 7 = 22.
  EXPECT_EQ(value->text(), "17");
  EXPECT_EQ(maxValue->text(), "22");

  page.editor.Save();
  // Only Dexterity's value (14904) and Charisma's maximum (14948) change.
  ExpectOnlyChanged(page.before, page.file.Read(),
                    {{kAttributeOffset + 4 * kDexterity, 42}, {kMaxAttributeOffset + 4 * kCharisma, 60}});
  // A save keeps the attribute the player chose; a load shows Strength.
  EXPECT_EQ(names->currentIndex(), kMana);
  EXPECT_EQ(maxNames->currentIndex(), kMana);
  EXPECT_EQ(value->text(), "17");
  EXPECT_EQ(maxValue->text(), "22");
  // ButtonNo is the answer given to any message the Close brings up. The file is then opened again
  // through the menu, with the open dialog answering this file's path.
  page.editor.Messages().Answer = ButtonNo;
  page.editor.Close();
  page.editor.SetOpenDialogAnswer(QString::fromStdString(page.file.Path()));
  page.editor.Window().MenuItemOpenClick();
  EXPECT_EQ(names->currentIndex(), kStrength);
  EXPECT_EQ(maxNames->currentIndex(), kStrength);
  EXPECT_EQ(value->text(), "10");
  EXPECT_EQ(maxValue->text(), "15");
}

TEST(AttributesStatsPage, AttributeOutOfRangeIsKeptUntilItsFieldIsLeft) {
  SavefileBuilder b = TypicalSavefile();
  // 120 lies above the range of 0 to 99, and -7 below it.
  b.Int32(kAttributeOffset, 120);                // Strength
  b.Int32(kMaxAttributeOffset + 4 * kMana, -7);  // Max. Mana
  OpenPage page(b.Build());
  SpinEdit* value = page.Edit("SpinEditAttributeValue");
  EXPECT_EQ(value->text(), "99");

  // Until its field is left, an out-of-range value that is only shown is not written, so the file
  // stays as it was.
  page.editor.Save();
  ExpectOnlyChanged(page.before, page.file.Read(), {});

  page.editor.Focus(value);
  // Entering the field and leaving it again stores the bound that is shown, 99.
  page.editor.Leave();
  page.editor.Save();
  ExpectOnlyChanged(page.before, page.file.Read(), {{kAttributeOffset, 99}});

  // Typed beyond the range and saved at once: the bound is stored for the attribute shown.
  QComboBox* maxNames = page.List("ComboBoxMaxAttributeName");
  page.editor.Pick(maxNames, kMana);
  EXPECT_EQ(page.Edit("SpinEditMaxAttributeValue")->text(), "0");
  // Picking Max. Mana brought the value list along to Mana, so this 120 is typed into Mana's value
  // field.
  page.editor.TypeInto(value, "120");
  page.editor.Save();
  // Mana's value is stored as 99 at 14892 + 28, while Max. Mana, never left, keeps its -7.
  ExpectOnlyChanged(page.before, page.file.Read(), {{kAttributeOffset, 99}, {kAttributeOffset + 4 * kMana, 99}});
  EXPECT_EQ(value->text(), "99");  // Strength again
}

TEST(AttributesStatsPage, RangeTextWhileAFieldHasTheFocus) {
  OpenPage page(TypicalSavefile().Build());
  // The range text of each field is given as "Min: lower ; Max: upper"; 2147483647 is the largest
  // 32-bit int.
  ExpectRangeTexts(page.editor, {{"SpinEditAttributeValue", "Min: 0 ; Max: 99"},
                                 {"SpinEditMaxAttributeValue", "Min: 0 ; Max: 99"},
                                 {"SpinEditLevel", "Min: 1 ; Max: 50"},
                                 {"SpinEditSpeed", "Min: 0 ; Max: 2147483647"},
                                 {"SpinEditTurnsPP", "Min: 1 ; Max: 2147483647"},
                                 {"SpinEditCompanionsKilled", "Min: 0 ; Max: 2147483647"},
                                 {"SpinEditAlignment", "Min: -10000 ; Max: 10000"}});
}

TEST(AttributesStatsPage, UnreadStatsLeaveAnEmptyFrameAndTheAttributesWork) {
  // The file ends before the Stats fields beyond 34000, after the attributes at 14892.
  std::vector<std::uint8_t> bytes = TypicalSavefile().Build();
  // The file is cut to 34021 bytes, so the attributes at 14892 are still read.
  bytes.resize(34021);
  OpenPage page(bytes);
  // Each direct child of PanelStats must be hidden, while the panel itself stays visible.
  for (QWidget* child : page.editor.Find<QWidget>("PanelStats")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    EXPECT_FALSE(child->isVisible()) << child->objectName().toStdString();
  EXPECT_TRUE(page.editor.Find<QWidget>("PanelStats")->isVisible());

  page.editor.TypeInto(page.Edit("SpinEditAttributeValue"), "77");
  page.editor.Save();
  // Even with the stats unread, an attribute typed in is saved at its own offset, and nothing else
  // changes.
  ExpectOnlyChanged(page.before, page.file.Read(), {{kAttributeOffset, 77}});
}

}  // namespace
}  // namespace tovarin::test
