// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The fuzzer's seed savefiles, built with the test kit: the typical savefile, cut at the places
// where blocks and tables end, and variants that take every branch of the load (tables missing,
// too few turns or items, too many items, an untidy Skills table, tables at the edges of the
// search windows, items over the fixed blocks). The tests load every one of them too.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tovarin::test {

struct SeedSavefile {
  std::string Name;
  std::vector<std::uint8_t> Bytes;
};

std::vector<SeedSavefile> SeedSavefiles();

}  // namespace tovarin::test
