// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Savefiles for the benchmarks, built with the test kit.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/testing/typical_savefile.h"

namespace tovarin::bench {

// The typical savefile grown to `size` bytes with zeros: the tables stay near the start.
inline std::vector<std::uint8_t> TypicalSavefileOfSize(std::int64_t size) {
  test::SavefileBuilder builder = test::TypicalSavefile();
  builder.Data().resize(static_cast<std::size_t>(size));
  return builder.Build();
}

// Every block at its place and every table near the end, so that each search crosses almost the
// whole file before it finds its table. `size` is at least 256 KiB.
inline std::vector<std::uint8_t> SavefileWithTablesNearEnd(std::int64_t size) {
  test::SavefileBuilder builder = test::TypicalSavefile();
  // Blank the typical tables, which all lie past the fixed blocks (those end before 34200).
  const std::vector<std::uint8_t> blank(static_cast<std::size_t>(test::typical::kSize) - 36000, 0);
  builder.Bytes(36000, blank);
  builder.Data().resize(static_cast<std::size_t>(size));
  const std::int64_t skills = size - 20000;
  const std::vector<test::ItemSpec> items(test::typical::kItemCount);
  builder.Skills(skills, {{0, 12}, {5, 30}, {40, 7}})
      .WeaponSkills(size - 10000)
      .Equipment(skills - 40000, test::typical::kTurnCounter, items);
  return builder.Build();
}

}  // namespace tovarin::bench
