// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Changes dialog of the real window: what it lists for an untouched file and for one a plain
// save normalises, and how its keys and a double click take the player to a value. That its rows
// equal tovarin-edit --dry-run for the same edits is checked with the edits of every page in
// edit_agreement_test.cpp.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

std::vector<std::uint8_t> Normalised() {
  SavefileBuilder b = TypicalSavefile();
  StatsBlock stats;
  stats.Level = 60;
  stats.TurnsHP = stats.TurnsPP = 3;
  stats.HP = 20;
  ExplorationBlock exploration;
  exploration.ExplorationMode = 2;
  IntrinsicsBlock intrinsics;
  intrinsics.IntrinsicFlags = 0x80000011u;  // a bit no check box shows
  return b.Put(stats).Put(exploration).Put(intrinsics).Build();
}

// Opens the Changes dialog with Ctrl+D and runs `handle` on it, shown. Its keys go to its focus
// widget: inside the key that opened it the offscreen platform does not make it the active window.
void OpenChanges(const EditorHarness& h, const std::function<void(QDialog&)>& handle) {
  h.RunDialog(
      [&h] {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &h.Window(), Qt::Key_D,
                        Qt::ControlModifier);
      },
      handle, "Ctrl+D");
}

std::string Focused() {
  QWidget* w = QApplication::focusWidget();
  if (!w) return {};
  if (auto* field = qobject_cast<SpinEdit*>(w->parentWidget())) return field->objectName().toStdString();
  return w->objectName().toStdString();
}

TEST(ChangesDialog, AnUntouchedFileHasNoChanges) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h({QString::fromStdString(file.Path())});
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    OpenChanges(h, [key](QDialog& dialog) {
      EXPECT_EQ(dialog.objectName(), "FormChanges");
      EXPECT_EQ(dialog.windowTitle(), "Changes");
      auto* none = dialog.findChild<QLabel*>(QStringLiteral("LabelNoChanges"));
      ASSERT_TRUE(none);
      EXPECT_TRUE(none->isVisible());
      EXPECT_EQ(none->text(), "No changes.");
      EXPECT_FALSE(dialog.findChild<QTreeWidget*>(QStringLiteral("ListChanges")));
      EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("ButtonClose"))->text(), "Close");
      QTest::keyClick(dialog.focusWidget(), key);
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });
  }
}

TEST(ChangesDialog, ValuesAPlainSaveChangesAreMarked) {
  TempFile file(Normalised());
  EditorHarness h({QString::fromStdString(file.Path())});
  QStringList rows;
  OpenChanges(h, [&rows](QDialog& dialog) { rows = ListRows(dialog, "ListChanges"); });
  const QStringList expected = {
      "Stats.Level | 60 | 50 (brought into range)",
      "Intrinsics.IntrinsicFlags | 2147483665 | 17 (not shown by the editor)",
      "Exploration.ExplorationMode | 2 | 0 (not shown by the editor)",
  };
  for (const QString& row : expected)
    EXPECT_TRUE(rows.contains(row)) << row.toStdString() << "\nin\n" << rows.join(u'\n').toStdString();

  // Once the player sets Level, its row is their edit; after a save nothing is left to list.
  h.TypeInto(h.Find<SpinEdit>("SpinEditLevel"), "12");
  h.Leave();
  OpenChanges(h, [&rows](QDialog& dialog) { rows = ListRows(dialog, "ListChanges"); });
  EXPECT_TRUE(rows.contains("Stats.Level | 60 | 12")) << rows.join(u'\n').toStdString();
  h.Save();
  OpenChanges(h, [&rows](QDialog& dialog) { rows = ListRows(dialog, "ListChanges"); });
  EXPECT_TRUE(rows.isEmpty()) << rows.join(u'\n').toStdString();
}

// Enter or a double click on a row closes the dialog and takes the player to the value: its page,
// its item, its control. Escape, or Enter with no row chosen, closes and gives the keyboard back.
TEST(ChangesDialog, ARowTakesThePlayerToItsValue) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h({QString::fromStdString(file.Path())});
  h.Window().Pages()->setCurrentIndex(PageEquipment);
  h.Click(h.Find<QPushButton>("BitBtnNext"));
  h.Click(h.Find<QPushButton>("BitBtnNext"));
  h.TypeInto(h.Find<SpinEdit>("SpinEditInstances"), "9");
  h.Leave();
  h.Click(h.Find<QPushButton>("BitBtnFirst"));
  h.TypeInto(h.Find<SpinEdit>("SpinEditLevel"), "12");

  enum class How { Enter, DoubleClick };
  for (const How how : {How::Enter, How::DoubleClick}) {
    h.Window().Pages()->setCurrentIndex(PageHistory);
    h.Leave();
    OpenChanges(h, [how](QDialog& dialog) {
      auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ListChanges"));
      ASSERT_TRUE(list);
      EXPECT_EQ(dialog.focusWidget(), list);
      const QList<QTreeWidgetItem*> found = list->findItems(QStringLiteral("Items[2].Instances"), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1);
      if (how == How::Enter) {
        list->setCurrentItem(found[0]);
        QTest::keyClick(list, Qt::Key_Return);
      } else {
        const QPoint at = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      }
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_EQ(h.Window().Pages()->currentIndex(), PageEquipment);
    EXPECT_EQ(h.Find<QLabel>("LabelItemNumber2")->text().section(u'/', 0, 0), "3");
    EXPECT_EQ(Focused(), "SpinEditInstances");
    h.Click(h.Find<QPushButton>("BitBtnFirst"));
  }

  // Escape and Enter without a chosen row: the keyboard goes back where it was.
  h.Window().Pages()->setCurrentIndex(PageAttributesAndStats);
  h.Focus(h.Find<SpinEdit>("SpinEditHP"));
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    OpenChanges(h, [key](QDialog& dialog) {
      QTest::keyClick(dialog.focusWidget(), key);
      EXPECT_FALSE(dialog.isVisible());
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
    });
    EXPECT_EQ(h.Window().Pages()->currentIndex(), PageAttributesAndStats);
    EXPECT_EQ(Focused(), "SpinEditHP");
  }
}

}  // namespace
}  // namespace tovarin::test
