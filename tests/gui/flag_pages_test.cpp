// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Corruption Effects, Intrinsics and Some Achievements & Exploration Mode pages, driven
// through the real window.
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolTip>
#include <algorithm>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

constexpr std::int64_t kIntrinsicsAt = 33384;
constexpr std::int64_t kCorruptionAt = 33872;
constexpr std::int64_t kThievesGuildAt = 33736;
constexpr std::int64_t kWonGameAt = 33444;
constexpr std::int64_t kExplorationModeAt = 14808;
constexpr std::int64_t kCheatDeathAt = 14728;

// The harness opens its first argument as the savefile, so each test starts with the temporary
// file loaded.
QStringList Args(const TempFile& file) { return {QString::fromStdString(file.Path())}; }

// The check boxes of a panel, in creation order.
std::vector<QCheckBox*> BoxesOf(QFrame* panel) {
  // Only direct children of the panel are scanned, so a box placed inside a nested frame would not
  // be counted.
  std::vector<QCheckBox*> boxes;
  for (QObject* child : panel->children())
    if (auto* box = qobject_cast<QCheckBox*>(child)) boxes.push_back(box);
  return boxes;
}

// Switching the page first makes the boxes that are clicked next the visible ones.
void ShowPage(const EditorHarness& h, PageIndex page) { h.Find<PageControl>("PageControl")->setCurrentIndex(page); }

TEST(IntrinsicsPage, BoxesSitByTheirPlaceButStandForTheirBit) {
  // A stored 8 is bit 3 alone, and the end of the test shows that it ticks only the top-left box.
  auto file = TypicalSavefile().Int32(kIntrinsicsAt, 8).Build();
  TempFile temp(file);
  EditorHarness h(Args(temp));
  QFrame* panel = h.Find<QFrame>("PanelIntrinsics");
  std::vector<QCheckBox*> boxes = BoxesOf(panel);
  ASSERT_EQ(boxes.size(), 25u);

  // Columns of 13 and 12 boxes; the top left one is "Acid resistant", the only Tab stop.
  const int leftX =
      std::min_element(boxes.begin(), boxes.end(), [](auto* a, auto* b) { return a->x() < b->x(); })[0]->x();
  // The left column is every box sharing the smallest x, sorted top to bottom. Screen position,
  // not creation order, fixes which box is "first" here.
  std::vector<QCheckBox*> left;
  std::copy_if(boxes.begin(), boxes.end(), std::back_inserter(left), [&](auto* b) { return b->x() == leftX; });
  std::sort(left.begin(), left.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
  ASSERT_EQ(left.size(), 13u);
  EXPECT_EQ(left[0]->text(), "Acid resistant");
  EXPECT_EQ(left[2]->text(), "Fire resistant");
  // Exactly one box in the panel takes Tab focus, so Tab enters the panel once and the arrow keys
  // move between its boxes.
  for (QCheckBox* box : boxes)
    EXPECT_EQ(bool(box->focusPolicy() & Qt::TabFocus), box == left[0]) << box->objectName().toStdString();
  EXPECT_EQ(h.Find<QCheckBox>("CheckBoxFireResistant")->toolTip(), "Fire resistance Level 1?");

  // Stored 8 is bit 3 alone.
  for (QCheckBox* box : boxes) EXPECT_EQ(box->isChecked(), box == left[0]) << box->objectName().toStdString();
}

TEST(IntrinsicsPage, StoredOneTicksFireResistantOnly) {
  // Bit 0 ticks "Fire resistant", which sits third in the left column: a box's place on the page
  // does not follow its bit.
  TempFile temp(TypicalSavefile().Int32(kIntrinsicsAt, 1).Build());
  EditorHarness h(Args(temp));
  for (QCheckBox* box : BoxesOf(h.Find<QFrame>("PanelIntrinsics")))
    EXPECT_EQ(box->isChecked(), box->objectName() == "CheckBoxFireResistant") << box->objectName().toStdString();
}

TEST(IntrinsicsPage, DoomedAloneIsSavedAsBitNineAndUnshownBitsAreCleared) {
  // Fire resistant plus every bit beyond the last box.
  const auto before = TypicalSavefile().Int32(kIntrinsicsAt, static_cast<std::int32_t>(0xFE000001u)).Build();
  TempFile temp(before);
  EditorHarness h(Args(temp));
  ShowPage(h, PageIntrinsics);
  // Unticking Fire resistant clears bit 0 and ticking Doomed sets bit 9. Bits 25 to 31 are
  // dropped, leaving 512.
  h.Click(h.Find<QCheckBox>("CheckBoxFireResistant"));
  h.Click(h.Find<QCheckBox>("CheckBoxDoomed"));
  h.Save();

  const auto after = temp.Read();
  // 512 is 0x00000200, stored least significant byte first as 00 02 00 00.
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + kIntrinsicsAt, after.begin() + kIntrinsicsAt + 4),
            (std::vector<std::uint8_t>{0x00, 0x02, 0x00, 0x00}));
  ExpectOnlyChanged(before, after, {{kIntrinsicsAt, 512}});
}

TEST(FlagPages, SavingKeepsShownBitsAndClearsTheRest) {
  // With every bit set, all boxes show ticked. A save keeps only the bits that have boxes: 25 for
  // intrinsics (0x01FFFFFF) and 18 for corruption (0x0003FFFF).
  const auto before = TypicalSavefile().Int32(kIntrinsicsAt, -1).Int32(kCorruptionAt, -1).Build();
  TempFile temp(before);
  EditorHarness h(Args(temp));
  for (QCheckBox* box : BoxesOf(h.Find<QFrame>("PanelIntrinsics"))) EXPECT_TRUE(box->isChecked());
  for (QCheckBox* box : BoxesOf(h.Find<QFrame>("PanelCorruptionEffects"))) EXPECT_TRUE(box->isChecked());
  h.Save();
  ExpectOnlyChanged(before, temp.Read(), {{kIntrinsicsAt, 0x01FFFFFF}, {kCorruptionAt, 0x0003FFFF}});
}

TEST(CorruptionEffectsPage, OneColumnInBitOrderAndApishAloneIsBitSeventeen) {
  // Bits 1 and 16 tick boxes[1] and boxes[16], which shows that this panel lists its boxes in bit
  // order.
  const auto before = TypicalSavefile().Int32(kCorruptionAt, (1 << 1) | (1 << 16)).Build();
  TempFile temp(before);
  EditorHarness h(Args(temp));
  ShowPage(h, PageCorruptionEffects);
  std::vector<QCheckBox*> boxes = BoxesOf(h.Find<QFrame>("PanelCorruptionEffects"));
  ASSERT_EQ(boxes.size(), 18u);
  EXPECT_EQ(boxes.front()->objectName(), "CheckBoxTeleport");
  EXPECT_EQ(boxes.back()->objectName(), "CheckBoxApish");
  // All the boxes share one x and go down the page in order, and none after the first is a Tab
  // stop.
  for (std::size_t i = 1; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i]->x(), boxes[0]->x());
    EXPECT_GT(boxes[i]->y(), boxes[i - 1]->y());
    EXPECT_FALSE(boxes[i]->focusPolicy() & Qt::TabFocus);
  }
  EXPECT_TRUE(boxes[1]->isChecked());
  EXPECT_TRUE(boxes[16]->isChecked());
  // A click in the empty part of a row, right of the caption, changes nothing.
  QTest::mouseClick(h.Find<QFrame>("PanelCorruptionEffects"), Qt::LeftButton, {},
                    QPoint(boxes[0]->x() + 400, boxes[0]->geometry().center().y()));
  // Teleport (bit 0) was not stored, so it must still be unticked after the click 400 pixels to
  // the right of its left edge.
  EXPECT_FALSE(boxes[0]->isChecked());

  // Unticking bits 1 and 16 and ticking Apish (bit 17) stores 1 << 17 = 131072, whose bytes are 00
  // 00 02 00.
  h.Click(boxes[1]);
  h.Click(boxes[16]);
  h.Click(h.Find<QCheckBox>("CheckBoxApish"));
  h.Save();
  const auto after = temp.Read();
  EXPECT_EQ(std::vector<std::uint8_t>(after.begin() + kCorruptionAt, after.begin() + kCorruptionAt + 4),
            (std::vector<std::uint8_t>{0x00, 0x00, 0x02, 0x00}));
  ExpectOnlyChanged(before, after, {{kCorruptionAt, 131072}});

  // Clearing the last box leaves nothing set.
  h.Click(h.Find<QCheckBox>("CheckBoxApish"));
  h.Save();
  // A second save after unticking Apish stores exactly 0.
  EXPECT_EQ(Int32At(temp.Read(), kCorruptionAt), 0);
}

TEST(FlagPages, ArrowKeysMoveBetweenTheBoxesOfAPanelWhileTabLeavesIt) {
  TempFile temp(TypicalSavefile().Build());
  EditorHarness h(Args(temp));
  ShowPage(h, PageIntrinsics);
  auto* acid = h.Find<QCheckBox>("CheckBoxAcidResistant");
  // Focus begins on the top-left box, the panel's only Tab stop.
  h.Focus(acid);

  struct Step {
    Qt::Key Key;
    const char* Lands;
  };
  const Step steps[] = {
      {Qt::Key_Up, "CheckBoxAcidResistant"},    // nothing above the first box
      {Qt::Key_Down, "CheckBoxColdResistant"},  // left 2
      {Qt::Key_Right, "CheckBoxImmune2Fire"},   // right 2
      {Qt::Key_Down, "CheckBoxImmune2Ice"},     // right 3
      {Qt::Key_Left, "CheckBoxFireResistant"},  // left 3
      {Qt::Key_Up, "CheckBoxColdResistant"},
  };
  for (const Step& step : steps) {
    // Each key goes to whatever holds focus after the previous step, so the steps form one walk
    // through the grid.
    QTest::keyClick(QApplication::focusWidget(), step.Key);
    // Stops the walk before a null focus widget is dereferenced.
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), step.Lands);
  }
  // Space still ticks the focused box; Tab leaves for the next stop instead of the next box.
  auto* cold = h.Find<QCheckBox>("CheckBoxColdResistant");
  QTest::keyClick(cold, Qt::Key_Space);
  EXPECT_TRUE(cold->isChecked());
  // Fire resistant lies just below Cold resistant. Tab moving elsewhere shows it leaves the panel
  // rather than stepping to the next box.
  QTest::keyClick(cold, Qt::Key_Tab);
  QWidget* after = QApplication::focusWidget();
  EXPECT_NE(after, cold);
  EXPECT_NE(after, h.Find<QCheckBox>("CheckBoxFireResistant"));
}

TEST(FlagPages, EveryCheckBoxAnswersOverItsWholeRectangle) {
  auto file = TypicalSavefile().Build();
  TempFile temp(file);
  EditorHarness h(Args(temp));
  // Beside the caption, at the right end of the box's place on the page.
  auto besideCaption = [](const QCheckBox* box) { return QPoint(box->width() - 3, box->height() / 2); };

  int checked = 0;
  for (QCheckBox* box : h.Window().Pages()->findChildren<QCheckBox*>()) {
    SCOPED_TRACE(box->objectName().toStdString());
    // Boxes hidden inside their parent, such as achievements that could not be read, are skipped.
    // They get no click and are not counted.
    if (!box->isVisibleTo(box->parentWidget())) continue;
    // Focus comes first so each click lands on a box the window treats as active.
    h.Focus(box);
    const bool before = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, besideCaption(box));
    EXPECT_NE(box->isChecked(), before);
    if (!box->toolTip().isEmpty()) {
      // A synthetic tooltip event at the same point checks that the tooltip also answers away from
      // the caption.
      QHelpEvent help(QEvent::ToolTip, besideCaption(box), box->mapToGlobal(besideCaption(box)));
      QCoreApplication::sendEvent(box, &help);
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text(), box->toolTip());
      QToolTip::hideText();
    }
    ++checked;
  }
  // The intrinsics (25) and corruption (18) boxes alone give 43, so at least 50 also brings in
  // boxes from other pages.
  EXPECT_GE(checked, 50);

  // A click beside "You rage" ticks it, and only its bit is saved.
  h.Reload();
  auto* rage = h.Find<QCheckBox>("CheckBoxRage");
  const QPoint beside = besideCaption(rage);
  // Builds the style options the check box would paint with, to ask the style for its own click
  // rectangle.
  QStyleOptionButton option;
  option.initFrom(rage);
  option.text = rage->text();
  // Makes sure the point lies outside the style's usual hit area, so the click tests the box's
  // whole rectangle.
  ASSERT_FALSE(rage->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, rage).contains(beside))
      << "the point lies beside the caption";
  ShowPage(h, PageCorruptionEffects);
  QTest::mouseClick(rage, Qt::LeftButton, Qt::NoModifier, beside);
  h.Save();
  // Rage is bit 11 of the corruption field, ORed onto whatever the file already stored there.
  ExpectOnlyChanged(file, temp.Read(), {{kCorruptionAt, Int32At(file, kCorruptionAt) | (1 << 11)}});
}

TEST(AchievementsPage, FlagsReadAnyNonZeroAndWriteOneOrZero) {
  // Thieves Guild 7 reads as ticked and is saved as 1. Exploration Mode 2 reads unticked and is
  // saved as 0. A cheat-death count of -5 shows as 0 and is saved as 0.
  AchievementsBlock achievements;
  achievements.ThievesGuild = 7;
  ExplorationBlock exploration;
  exploration.ExplorationMode = 2;
  exploration.CheatDeathCount = -5;
  const auto before = TypicalSavefile().Put(achievements).Put(exploration).Build();
  TempFile temp(before);
  EditorHarness h(Args(temp));
  EXPECT_TRUE(h.Find<QCheckBox>("CheckBoxThievesGuild")->isChecked());
  EXPECT_FALSE(h.Find<QCheckBox>("CheckBoxWonGame")->isChecked());
  EXPECT_FALSE(h.Find<QCheckBox>("CheckBoxExplorationMode")->isChecked());
  EXPECT_EQ(h.Find<SpinEdit>("SpinEditCheatDeath")->text(), "0");
  h.Save();
  ExpectOnlyChanged(before, temp.Read(), {{kThievesGuildAt, 1}, {kExplorationModeAt, 0}, {kCheatDeathAt, 0}});

  // A stored 1 stays on; ticking writes 1 for a box and the count typed is saved.
  ShowPage(h, PageSomeAchievementsAndExplorationMode);
  h.Click(h.Find<QCheckBox>("CheckBoxWonGame"));
  h.Click(h.Find<QCheckBox>("CheckBoxExplorationMode"));
  h.TypeInto(h.Find<SpinEdit>("SpinEditCheatDeath"), "42");
  // While the count field has focus, status panel 2 shows its range.
  EXPECT_EQ(h.Window().StatusText(2), "Min: 0 ; Max: 2147483647");
  h.Save();
  const auto after = temp.Read();
  EXPECT_EQ(Int32At(after, kWonGameAt), 1);
  EXPECT_EQ(Int32At(after, kExplorationModeAt), 1);
  EXPECT_EQ(Int32At(after, kCheatDeathAt), 42);
  // Reloading the saved file shows the written 1 ticked again.
  h.Reload();
  EXPECT_TRUE(h.Find<QCheckBox>("CheckBoxExplorationMode")->isChecked());
}

TEST(AchievementsPage, ExplorationWorksWhenTheAchievementsCouldNotBeRead) {
  // The file ends inside the last achievement field, so only that block is missing.
  SavefileBuilder builder = TypicalSavefile();
  // Data() is changed in place before Build, cutting the file to 34126 bytes. That lies past all
  // the achievement offsets used here, so only the last achievement field is cut short.
  builder.Data().resize(34126);
  const auto before = builder.Build();
  TempFile temp(before);
  EditorHarness h(Args(temp));

  // The panel stays shown while every achievement box in it is hidden. The Exploration Mode
  // controls stay visible and usable.
  EXPECT_FALSE(h.Find<QFrame>("PanelSomeAchievements")->isHidden());
  for (QCheckBox* box : BoxesOf(h.Find<QFrame>("PanelSomeAchievements"))) EXPECT_TRUE(box->isHidden());
  auto* exploration = h.Find<QCheckBox>("CheckBoxExplorationMode");
  EXPECT_FALSE(exploration->isHidden());
  EXPECT_FALSE(h.Find<SpinEdit>("SpinEditCheatDeath")->isHidden());

  ShowPage(h, PageSomeAchievementsAndExplorationMode);
  h.Click(exploration);
  h.Save();
  // Only the Exploration Mode field changes, so the unread achievement block is not rewritten.
  ExpectOnlyChanged(before, temp.Read(), {{kExplorationModeAt, 1}});
}

}  // namespace
}  // namespace tovarin::test
