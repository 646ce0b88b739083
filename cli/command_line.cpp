// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "cli/command_line.h"

#include <algorithm>
#include <ostream>

namespace tovarin::cli {

// Walks the arguments once, left to right. A known option given twice is kept once. The walk stops
// at the help option or at the first unknown option, so nothing after either is read.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> known,
                             DashOperands dashOperands) {
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string& a : arguments) {
    if (optionsEnded) {
      line.Operands.push_back(a);
    } else if (a == "--help" || a == "-h") {
      line.Help = true;
      break;
    } else if (a == "--") {
      // From here on every argument is an operand, even "--help".
      optionsEnded = true;
    } else if (std::find(known.begin(), known.end(), a) != known.end()) {
      line.Options.insert(a);
    } else if (a.size() > 1 && a[0] == '-' && (dashOperands == DashOperands::Never || line.Operands.empty())) {
      line.UnknownOption = a;
      break;
    } else {
      line.Operands.push_back(a);
    }
  }
  return line;
}

std::optional<int> AnswerHelpOrUnknownOption(const CommandLine& line, std::string_view program, std::string_view usage,
                                             std::ostream& out, std::ostream& err) {
  if (line.Help) {
    out << usage;
    return kExitOk;
  }
  if (!line.UnknownOption.empty()) {
    err << program << ": unknown option " << line.UnknownOption << "\n" << usage;
    return kExitUsage;
  }
  return std::nullopt;
}

}  // namespace tovarin::cli
