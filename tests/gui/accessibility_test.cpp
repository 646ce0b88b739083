// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What a screen reader hears of the window, through Qt's accessibility layer (what AT-SPI and Orca
// read on Linux).
#include <QAccessible>
#include <QTest>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/screen_reader.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

TEST(ScreenReaders, ThePageTabsAreATabListOfNinePages) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  PageControl* pages = editor.Window().Pages();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(pages->tabHeader());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  EXPECT_EQ(list->text(QAccessible::Name), "Pages");
  ASSERT_EQ(list->childCount(), 9);
  for (int i = 0; i < 9; ++i) {
    QAccessibleInterface* tab = list->child(i);
    ASSERT_TRUE(tab);
    SCOPED_TRACE(i);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), pages->shownText(i));
    EXPECT_EQ(tab->parent(), list);
    EXPECT_EQ(list->indexOfChild(tab), i);
    EXPECT_EQ(tab->state().selected, i == pages->currentIndex());
    EXPECT_EQ(list->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
  }

  // The keyboard moves through the tabs: the reader hears the tab that has the focus.
  ScreenReader reader;
  editor.Focus(pages->tabHeader());
  const int before = pages->currentIndex();
  QTest::keyClick(pages->tabHeader(), Qt::Key_Right);
  ASSERT_EQ(pages->currentIndex(), before + 1);
  EXPECT_TRUE(list->child(before + 1)->state().selected);
  EXPECT_TRUE(list->child(before + 1)->state().focused);
  EXPECT_EQ(list->focusChild(), list->child(before + 1));
  EXPECT_TRUE(reader.HeardOf(QAccessible::Focus, pages->shownText(before + 1))) << reader.Transcript().toStdString();
}

}  // namespace
}  // namespace tovarin::test
