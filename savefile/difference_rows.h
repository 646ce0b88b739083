// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The differences between two savefiles as rows of text: each named as tovarin-inspect --diff
// names it, with what each file holds, for a list or a message to show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "savefile/differences.h"
#include "savefile/state.h"

namespace tovarin {

struct DifferenceRow {
  std::string Name;  // "Level", "Skills[Alchemy]", "Size", "Bytes[100..103]", ...
  std::string A, B;  // what each file holds there (UTF-8)
};

// At most kShownRunBytes lower-case hexadecimal bytes separated by spaces, then " …" when the run
// is longer.
std::string HexBytes(const std::vector<std::uint8_t>& bytes, std::int64_t runLength);

// One row per difference, in the order --diff reports them: the parts loaded from one file only
// ("loaded" / "not loaded"), the named values (numbers in decimal, texts as text), the items one
// file carries beyond the other's last (its object's name, "(none)" in the other file), "Size",
// the runs of other bytes in hexadecimal, and "Bytes…" with the count of runs not reported.
// `a` and `b` are the states the differences were found between.
std::vector<DifferenceRow> DifferenceRows(const Differences& differences, SavefileState& a, SavefileState& b);

}  // namespace tovarin
