// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The editor's data folder: XDG_DATA_HOME wins on every platform when it is set to an absolute path.
#include "savefile/data_folder.h"

#include <filesystem>

#include "savefile/environment.h"
#include "savefile/wide_text.h"

namespace tovarin {

std::string DataFolder() {
  if (const std::optional<std::string> data = EnvironmentVariable("XDG_DATA_HOME")) {
    const std::filesystem::path folder = NativePath(*data);
    if (folder.is_absolute()) return PathText(folder / "tovarin32");
  }
  const std::string home = PlatformDataHome();
  if (home.empty()) return {};
  return PathText(NativePath(home) / "tovarin32");
}

}  // namespace tovarin
