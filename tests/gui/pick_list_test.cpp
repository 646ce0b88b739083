// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The drop-down lists of the pages, through the real window: the wheel, the drop-down part and
// picking by typed letters are the same for every list.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"
#include "ui/font.h"

namespace tovarin::test {
namespace {

// One notch of the wheel, turned down over the list.
void TurnWheel(QComboBox* list) {
  const QPointF at = list->rect().center();
  QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(list, &wheel);
}

// The height of the ink of the letters that reach highest and lowest, drawn in `font`.
int InkHeight(const QFont& font) {
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(10, 60, QStringLiteral("Hbdfghjklpqy"));
  painter.end();
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != QColor(Qt::white).rgb()) {
        top = std::min(top, y);
        bottom = y;
        break;
      }
    }
  }
  return bottom - top + 1;
}

// The page that holds `widget`.
int PageOf(const EditorHarness& editor, QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    const int index = editor.Window().Pages()->indexOf(w);
    if (index >= 0) return index;
  }
  return -1;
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
    bool ButtonFace;  // drops down on the button colour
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
    // A failed step ends this case only; the other cases run all the same.
    [&] {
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
    }();
  }
}

TEST(PickList, DroppedDownRowsAreAtLeastALineOfTextHigh) {
  // The program's font for every window, as the program sets it.
  const QFont appFont = QApplication::font();
  QApplication::setFont(ui::ProgramFont());
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  int lists = 0;
  for (QComboBox* list : editor.Window().findChildren<QComboBox*>()) {
    if (list->focusPolicy() == Qt::NoFocus) continue;  // the lookup lists are never seen
    SCOPED_TRACE(list->objectName().toStdString());
    editor.Window().Pages()->setCurrentIndex(PageOf(editor, list));
    list->showPopup();
    QAbstractItemView* rows = list->view();
    // Letters with tails ("High Elf", "Gray") and capitals keep them: what a row draws stays
    // clear of its top and bottom edges, and every row is as high as the tallest ink of its font.
    const int ink = InkHeight(rows->font());
    for (int row = 0; row < std::min(list->count(), 40); ++row) {
      const QModelIndex index = list->model()->index(row, list->modelColumn(), list->rootModelIndex());
      const QRect rect = rows->visualRect(index);
      EXPECT_GE(rect.height(), ink) << "row " << row;
      if (row == list->currentIndex()) continue;  // drawn highlighted
      const QImage drawn = rows->viewport()->grab(rect).toImage();
      const QRgb background = rows->viewport()->palette().color(QPalette::Base).rgb();
      for (int y : {0, drawn.height() - 1}) {
        for (int x = 0; x < drawn.width(); ++x)
          ASSERT_EQ(drawn.pixel(x, y), background) << "row " << row << " draws on its edge at " << x << "," << y;
      }
    }
    list->hidePopup();
    ++lists;
  }
  EXPECT_EQ(lists, 18);
  QApplication::setFont(appFont);
}

TEST(PickList, TheSameLetterAgainGoesOnToTheNextNameWithIt) {
  struct Case {
    const char* List;
    const char* From;
    const char* Typed;  // in quick succession
    QStringList Shown;  // after each key
  };
  const std::array<Case, 6> cases = {{
      {"ComboBoxClass", "Paladin", "fff", {"Farmer", "Fighter", "Farmer"}},
      {"ComboBoxClass", "Paladin", "fi", {"Farmer", "Fighter"}},  // different letters still form a prefix
      {"ComboBoxClass", "Unemployed", "ww", {"Wizard", "Weaponsmith"}},
      {"ComboBoxRace", "Troll", "hhhh", {"High Elf", "Hurthling", "Human", "High Elf"}},
      {"ComboBoxRace", "Human", "hum", {"High Elf", "Hurthling", "Human"}},
      {"ComboBoxRace", "Gnome", "ddz", {"Drakeling", "Dark Elf", "Dark Elf"}},  // no name starts "ddz": no move
  }};
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  for (const bool dropped : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.List) + " from " + c.From + ", typing " + c.Typed + (dropped ? ", dropped down" : ""));
      auto* list = editor.Find<QComboBox>(QString::fromLatin1(c.List));
      EXPECT_NE(list, nullptr);
      if (list == nullptr) continue;
      editor.Focus(list);
      list->setCurrentIndex(list->findText(QString::fromLatin1(c.From)));
      QSignalSpy picks(list, &QComboBox::activated);
      QWidget* target = list;
      if (dropped) {
        list->showPopup();
        target = list->view();
      }
      QStringList shown;
      for (const char letter : std::string_view(c.Typed)) {
        QTest::keyClick(target, letter);
        shown << (dropped ? list->view()->currentIndex().data().toString() : list->currentText());
      }
      EXPECT_EQ(shown, c.Shown);
      if (dropped) {
        QTest::keyClick(target, Qt::Key_Return);  // picks the highlighted name
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(list->currentText(), c.Shown.back());
      } else {
        // Each key that moved the selection picked once.
        int moves = 0;
        QString before = QString::fromLatin1(c.From);
        for (const QString& now : shown) moves += std::exchange(before, now) != now ? 1 : 0;
        EXPECT_EQ(picks.count(), moves);
      }
      editor.Leave();
    }
  }
}

}  // namespace
}  // namespace tovarin::test
