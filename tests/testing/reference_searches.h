// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The reference table searches: each reads the file on its own, one 65534-byte window at a time
// (a positional read per window), and tests every position of each window as the window's rules
// say, with nothing shared between searches or between windows. The searches of the savefile
// core share one read of the file and skip what a window before already tested; they must find
// exactly what these find, on every input. The tests and the fuzzer compare the two.
#pragma once

#include <cstdint>

#include "savefile/file_device.h"
#include "savefile/window_scan.h"

namespace tovarin::reference {

// X (before any adjustment), or -1.
std::int64_t FindSkillsPattern(FileDevice& file);
std::int64_t FindWeaponSkillsPattern(FileDevice& file);
// The window and position of the first three TurnStamps equal to turnCounter, in the windows that
// start at or before lastWindowStart.
ScanMatch FindItemStamps(FileDevice& file, std::int32_t turnCounter, std::int64_t lastWindowStart);

// The offsets a load sets for the Skills, Weapon Skills and Equipment tables (-1 when not found),
// as the reference searches find them: the Equipment search only when the Skills table is found
// and the file's turn counter is 3 or more (skillsReadable: the Skills table could also be read,
// which the load needs before it looks for items).
struct TableOffsets {
  std::int64_t Skills = -1;
  std::int64_t WeaponSkills = -1;
  std::int64_t Equipment = -1;
  bool operator==(const TableOffsets&) const = default;
};
TableOffsets LoadOffsets(FileDevice& file, bool skillsReadable = true);

}  // namespace tovarin::reference
