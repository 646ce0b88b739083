// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Environment variables on Windows: read in UTF-16, given as UTF-8.
#include <stdlib.h>

#include <string_view>

#include "savefile/environment.h"
#include "savefile/wide_text.h"

namespace tovarin {

std::optional<std::string> EnvironmentVariable(const std::string& name) {
  const std::optional<std::u16string> wideName = Utf16Of(name);
  if (!wideName) return std::nullopt;
  const wchar_t* value = ::_wgetenv(std::wstring(wideName->begin(), wideName->end()).c_str());
  if (value == nullptr) return std::nullopt;
  const std::wstring_view text(value);
  return Utf8Of(std::u16string(text.begin(), text.end()));
}

}  // namespace tovarin
