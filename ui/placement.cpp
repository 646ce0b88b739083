// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "ui/placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tovarin::ui {

namespace {

// The outermost window above `window`, or null when it has none.
QWidget* MainWindowOf(const QWidget* window) {
  QWidget* main = nullptr;
  for (QWidget* w = window->parentWidget(); w; w = w->parentWidget()) {
    w = w->window();
    main = w;
  }
  return main;
}

// Centres `window` on `target` (a frame, or a screen's area), frame and all. Where the window
// manager has not yet told the window's own frame, it is taken to be that of the main window.
void CentreOn(QWidget* window, const QRect& target, const QWidget* main) {
  QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
  if (frame.isNull() && main && main->isVisible()) {
    const QRect outer = main->frameGeometry();
    const QRect inner = main->geometry();
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
  }
  QRect placed = QRect(QPoint(), window->size()).marginsAdded(frame);
  placed.moveCenter(target.center());
  // Within the screen's available area, and where the window is larger than that, its title bar
  // (its top left corner) in sight.
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    if (placed.right() > area.right()) placed.moveRight(area.right());
    if (placed.bottom() > area.bottom()) placed.moveBottom(area.bottom());
    if (placed.left() < area.left()) placed.moveLeft(area.left());
    if (placed.top() < area.top()) placed.moveTop(area.top());
  }
  window->move(placed.topLeft());
}

class Placer : public QObject {
 public:
  Placer(QWidget* window, Placement placement) : QObject(window), placement_(placement) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || showing_ || watched != parent()) return false;
    auto* window = static_cast<QWidget*>(watched);
    // The window's own show handling first: a message box takes its size there, and a dialog
    // would put itself somewhere of its own choosing.
    showing_ = true;
    QCoreApplication::sendEvent(window, event);
    showing_ = false;

    QWidget* main = MainWindowOf(window);
    if (placement_ == Placement::OverMainWindow && main && main->isVisible()) {
      CentreOn(window, main->frameGeometry(), main);
    } else if (QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen()) {
      CentreOn(window, screen->availableGeometry(), main);
    }
    return true;
  }

 private:
  Placement placement_;
  bool showing_ = false;
};

}  // namespace

void PlaceWhenShown(QWidget* window, Placement placement) { window->installEventFilter(new Placer(window, placement)); }

void CentreOnScreen(QWidget* window) {
  if (QScreen* screen = window->screen()) CentreOn(window, screen->availableGeometry(), nullptr);
}

}  // namespace tovarin::ui
