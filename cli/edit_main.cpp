// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include <iostream>
#include <string>
#include <vector>

#include "cli/edit_command.h"

// Passes the arguments after the program name (none when argc is zero) to edit::Run and returns
// its exit code.
int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return tovarin::edit::Run(arguments, std::cout, std::cerr);
}
