// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/spinedit.h"

#include "editor/accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr int kArrowWidth = 15;

// A signed decimal int32: an optional sign, then at least one digit; nothing else.
std::optional<std::int32_t> ParseInt32(const QString& text) {
  qsizetype at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    negative = text[at] == u'-';
    ++at;
  }
  if (at == text.size()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    const char16_t c = text[at].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    magnitude = magnitude * 10 + (c - u'0');
    if (magnitude > kInt32Max + 1) return std::nullopt;
  }
  const std::int64_t v = negative ? -magnitude : magnitude;
  if (v < kInt32Min || v > kInt32Max) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Keys that never type a character (cursor keys, Delete, F-keys, ...) and control characters
// (Backspace, Tab, Escape, Ctrl+C/V/X/Z/A, ...) pass; so do Alt combinations, which belong to the
// menu. Enter is a control key too, but it is refused.
bool IsControlKey(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.isEmpty()) return true;
  const Qt::KeyboardModifiers mods = key.modifiers();
  const bool altGr = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
  if (!altGr && (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return true;
  for (QChar c : text) {
    if (c.unicode() >= 0x20 && c.unicode() != 0x7f) return false;
  }
  return true;
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), up_(new QToolButton(edit_)), down_(new QToolButton(edit_)) {
  edit_->setObjectName(QStringLiteral("Edit"));
  edit_->setContextMenuPolicy(Qt::DefaultContextMenu);
  edit_->setTextMargins(0, 0, kArrowWidth, 0);
  setFocusProxy(edit_);
  setFocusPolicy(edit_->focusPolicy());
  edit_->setAttribute(Qt::WA_InputMethodEnabled, false);  // every character goes through the key filter
  edit_->setAcceptDrops(false);                           // text dropped from another program would skip the key filter
  edit_->installEventFilter(this);

  up_->setObjectName(QStringLiteral("Up"));
  down_->setObjectName(QStringLiteral("Down"));
  up_->setAccessibleName(QStringLiteral("Up"));
  down_->setAccessibleName(QStringLiteral("Down"));
  for (QToolButton* arrow : {up_, down_}) {
    arrow->setArrowType(arrow == up_ ? Qt::UpArrow : Qt::DownArrow);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setAutoRepeat(true);
    arrow->setCursor(Qt::ArrowCursor);
    arrow->setIconSize(QSize(7, 4));
    const int delta = arrow == up_ ? 1 : -1;
    connect(arrow, &QToolButton::clicked, this, [this, delta] {
      // A click on an arrow puts the caret into the field, as typing into it would.
      if (!edit_->hasFocus() && isVisible()) edit_->setFocus(Qt::MouseFocusReason);
      stepBy(delta);
    });
  }
  connect(edit_, &QLineEdit::textChanged, this, [this] {
    // Typing, pasting, cutting or undoing in a field whose focus was given back enters it, before
    // the change is passed on.
    if (!settingText_) enterIfGivenBack();
    emit changed();
  });
  // Screen readers hear the number change, however it changes.
  connect(edit_, &QLineEdit::textChanged, this, [this] {
    QAccessibleValueChangeEvent event(this, value());
    QAccessible::updateAccessibility(&event);
  });
  InstallAccessibleControls();
  setMinimumSize(kArrowWidth + 12, 16);
}

void SpinEdit::setRange(std::int32_t minimum, std::int32_t maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

void SpinEdit::setMinimum(std::int32_t minimum) { minimum_ = minimum; }

std::int32_t SpinEdit::minimum() const { return minimum_; }

std::int32_t SpinEdit::maximum() const { return maximum_; }

bool SpinEdit::hasBounds() const { return minimum_ != maximum_; }

void SpinEdit::setValue(std::int32_t v) {
  if (hasBounds()) v = std::clamp(v, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
  setText(QString::number(v));
}

std::int32_t SpinEdit::value() const { return ParseInt32(edit_->text()).value_or(minimum_); }

void SpinEdit::normalize() { setValue(value()); }

std::int32_t SpinEdit::committedValue() {
  normalize();
  return value();
}

QString SpinEdit::text() const { return edit_->text(); }

void SpinEdit::setText(const QString& text) {
  if (edit_->text() == text) return;
  settingText_ = true;
  edit_->setText(text);
  settingText_ = false;
}

QLineEdit* SpinEdit::lineEdit() const { return edit_; }

int SpinEdit::refusedKeys() const { return refused_; }

void SpinEdit::giveFocusBack() {
  inside_ = false;  // a stay the window ended itself: no exit follows
  givenBack_ = true;
  edit_->selectAll();
  if (edit_->hasFocus()) {
    emit focusReturned();
  } else {
    edit_->setFocus(Qt::OtherFocusReason);
  }
}

bool SpinEdit::hasFocusGivenBack() const { return givenBack_; }

void SpinEdit::enterIfGivenBack() {
  if (!givenBack_ || !edit_->hasFocus()) return;
  givenBack_ = false;
  inside_ = true;
  emit entered();
}

void SpinEdit::stepBy(int delta) {
  enterIfGivenBack();
  std::int64_t next = static_cast<std::int64_t>(value()) + delta;
  next = std::clamp(next, kInt32Min, kInt32Max);
  setValue(static_cast<std::int32_t>(next));
  edit_->selectAll();
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) return false;
        stepBy(key->key() == Qt::Key_Up ? 1 : -1);
        return true;
      }
      if (IsEnter(key->key())) {
        ++refused_;
        QApplication::beep();
        return true;
      }
      if (IsControlKey(*key)) return false;
      const QString text = key->text();
      const QString separator = QLocale().decimalPoint();
      const bool allowed =
          text == u"+" || text == u"-" || text == separator || (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9');
      if (allowed) return false;
      ++refused_;
      QApplication::beep();
      return true;
    }
    case QEvent::FocusIn:
      if (givenBack_) {
        emit focusReturned();
      } else if (!inside_) {
        inside_ = true;
        emit entered();
      }
      return false;
    case QEvent::MouseButtonPress:
      enterIfGivenBack();  // a click into the field enters it
      return false;
    case QEvent::FocusOut: {
      // Focus passing to a popup (the menu, a context menu) or to another window does not leave
      // the field; it comes back to it afterwards.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
      leave();
      return false;
    }
    default: return false;
  }
}

void SpinEdit::hideEvent(QHideEvent* event) {
  // Hiding the field (its page, the page control) while it has the focus leaves it at once,
  // whether or not a focus-out event follows. Minimising the window does not.
  if (!event->spontaneous()) leave();
  QWidget::hideEvent(event);
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  edit_->setGeometry(rect());
  const int frame = edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit_);
  const int inner = height() - 2 * frame;
  const int upHeight = inner / 2;
  up_->setGeometry(width() - frame - kArrowWidth, frame, kArrowWidth, upHeight);
  down_->setGeometry(width() - frame - kArrowWidth, frame + upHeight, kArrowWidth, inner - upHeight);
}

void SpinEdit::leave() {
  if (givenBack_) {
    givenBack_ = false;
    emit focusReturnEnded();
  }
  if (!inside_) return;
  inside_ = false;
  emit exited();
}
