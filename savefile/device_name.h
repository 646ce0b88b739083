// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// On Windows some names are devices in every folder: CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to
// LPT9 (and COM or LPT with a superscript 1, 2 or 3), CONIN$ and CONOUT$, in any letter case, with
// any extension after them ("nul.svg" is NUL) and spaces before it. Opening one may wait for the
// console or a printer; the program refuses such a name before it opens anything.
#pragma once

#include <string_view>

namespace tovarin {

// Whether the last part of a path (after the last "\" or "/", and after a drive's "C:") is such a
// device name.
bool IsWindowsDeviceName(std::string_view path);

}  // namespace tovarin
