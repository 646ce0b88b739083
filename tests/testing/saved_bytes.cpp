// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/saved_bytes.h"

#include <gtest/gtest.h>

#include "savefile/le.h"

namespace tovarin::test {

void ExpectSameBytes(const std::vector<std::uint8_t>& after, const std::vector<std::uint8_t>& expected) {
  // ASSERT_EQ returns from this function when the sizes differ, so the loop below never indexes
  // past the end of the shorter vector.
  ASSERT_EQ(after.size(), expected.size());
  int reported = 0;
  // Stops after ten differing bytes so a file that differs everywhere does not flood the log; once
  // ten are reported, the bytes after them are not compared.
  for (std::size_t i = 0; i < after.size() && reported < 10; ++i) {
    if (after[i] != expected[i]) {
      ADD_FAILURE() << "byte " << i << " is " << int(after[i]) << ", expected " << int(expected[i]);
      ++reported;
    }
  }
}

void ExpectOnlyChanged(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                       const std::map<std::int64_t, std::int32_t>& changed) {
  std::vector<std::uint8_t> expected = before;
  // The expected file is `before` with each listed value written over it by PutI32, so any other
  // byte that changed shows up as a mismatch; the map holds each offset once.
  for (const auto& [offset, value] : changed) PutI32(expected.data() + offset, value);
  ExpectSameBytes(after, expected);
}

std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::int64_t offset) {
  return GetI32(bytes.data() + offset);
}

}  // namespace tovarin::test
