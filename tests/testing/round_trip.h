// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// One load and two saves of a savefile held in memory, run the way the window runs them: load,
// expand the Skills table for display, (optionally edit), compact it again, write everything
// back; then save once more without edits. The result says what a save must never do: change the
// file's size, touch a byte outside the blocks and tables it read, write a table byte that did
// not change since the file last held that table, write back other bytes than it holds, or lose a
// skill entry.
//
// Shared by the fuzzer and the property test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "savefile/messages.h"
#include "savefile/state.h"

namespace tovarin::roundtrip {

// What one run found.
struct Outcome {
  std::string Failure;  // empty when every check held
  SavefileState State;  // after the saves
  std::vector<Message> LoadMessages;
  std::vector<std::uint8_t> Saved;  // the file after the first save
};

// Loads `original`, optionally edits everything (with the edits `editSeed` picks), saves, saves
// again without edits, and checks; the first failed check ends the run.
Outcome Run(const std::vector<std::uint8_t>& original, bool edit = false, std::uint32_t editSeed = 1);

}  // namespace tovarin::roundtrip
