// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "cli/json_report.h"
#include "cli/program_main.h"

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
  return tovarin::cli::ProgramMain(tovarin::inspect::Run, argc, argv);
}
