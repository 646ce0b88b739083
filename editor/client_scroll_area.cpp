// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/client_scroll_area.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

namespace {

// The smallest size the window can be given on a small screen.
constexpr QSize kSmallestWindow(240, 160);
// Room left around a control scrolled into sight.
constexpr int kFocusMargin = 8;

}  // namespace

// With widgetResizable false the client keeps its own fixed size. The bars start off until
// FitWindow decides, and the area takes no focus itself. Every focus change in the application
// goes to FollowFocus.
ClientScrollArea::ClientScrollArea(QWidget* client, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("ClientScrollArea"));
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidget(client);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
}

// The hint is the client's own size, so a window laid out around the area gets room for the whole
// client.
QSize ClientScrollArea::sizeHint() const { return widget() ? widget()->size() : QScrollArea::sizeHint(); }

// While scrolling the area may shrink to nothing; otherwise its minimum is the full client, so the
// window cannot be made smaller than it.
QSize ClientScrollArea::minimumSizeHint() const { return scrolls_ ? QSize(0, 0) : sizeHint(); }

// Compares the client plus the menu bar with the screen's available area less the window frame.
// Example: a client of 800x600, a menu of 20, an area of 1024x728 and frame margins of 8, 30, 8, 8
// give a room of 1008x690 and a full size of 800x620, which fits: no scrolling, a fixed size,
// true. With no screen or no client nothing changes and the result is true.
bool ClientScrollArea::FitWindow(QMainWindow* window) {
  QScreen* screen = window->screen();
  if (!screen || !widget()) return true;
  const QRect area = screen->availableGeometry();
  const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
  const int menuHeight = window->menuWidget() ? window->menuWidget()->sizeHint().height() : 0;
  const QSize full(widget()->width(), widget()->height() + menuHeight);
  const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
  scrolls_ = full.width() > room.width() || full.height() > room.height();
  const Qt::ScrollBarPolicy bars = scrolls_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  setHorizontalScrollBarPolicy(bars);
  setVerticalScrollBarPolicy(bars);
  // Makes the layout read minimumSizeHint again, now that scrolls_ may have changed it.
  updateGeometry();
  if (!scrolls_) {
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    return true;
  }
  // When scrolling, the fixed size is lifted. The minimum is the smaller of 240x160 and the room,
  // the maximum is the full size, and the window starts at the full size bounded by the room.
  window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
  window->setMinimumSize(kSmallestWindow.boundedTo(room));
  window->setMaximumSize(full);
  window->resize(full.boundedTo(room));
  return false;
}

// Acts only while scrolling, and only for a control inside the client.
void ClientScrollArea::FollowFocus(QWidget* now) {
  if (!scrolls_ || !now || !widget() || !widget()->isAncestorOf(now)) return;
  // The whole control, not only its text cursor (as ensureWidgetVisible would for a field).
  const QRect control(now->mapTo(widget(), QPoint()), now->size());
  // The centre, with half the size plus 8 on each side as margins, brings the whole control into
  // sight with 8 pixels around it where there is room.
  ensureVisible(control.center().x(), control.center().y(), control.width() / 2 + kFocusMargin,
                control.height() / 2 + kFocusMargin);
}
