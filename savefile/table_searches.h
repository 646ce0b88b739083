// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The three table searches, each over its own window grid: what a window tests and how fast.
#pragma once

#include <array>
#include <cstdint>

#include "savefile/window_scan.h"

namespace tovarin {

// The Skills search: windows from 45056, each testing its positions 1280 to n - 4 in ascending
// order; a position passes with FF 00 A0 01 there and FF 00 20 bytes before.
class SkillsSearch : public WindowSearch {
 public:
  SkillsSearch();

 protected:
  Hit Test(const FileBytes& bytes, std::int64_t from, std::int64_t to, int rankBelow) const override;
};

// The Weapon Skills search: windows from 94208, each testing its positions 0 to n - 1281. A
// position passes for a row of kThresholdRows when the row's 24 bytes stand there and 72 bytes
// further on; in a window the lowest row with a passing position wins, at its lowest position.
class WeaponSkillsSearch : public WindowSearch {
 public:
  WeaponSkillsSearch();

 protected:
  Hit Test(const FileBytes& bytes, std::int64_t from, std::int64_t to, int rankBelow) const override;
};

// The Equipment search: windows from 32768, each testing its positions 0 to n - 1281; a position
// passes when the turn counter's 4 bytes stand there, 152 bytes further on and 304 bytes further
// on (the TurnStamps of three consecutive records).
class EquipmentSearch : public WindowSearch {
 public:
  explicit EquipmentSearch(std::int32_t turnCounter);
  std::int32_t TurnCounter() const { return turnCounter_; }

 protected:
  Hit Test(const FileBytes& bytes, std::int64_t from, std::int64_t to, int rankBelow) const override;

 private:
  std::int32_t turnCounter_;
  std::array<std::uint8_t, 4> stamp_{};
  int key_ = 0;  // the byte of the stamp that candidates are found by
};

}  // namespace tovarin
