// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/flag_box_navigator.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <cstdlib>

FlagBoxNavigator::FlagBoxNavigator(QObject* parent, std::vector<QCheckBox*> sequence, Ends ends)
    : QObject(parent), sequence_(std::move(sequence)), ends_(ends) {
  for (std::size_t i = 0; i < sequence_.size(); ++i) {
    QCheckBox* box = sequence_[i];
    // Only the first box takes Tab focus; the others take focus by click or by this filter's
    // setFocus, so Tab skips them. Chaining the tab order in sequence order keeps that single stop
    // in place.
    box->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
    box->installEventFilter(this);
    if (i > 0) QWidget::setTabOrder(sequence_[i - 1], box);
  }
}

bool FlagBoxNavigator::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Only unmodified keys are handled; the keypad flag is masked off so keypad arrows still count,
  // while Shift or Ctrl with an arrow passes on.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  auto* box = qobject_cast<QCheckBox*>(watched);
  const int at = IndexOf(box);
  // A watched object that is not one of the sequence's boxes is left alone.
  if (at < 0) return false;

  QCheckBox* target = nullptr;
  bool forward = true;
  switch (key->key()) {
    case Qt::Key_Up:
      target = Step(at, -1);
      forward = false;
      break;
    case Qt::Key_Down: target = Step(at, +1); break;
    case Qt::Key_Left:
      target = Sideways(box, false);
      // The fallback applies only when every box shares one x. In a group with columns, a key with
      // no column on that side is used up.
      if (!target && !HasOtherColumn(box)) target = Step(at, -1);
      forward = false;
      break;
    case Qt::Key_Right:
      target = Sideways(box, true);
      if (!target && !HasOtherColumn(box)) target = Step(at, +1);
      break;
    default: return false;
  }
  // Where there is nowhere to go, the key is simply used up.
  if (target) target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

int FlagBoxNavigator::IndexOf(const QCheckBox* box) const {
  for (std::size_t i = 0; i < sequence_.size(); ++i)
    if (sequence_[i] == box) return static_cast<int>(i);
  return -1;
}

QCheckBox* FlagBoxNavigator::Step(int at, int delta) const {
  const int count = static_cast<int>(sequence_.size());
  int to = at + delta;
  // Example: count 5, at 0, delta -1 gives -1, and (-1 % 5 + 5) % 5 = 4, the last box. With Stop,
  // -1 fails the range check.
  if (ends_ == Ends::Wrap) to = (to % count + count) % count;
  if (to < 0 || to >= count) return nullptr;
  return sequence_[static_cast<std::size_t>(to)];
}

bool FlagBoxNavigator::HasOtherColumn(const QCheckBox* box) const {
  for (const QCheckBox* other : sequence_)
    if (other->x() != box->x()) return true;
  return false;
}

QCheckBox* FlagBoxNavigator::Sideways(const QCheckBox* box, bool right) const {
  QCheckBox* best = nullptr;
  int bestDx = 0;
  int bestDy = 0;
  for (QCheckBox* other : sequence_) {
    const int dx = other->x() - box->x();
    if (right ? dx <= 0 : dx >= 0) continue;
    const int adx = std::abs(dx);
    const int ady = std::abs(other->y() - box->y());
    // The smallest x distance wins, then the smallest y distance. On a full tie the earlier box in
    // the sequence stays.
    if (!best || adx < bestDx || (adx == bestDx && ady < bestDy)) {
      best = other;
      bestDx = adx;
      bestDy = ady;
    }
  }
  return best;
}
