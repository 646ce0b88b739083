// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The window on the screen it is given (CTest runs this on a 1024 x 700 screen scaled by 2 and on
// an 800 x 600 one, through the offscreen platform's screen configuration): its title bar is on
// the screen, and every control can be reached, the window scrolling where the screen is too small
// for it.
#include <QApplication>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "editor/client_scroll_area.h"
#include "editor/main_window.h"
#include "editor/page_control.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

constexpr QSize kClient(609, 434);

TEST(Screens, TheTitleBarIsOnTheScreenAndEveryControlCanBeReached) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  TFormMain& window = editor.Window();
  auto* scroll = editor.Find<ClientScrollArea>(QStringLiteral("ClientScrollArea"));
  ASSERT_TRUE(scroll);
  const QRect area = window.screen()->availableGeometry();
  const QRect frame = window.frameGeometry();
  const QMargins margins = window.windowHandle()->frameMargins();
  SCOPED_TRACE(QStringLiteral("screen %1x%2, window frame %3,%4 %5x%6")
                   .arg(area.width())
                   .arg(area.height())
                   .arg(frame.x())
                   .arg(frame.y())
                   .arg(frame.width())
                   .arg(frame.height())
                   .toStdString());

  // The title bar, the menu and the status bar are on the screen.
  EXPECT_TRUE(area.contains(frame)) << "the window reaches off the screen";
  EXPECT_GE(frame.top(), area.top());
  const QSize full = kClient + QSize(0, window.menuBar()->height());
  const bool fits = full.width() + margins.left() + margins.right() <= area.width() &&
                    full.height() + margins.top() + margins.bottom() <= area.height();
  EXPECT_EQ(scroll->Scrolls(), !fits);
  if (fits) {
    // Where the screen has room, the window keeps its fixed size and shows no scroll bars.
    EXPECT_EQ(window.size(), full);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  } else {
    EXPECT_LT(window.height(), full.height() + 1);
    EXPECT_EQ(window.maximumSize(), full);
  }

  // Every control that takes the keyboard, on every page, comes into sight when it has the focus.
  PageControl* pages = window.Pages();
  const QRect viewport = scroll->viewport()->rect();
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    QCoreApplication::processEvents();
    for (QWidget* control : pages->widget(page)->findChildren<QWidget*>()) {
      if (!control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus) ||
          control->focusProxy()) {
        continue;
      }
      control->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();
      EXPECT_EQ(QApplication::focusWidget(), control) << control->objectName().toStdString();
      if (QApplication::focusWidget() != control) continue;
      const QRect shown(control->mapTo(scroll->viewport(), QPoint()), control->size());
      EXPECT_TRUE(viewport.intersects(shown))
          << pages->shownText(page).toStdString() << ": " << control->objectName().toStdString() << " out of sight";
      if (control->width() <= viewport.width() && control->height() <= viewport.height()) {
        EXPECT_TRUE(viewport.contains(shown)) << pages->shownText(page).toStdString() << ": "
                                              << control->objectName().toStdString() << " only partly in sight";
      }
    }
  }
  // And the scroll bars reach the whole client area.
  EXPECT_GE(scroll->horizontalScrollBar()->maximum() + viewport.width(), kClient.width());
  EXPECT_GE(scroll->verticalScrollBar()->maximum() + viewport.height(), kClient.height());
}

}  // namespace
}  // namespace tovarin::test
