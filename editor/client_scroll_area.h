// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The main window's client area in a scroll area. Where the screen has room for the whole window
// it keeps its fixed size and shows no scroll bars; on a smaller (or more strongly scaled) screen
// the window fits the screen's available area, can be resized up to its full size, and the client
// scrolls, following the keyboard focus, so that every control stays reachable.
#pragma once

#include <QScrollArea>

class QMainWindow;

class ClientScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  // Takes `client`, a widget of fixed size.
  ClientScrollArea(QWidget* client, QWidget* parent);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // Sizes `window` for the screen it is on, as above. Returns whether it has its full size.
  bool FitWindow(QMainWindow* window);
  bool Scrolls() const { return scrolls_; }

 private:
  void FollowFocus(QWidget* now);
  bool scrolls_ = false;
};
