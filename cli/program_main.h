// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The start of both tools: the command line in UTF-8, whatever the system gave it in, and the
// standard streams set up for the output, which is always UTF-8 with "\n" line ends.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tovarin::cli {

// A tool's work: the arguments after the program's name, the output and the error output.
using ToolRun = int (*)(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

#ifdef _WIN32
// The arguments of wmain, in UTF-16: a name such as "Zoë.svg" arrives whole, which the narrow
// arguments (in the system's ANSI code page) cannot promise.
int ProgramMain(ToolRun run, int argc, wchar_t** argv);
#else
int ProgramMain(ToolRun run, int argc, char** argv);
#endif

}  // namespace tovarin::cli
