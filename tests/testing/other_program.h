// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What another program (the game saving, a file manager, a backup tool) does to a savefile on
// disk, through handles of its own, never the editor's. Each says whether the system let it. Where
// a file the editor holds keeps every other program out (Windows: it is opened without sharing),
// each of them is refused while the file is held, and the file stays as it was; elsewhere the
// hold is a lock only the editor's own programs heed, and each of them goes through.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/testing/platform.h"

namespace tovarin::test {

inline constexpr bool kHeldFilesKeepOthersOut = kOnWindows;

// Writes `bytes` at `offset` (the file grows when they reach past its end).
[[nodiscard]] bool WriteAsAnotherProgram(const std::string& path, std::int64_t offset,
                                         const std::vector<std::uint8_t>& bytes);
// Shortens or lengthens the file to `size` bytes.
[[nodiscard]] bool ResizeAsAnotherProgram(const std::string& path, std::int64_t size);
// Puts a new file with `bytes` in the file's place: written beside it, then renamed over it, as
// games save. When the rename is refused, the new file is removed again.
[[nodiscard]] bool ReplaceAsAnotherProgram(const std::string& path, const std::vector<std::uint8_t>& bytes);
[[nodiscard]] bool RemoveAsAnotherProgram(const std::string& path);

// Another name for a file: a symbolic link where the system lets everybody make them, a hard link
// on Windows (where symbolic links need an administrator).
void MakeLink(const std::string& target, const std::string& link);

// The file's size on disk; -1 when there is no such file.
std::int64_t FileSizeOf(const std::string& path);

}  // namespace tovarin::test
