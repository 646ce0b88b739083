// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The one folder where every program of the editor keeps what it writes besides the savefile:
// the backups and the save journals.
#pragma once

#include <string>

namespace tovarin {

// $XDG_DATA_HOME/tovarin32 when XDG_DATA_HOME is an absolute path, else the platform's folder for
// a program's data: $HOME/.local/share/tovarin32 on Linux (the account's home folder when HOME is
// not set), the local application data folder's tovarin32 on Windows (%LOCALAPPDATA%\tovarin32).
// Empty when there is none.
std::string DataFolder();

// The platform's folder for programs' data, without the program's name; empty when there is none.
std::string PlatformDataHome();

}  // namespace tovarin
