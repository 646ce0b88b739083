// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What another program (the game, left running) changed in the parts of the savefile the editor
// owns: the named values that differ between the file as the editor last read or wrote it (the
// image of its owned bytes) and the file now, for the question asked before a save overwrites
// them.
#pragma once

#include <string>
#include <vector>

#include "savefile/file_device.h"
#include "savefile/state.h"

namespace tovarin {

// The question lists at most this many values, then how many more differ.
inline constexpr int kMostListedChanges = 10;

// One line per named value that differs, in the order tovarin-inspect --diff reports them, as
// "NAME: A → B" with the values as ValueText prints them; after kMostListedChanges lines, "and N
// more"; then "Size: A → B" when the file's size changed. Each part is read at the place it was
// loaded from; a part the file no longer holds in full is left out. Empty when nothing named
// differs and the size is the same.
std::vector<std::string> ChangesByAnotherProgram(const SavefileState& state, FileDevice& file);

}  // namespace tovarin
