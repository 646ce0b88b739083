// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The program's colours: one light palette for every window of the program, whatever the
// desktop's theme, so that the window, its menus, the message boxes and the dialogs look alike
// and read well on a dark desktop as on a light one.
#pragma once

#include <QPalette>

class QWidget;

namespace tovarin::ui {

// Black text on light face colours, white fields, a navy selection with white text, grey
// disabled text; every role of every colour group is set, so nothing of the desktop's palette
// shows through.
QPalette ProgramPalette();

// Gives `window` (and everything in it) the program's palette: the main window, the info
// dialogs, the message boxes, the Open and Save dialogs and the menus.
void UseProgramPalette(QWidget* window);

// The program's palette for the whole application, tooltips included: everything a window
// opens later (a list's drop-down, a field's context menu) has it too.
void UseProgramPaletteEverywhere();

// The contrast ratio of two colours, 1 to 21, as WCAG 2 defines it.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace tovarin::ui
