// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/menu_shortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

// Returns the first enabled action in the window's action list whose shortcut exactly matches the
// pressed key combination. A null window yields null. So does a key code that is zero, unknown, or
// a lone Ctrl, Shift, Alt or Meta press, since those are only part of a combination.
QAction* MenuShortcutFor(const QWidget* window, const QKeyEvent& key) {
  if (!window) return nullptr;
  const int code = key.key();
  if (code == 0 || code == Qt::Key_unknown || code == Qt::Key_Control || code == Qt::Key_Shift || code == Qt::Key_Alt ||
      code == Qt::Key_Meta)
    return nullptr;
  const QKeySequence pressed(key.keyCombination());
  for (QAction* action : window->actions()) {
    if (!action->isEnabled()) continue;
    for (const QKeySequence& shortcut : action->shortcuts()) {
      if (shortcut.matches(pressed) == QKeySequence::ExactMatch) return action;
    }
  }
  return nullptr;
}
