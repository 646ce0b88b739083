// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The command line both tools read: options and operands in any order, "--" ends the options,
// "-h" or "--help" asks for the usage.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tovarin::cli {

// The exit codes both tools share.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;  // the command line itself is wrong

struct CommandLine {
  bool Help = false;              // -h or --help came before any unknown option
  std::string UnknownOption;      // the first argument that looks like an option but is none
  std::set<std::string> Options;  // the known options given
  std::vector<std::string> Operands;

  bool Has(std::string_view option) const { return Options.count(std::string(option)) > 0; }
};

enum class DashOperands {
  // Every argument that starts with "-" before "--" is an option.
  Never,
  // After the first operand, an argument that starts with "-" and is no known option is an operand.
  AfterFirstOperand,
};

// Reads `arguments` (without the program's name) up to the end, the help option or the first
// unknown option.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> known,
                             DashOperands dashOperands);

// What a tool answers before anything else: for -h or --help, the usage on `out` and kExitOk; for
// an unknown option, "PROGRAM: unknown option X" and the usage on `err`, and kExitUsage; nothing
// when the command line is one to carry out.
std::optional<int> AnswerHelpOrUnknownOption(const CommandLine& line, std::string_view program, std::string_view usage,
                                             std::ostream& out, std::ostream& err);

}  // namespace tovarin::cli
