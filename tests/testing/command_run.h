// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A command-line program run in the test's own process, through its Run() with the arguments
// that follow the program's name.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tovarin::test {

// What a run printed and how it ended.
struct RunResult {
  int exitCode;
  std::string out, err;
};

// The Run() of tovarin-inspect or tovarin-edit.
using CommandMain = int (*)(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

RunResult RunCommand(CommandMain run, const std::vector<std::string>& arguments);

}  // namespace tovarin::test
