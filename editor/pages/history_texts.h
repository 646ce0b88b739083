// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The background texts of the character's life history: ten per stage of life, item v of a
// stage being the text the game stores as value v.
#pragma once

#include <array>
#include <string_view>

namespace tovarin {

inline constexpr int kHistoryTextCount = 10;

// By stage: 0 Early childhood, 1 Childhood, 2 Youth, 3 Young adulthood.
extern const std::array<std::array<std::string_view, kHistoryTextCount>, 4> kHistoryTexts;

}  // namespace tovarin
