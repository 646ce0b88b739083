// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The menu's shortcuts work wherever the keyboard focus is: a text field does not keep Ctrl+A for
// itself, and an open drop-down list closes first (as Escape would) and lets the command run.
#pragma once

class QAction;
class QKeyEvent;
class QWidget;

// The enabled action of `window` whose shortcut is exactly this key, or null.
QAction* MenuShortcutFor(const QWidget* window, const QKeyEvent& key);
