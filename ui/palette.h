// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The program's colours.
#pragma once

class QWidget;

namespace tovarin::ui {

// Black text in `widget` and everything in it, whatever the desktop's colours: labels, the text
// in fields and the captions of buttons.
void SetBlackText(QWidget* widget);

}  // namespace tovarin::ui
