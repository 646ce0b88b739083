// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The local time on Windows: the C runtime's localtime_s (its arguments the other way round).
#include "savefile/local_time.h"

namespace tovarin {

bool LocalTimeAt(std::time_t seconds, std::tm& local) { return ::localtime_s(&local, &seconds) == 0; }

}  // namespace tovarin
