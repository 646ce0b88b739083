// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The data home on POSIX systems: ~/.local/share, the home folder taken from HOME or, when HOME
// is not set, from the account.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "savefile/data_folder.h"

namespace tovarin {
namespace {

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::string PlatformDataHome() {
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  return (std::filesystem::path(home) / ".local" / "share").string();
}

}  // namespace tovarin
