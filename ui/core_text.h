// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Text from the savefile core as the windows show it.
#pragma once

#include <QString>
#include <string>

namespace tovarin::ui {

// Text from the savefile core: UTF-8 (the program's texts, most paths), with every byte that is not
// part of well-formed UTF-8 read as a single-byte character (a character's name, a file name from
// an old disk), so that every byte shows as something.
QString FromCoreText(const std::string& text);

}  // namespace tovarin::ui
