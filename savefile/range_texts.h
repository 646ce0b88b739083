// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The texts that tell a player the range of a numeric field: its tooltip ("1 .. 50") and the hint
// the status bar shows while the field has the keyboard ("Min: 1 ; Max: 50"), both made from the
// range of the field's rule. A rule whose texts say more than its range, or other than it, holds
// that as its note.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovarin {

struct RangeNote {
  std::string_view Tooltip;     // the words after the tooltip's range
  std::string_view Hint;        // the words after the hint's range
  bool HintFromZero = false;    // the hint gives 0 as the minimum (the words after it tell the rest)
  bool MaximumUnknown = false;  // the hint gives "?" as the maximum: the field takes any number
};

// A status counter: -1 makes the condition permanent.
inline constexpr RangeNote kPermanentNote{"  (-1 means permanent)", " ; -1 = permanent", true, false};
// Alignment: which sign is which alignment.
inline constexpr RangeNote kAlignmentNote{"  (Negative for Chaotic; 0 for Neutral=; positive for Lawful)", "", false,
                                          false};
// The elapsed years: no bound the game keeps to.
inline constexpr RangeNote kAnyYearsNote{"", "", false, true};

// "1 .. 50", and the note's words.
std::string RangeTooltipText(std::int32_t minimum, std::int32_t maximum, const RangeNote& note = {});
// "Min: 1 ; Max: 50", and the note's words.
std::string RangeHintText(std::int32_t minimum, std::int32_t maximum, const RangeNote& note = {});

}  // namespace tovarin
