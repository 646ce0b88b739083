// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/command_run.h"

#include <sstream>

namespace tovarin::test {

RunResult RunCommand(CommandMain run, const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int code = run(arguments, out, err);
  return {code, out.str(), err.str()};
}

}  // namespace tovarin::test
