// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/device_name.h"

#include <gtest/gtest.h>

#include <string>

namespace tovarin {
namespace {

// The names Windows opens as devices in any folder, and names a savefile may well have that only
// look like them.
TEST(DeviceName, WindowsDevicesAreKnownByTheLastPartOfThePath) {
  struct Case {
    std::string path;
    bool device;
  };
  const Case cases[] = {
      {"CON", true},
      {"con", true},
      {"NUL", true},
      {"nul.svg", true},
      {"Aux.tar.gz", true},
      {"prn ", true},
      {"PRN  .svg", true},
      {"NUL:", true},
      {"C:NUL", true},
      {"C:\\Spiele\\Ulvane\\con.svg", true},
      {"C:/Spiele/Ulvane/LPT1.svg", true},
      {"\\\\.\\CON", true},
      {"COM0", true},
      {"com9.svg", true},
      {"COM\xC2\xB9", true},
      {"lpt\xC2\xB3.svg", true},
      {"CONIN$", true},
      {"conout$", true},
      {"", false},
      {"C:\\", false},
      {"character.svg", false},
      {"console.svg", false},
      {"nul_hero.svg", false},
      {"my con.svg", false},
      {"CON\\character.svg", false},  // a folder of that name is no device
      {"COM10", false},
      {"COM", false},
      {"LPT\xC2\xB4", false},
      {".nul", false},
      {"C:\\Spiele\\D:NUL", false},  // a drive only at the start of the path
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWindowsDeviceName(c.path), c.device) << c.path;
  }
}

}  // namespace
}  // namespace tovarin
