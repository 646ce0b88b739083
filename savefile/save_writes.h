// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The writes of a save, worked out before any is made: every loaded block whole and every loaded
// table's changed runs, in the savefile's order, each with the bytes the file holds there now. A
// save makes exactly these writes; its journal keeps them; a failed save puts their bytes back.
#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "savefile/file_device.h"
#include "savefile/journal.h"
#include "savefile/state.h"

namespace tovarin {

struct SavePlan {
  std::vector<SaveWrite> Writes;
  std::string Problem;  // why the file cannot take the save; empty when it can
};

// The writes a save of `state` makes into `file`, in the order it makes them: blocks whole, each
// table's runs of bytes that differ from its copy as read. The last 12 bytes of the Spells table
// are the first 12 of the Skills table: while the Skills table is loaded it alone writes them,
// after the Spells table. A file that no longer holds every part in full (another program cut it
// short) cannot take the save.
SavePlan PlanSave(const SavefileState& state, FileDevice& file);

// Makes the writes in order, then syncs; stops at the first that fails and gives its reason.
std::error_code MakeWrites(FileDevice& file, const std::vector<SaveWrite>& writes);

// Writes each write's bytes (or, `before`, the bytes it replaced) into the image of the owned
// bytes, so that the image follows what the file now holds.
void FollowWrites(OwnedBytes& image, const std::vector<SaveWrite>& writes, bool before = false);

// Makes the image of the owned bytes for the parts just loaded: every loaded block and table,
// written into it in the savefile's order, so that bytes two parts share hold what a save would
// leave there.
void OwnLoadedParts(SavefileState& state);

}  // namespace tovarin
