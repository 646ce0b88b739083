// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The editor's data folder: XDG_DATA_HOME wins on every platform when it is set to an absolute path.
#include "savefile/data_folder.h"

#include <cstdlib>
#include <filesystem>

namespace tovarin {

std::string DataFolder() {
  namespace fs = std::filesystem;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && fs::path(data).is_absolute()) {
    return (fs::path(data) / "tovarin32").string();
  }
  const std::string home = PlatformDataHome();
  if (home.empty()) return {};
  return (fs::path(home) / "tovarin32").string();
}

}  // namespace tovarin
