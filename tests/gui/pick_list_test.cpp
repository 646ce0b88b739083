// The drop-down lists of the pages, through the real window: the wheel, the drop-down part and
// picking by typed letters are the same for every list.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <array>

#include "editor/main_window.h"
#include "tests/fixtures.h"
#include "tests/gui/gui_support.h"

namespace tovarin::test {
namespace {

// One notch of the wheel, turned down over the list.
void TurnWheel(QComboBox* list) {
  const QPointF at = list->rect().center();
  QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(list, &wheel);
}

TEST(PickList, EveryListOnThePagesIsOne) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  int lists = 0;
  for (QComboBox* list : editor.Window().findChildren<QComboBox*>()) {
    if (list->focusPolicy() == Qt::NoFocus) continue;  // the lookup lists only hold data
    EXPECT_TRUE(list->inherits("PickList")) << list->objectName().toStdString();
    EXPECT_FALSE(list->isEditable()) << list->objectName().toStdString();
    ++lists;
  }
  EXPECT_EQ(lists, 18);
}

TEST(PickList, WheelDropDownAndTypedLettersOfEachKindOfList) {
  struct Case {
    const char* Name;
    int Rows;           // shown when dropped down
    int From;           // the row selected before typing
    const char* Typed;  // first letters, across a space
    const char* Picked;
    bool ButtonFace;    // drops down on the button colour
  };
  const std::array<Case, 8> cases = {{
      {"ComboBoxObjectName", 25, 0, "wand of fir", "wand of fire", false},
      {"ComboBoxSkillsNames", 23, 0, "two w", "Two Weapon Combat", true},
      {"ComboBoxWeaponSkillsNames", 24, 0, "thrown s", "Thrown spears", true},
      {"ComboBoxSpellsSpellbookType", 17, 0, "acid ball / r", "Acid Ball / Rain of Sorrow", true},
      {"ComboBoxRace", 10, 0, "dark e", "Dark Elf", false},
      {"ComboBoxEyeColor", 14, 17, "light ", "Light blue", false},  // "Light", then on to "Light blue"
      {"ComboBoxHistoryOption", 4, 0, "young a", "Young adulthood", true},
      {"ComboBoxAttributeName", 9, 0, "ma", "Mana", true},
  }};
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* list = editor.Find<QComboBox>(QString::fromLatin1(c.Name));
    ASSERT_NE(list, nullptr);
    QSignalSpy picks(list, &QComboBox::activated);

    // A selection made from code is no pick, and the wheel does nothing to a list the user is not in.
    editor.Focus(list);
    editor.Leave();
    list->setCurrentIndex(0);
    TurnWheel(list);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(picks.count(), 0);

    editor.Focus(list);
    TurnWheel(list);
    EXPECT_EQ(list->currentIndex(), 1);
    ASSERT_EQ(picks.count(), 1);

    // Every row that typing selects is a pick.
    list->setCurrentIndex(c.From);
    picks.clear();
    QSignalSpy selections(list, &QComboBox::currentIndexChanged);
    QTest::keyClicks(list, QString::fromLatin1(c.Typed));
    EXPECT_EQ(list->currentText(), QString::fromLatin1(c.Picked));
    EXPECT_FALSE(selections.isEmpty());
    EXPECT_EQ(picks, selections);

    // It drops down under the field, as the given number of rows.
    list->showPopup();
    QAbstractItemView* view = list->view();
    EXPECT_EQ(view->height() / view->sizeHintForRow(0), std::min(c.Rows, list->count()));
    const QPalette& colours = view->viewport()->palette();
    EXPECT_EQ(colours.color(QPalette::Base) == colours.color(QPalette::Button), c.ButtonFace);
    EXPECT_GE(view->mapToGlobal(QPoint()).y(), list->mapToGlobal(QPoint(0, list->height())).y());
    list->hidePopup();
    editor.Leave();
  }
}

}  // namespace
}  // namespace tovarin::test
