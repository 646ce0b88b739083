// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Windows' error numbers as the program reports errors: the ones it tells apart (a full disk, a
// name taken, a file held, no such file) as the same portable conditions as elsewhere, so that
// messages read alike on every system; any other as the system's own.
#pragma once

#include <windows.h>

#include <system_error>

namespace tovarin {

std::error_code WindowsError(DWORD error);

// The calling thread's last error.
inline std::error_code LastWindowsError() { return WindowsError(::GetLastError()); }

}  // namespace tovarin
