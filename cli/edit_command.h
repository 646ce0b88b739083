// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// tovarin-edit: applies named edits to a savefile with the window's rules, left to right, and
// saves it through the window's save path.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "savefile/file_system.h"

namespace tovarin::edit {

inline constexpr int kExitOk = cli::kExitOk;
inline constexpr int kExitFailed = 1;  // the file: cannot be opened, held, no savefile, table missing, write failed
inline constexpr int kExitUsage = cli::kExitUsage;  // the command: usage, unknown name, bad value, field not offered

// The whole command: arguments without the program name. Writes the summary (or the help text,
// or the list of names) to out, messages to err; returns the exit code.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
// The same through `files` (the tests' own file system).
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, FileSystem& files);

}  // namespace tovarin::edit
