// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The machine's local time, for the times the program shows and the names it gives by them.
#pragma once

#include <ctime>

namespace tovarin {

// The local calendar time at `seconds` since the epoch; false when the system cannot tell. The
// one part that differs between systems, in the platform's file.
bool LocalTimeAt(std::time_t seconds, std::tm& local);

// How far the local time at `seconds` is ahead of UTC, in seconds (negative west of Greenwich);
// 0 when the system cannot tell the local time.
long UtcOffsetAt(std::time_t seconds);

}  // namespace tovarin
