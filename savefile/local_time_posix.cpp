// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The local time on POSIX systems: localtime_r.
#include "savefile/local_time.h"

namespace tovarin {

bool LocalTimeAt(std::time_t seconds, std::tm& local) { return ::localtime_r(&seconds, &local) != nullptr; }

}  // namespace tovarin
