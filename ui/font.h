// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The program's font: MS Sans Serif at 8 points (11 pixels), or the closest font there is.
#pragma once

#include <QFont>

namespace tovarin::ui {

constexpr int kFontPixels = 11;  // 8 points at 96 pixels per inch

QFont ProgramFont();

// The height a line of text in `font` needs, tails of g, p and y included. Qt's own line spacing
// falls short for some fonts: Tahoma from Wine gives 10 pixels at 11, fewer than its letters need.
int LineHeight(const QFont& font);

}  // namespace tovarin::ui
