// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The data home on Windows: the account's local application data folder (%LOCALAPPDATA%), as the
// shell names it.
// windows.h first: the shell's headers build on it.
#include <windows.h>
//
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "savefile/data_folder.h"
#include "savefile/wide_text.h"

namespace tovarin {

std::string PlatformDataHome() {
  PWSTR folder = nullptr;
  std::string home;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder)) && folder != nullptr) {
    const std::wstring_view text(folder);
    home = Utf8Of(std::u16string(text.begin(), text.end()));
  }
  ::CoTaskMemFree(folder);
  return home;
}

}  // namespace tovarin
