// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "cli/program_main.h"

#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <string_view>

#include "savefile/wide_text.h"
#endif

namespace tovarin::cli {

#ifdef _WIN32
namespace {

// A console shows the UTF-8 output as UTF-8 while the tool runs, and gets its own code page back
// after it.
class Utf8Console {
 public:
  Utf8Console() : before_(::GetConsoleOutputCP()) {
    DWORD mode = 0;
    console_ = ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0 && before_ != 0;
    if (console_) ::SetConsoleOutputCP(CP_UTF8);
  }
  ~Utf8Console() {
    if (console_) ::SetConsoleOutputCP(before_);
  }
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  UINT before_;
  bool console_ = false;
};

}  // namespace

int ProgramMain(ToolRun run, int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int k = 1; k < argc; ++k) {
    const std::wstring_view argument(argv[k]);
    arguments.push_back(Utf8Of(std::u16string(argument.begin(), argument.end())));
  }
  // The bytes as written: no "\r" before each "\n", so that the output is the same as elsewhere.
  std::cout.flush();
  std::cerr.flush();
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  const Utf8Console console;
  const int code = run(arguments, std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  return code;
}
#else
int ProgramMain(ToolRun run, int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return run(arguments, std::cout, std::cerr);
}
#endif

}  // namespace tovarin::cli
