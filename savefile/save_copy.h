// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Save Copy As: the open savefile with the player's edits, written into a new file while the open
// file stays as it is. What a save would write goes into the copy instead, so edits stranded by a
// savefile that the game replaced or removed are kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "savefile/file_system.h"
#include "savefile/messages.h"
#include "savefile/state.h"

namespace tovarin {

// The largest piece a copy reads from the savefile at once.
inline constexpr std::int64_t kCopyChunkSize = std::int64_t{1} << 20;

// The name Save Copy As suggests: "NAME copy.svg" in the savefile's folder, NAME the savefile's
// name without its ".svg".
std::string SuggestedCopyName(const std::string& savefile);

// Writes a copy of the open savefile as `target`: the file's bytes as they are now (holes kept as
// holes) with every write a save would make written over them (save_writes.h), as
// "<target>.partial", synced, given the savefile's permission bits, renamed to `target` and the
// folder synced; a copy that fails is removed, so a copy is whole or not there. Neither the open
// file nor the state changes. Refused, with nothing written, when `target` is the open file (by
// its identity, whatever path leads to it) or any name already there. Returns the message to show
// when refused or failed; nothing once the copy is made.
std::optional<Message> SaveCopy(const SavefileState& state, const std::string& target,
                                FileSystem& files = SystemFileSystem());

}  // namespace tovarin
