// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Random savefiles for the tests that load and save hundreds of them, and for comparing builds:
// every block filled with values in and out of their ranges, the tables put anywhere the searches
// can find them (across the edges of their search windows too), a Skills table the game would
// not write now and then, and sometimes items the search misses.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tovarin::test {

struct GeneratedSavefile {
  std::vector<std::uint8_t> bytes;
  std::int64_t skills = -1, weaponSkills = -1, equipment = -1;  // where the tables were put
  int items = 0;
  bool equipmentFound = false;  // whether the search can find the items where they were put
  bool tidySkills = true;       // the Skills table as the game writes it
};

// The same savefiles, in the same order, for the same seed.
class SavefileGenerator {
 public:
  explicit SavefileGenerator(std::uint32_t seed);
  ~SavefileGenerator();
  SavefileGenerator(const SavefileGenerator&) = delete;
  SavefileGenerator& operator=(const SavefileGenerator&) = delete;
  GeneratedSavefile Next();

 private:
  class Generator;
  std::unique_ptr<Generator> generator_;
};

}  // namespace tovarin::test
