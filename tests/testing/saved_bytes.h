// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Checks of a savefile's bytes after a save that name the bytes that differ rather than print the
// whole file.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace tovarin::test {

// Every byte of `after` equals `expected`; the first bytes that differ are named.
void ExpectSameBytes(const std::vector<std::uint8_t>& after, const std::vector<std::uint8_t>& expected);
// Every byte of `after` equals `before`, except the int32 fields listed, which hold the values given.
void ExpectOnlyChanged(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                       const std::map<std::int64_t, std::int32_t>& changed);
// The little-endian int32 at `offset`.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::int64_t offset);

}  // namespace tovarin::test
