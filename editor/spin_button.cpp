// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/spin_button.h"

#include "editor/accessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QToolButton>

// Both arrows are children of this widget, so they are deleted together with it.
SpinButton::SpinButton(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  // The pair itself takes the focus, not its arrows; StrongFocus makes it reachable by Tab and by
  // a click.
  setFocusPolicy(Qt::StrongFocus);
  for (QToolButton* button : {up_, down_}) {
    // With NoFocus, a click on an arrow leaves the focus where it is.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);  // holding an arrow down keeps stepping, as on any spin button
  }
  InstallAccessibleControls();
  up_->setObjectName(QStringLiteral("SpinButtonUp"));
  up_->setArrowType(Qt::UpArrow);
  down_->setObjectName(QStringLiteral("SpinButtonDown"));
  down_->setArrowType(Qt::DownArrow);
  // A click only re-emits the signal. The owner steps its own value and reports it back through
  // setValue.
  connect(up_, &QToolButton::clicked, this, &SpinButton::upClicked);
  connect(down_, &QToolButton::clicked, this, &SpinButton::downClicked);
}

void SpinButton::setValue(int value, int minimum, int maximum) {
  // The first value after clearValue (or after construction) always counts as a change, even when
  // it equals the old number, because both start at 0.
  const bool changed = !hasValue_ || value != value_;
  value_ = value;
  minimum_ = minimum;
  maximum_ = maximum;
  hasValue_ = true;
  if (changed) {
    // Screen readers are told only when the value itself changes. A new range alone sends nothing.
    QAccessibleValueChangeEvent event(this, value_);
    QAccessible::updateAccessibility(&event);
  }
}

void SpinButton::clearValue() {
  hasValue_ = false;
  // While hasValue_ is false, valueText returns an empty string.
  value_ = minimum_ = maximum_ = 0;
}

QString SpinButton::valueText() const { return hasValue_ ? QString::number(value_) : QString(); }

void SpinButton::keyPressEvent(QKeyEvent* event) {
  // Up and Down are consumed here. Every other key goes on to QWidget, so Tab still moves the
  // focus.
  if (event->key() == Qt::Key_Up) {
    emit upClicked();
  } else if (event->key() == Qt::Key_Down) {
    emit downClicked();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void SpinButton::paintEvent(QPaintEvent*) {
  // Only the focus frame is drawn here, and only while the pair has the focus, because the arrows
  // paint themselves.
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void SpinButton::resizeEvent(QResizeEvent*) {
  // A one-pixel margin leaves room for the focus frame around the arrows.
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  // For a height of 21, inner is 19 and half is 9, so the up arrow gets 9 rows and the down arrow
  // gets 10; an odd row always goes to the down arrow.
  const int half = inner.height() / 2;
  up_->setGeometry(inner.left(), inner.top(), inner.width(), half);
  down_->setGeometry(inner.left(), inner.top() + half, inner.width(), inner.height() - half);
}

void SpinButton::focusInEvent(QFocusEvent* event) {
  // The repaint makes paintEvent draw or drop the focus frame.
  QWidget::focusInEvent(event);
  update();
}

void SpinButton::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}
