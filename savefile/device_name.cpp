// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/device_name.h"

#include <string>

#include "savefile/ascii.h"

namespace tovarin {

bool IsWindowsDeviceName(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (slash == std::string_view::npos && name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  // The device's name ends at the first dot (an extension) or colon ("NUL:"); spaces before are
  // dropped as Windows drops them.
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const std::string lower = LowerAscii(name);
  if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul" || lower == "conin$" || lower == "conout$") {
    return true;
  }
  const std::string_view view = lower;
  if (view.size() < 4 || (view.substr(0, 3) != "com" && view.substr(0, 3) != "lpt")) return false;
  const std::string_view number = view.substr(3);
  // A digit, or the UTF-8 of a superscript one, two or three.
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" || number == "\xC2\xB2" ||
         number == "\xC2\xB3";
}

}  // namespace tovarin
