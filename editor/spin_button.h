// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#pragma once

#include <QWidget>

class QToolButton;

// A pair of arrow buttons, up above down, that steps a value. It is one stop of the Tab key;
// while it has the focus the Up and Down keys press its arrows.
class SpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButton(QWidget* parent = nullptr);
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

  // What the arrows step through, for screen readers: the value they stand at now and its range,
  // set by their owner whenever the value changes (a change is told to screen readers).
  void setValue(int value, int minimum, int maximum);
  // Nothing to step (no value): read as empty.
  void clearValue();
  int value() const { return value_; }
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  QString valueText() const;

 signals:
  void upClicked();
  void downClicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
  int value_ = 0;
  int minimum_ = 0;
  int maximum_ = 0;
  bool hasValue_ = false;
};
