// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/range_texts.h"

namespace tovarin {

std::string RangeTooltipText(std::int32_t minimum, std::int32_t maximum, const RangeNote& note) {
  return std::to_string(minimum) + " .. " + std::to_string(maximum) + std::string(note.Tooltip);
}

std::string RangeHintText(std::int32_t minimum, std::int32_t maximum, const RangeNote& note) {
  const std::string shownMinimum = std::to_string(note.HintFromZero ? 0 : minimum);
  const std::string shownMaximum = note.MaximumUnknown ? "?" : std::to_string(maximum);
  return "Min: " + shownMinimum + " ; Max: " + shownMaximum + std::string(note.Hint);
}

}  // namespace tovarin
