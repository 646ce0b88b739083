// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Savefiles built in memory for the tests: blocks at their offsets, tables at chosen offsets with
// the byte patterns the locators search for.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "savefile/blocks.h"
#include "savefile/equipment.h"
#include "savefile/tables.h"

namespace tovarin::test {

struct SkillSpec {
  int Number;  // 0..40
  int Value;   // stored SkillValue
};

struct ItemSpec {
  std::int32_t ObjectCode = 4;  // long sword
  std::int32_t Subtype = 0;
  std::int32_t ModifierOrTimesRead = 0;
  std::int32_t Instances = 1;
  std::string CustomName;
};

class SavefileBuilder {
 public:
  // A file of `size` zero bytes that starts with the version signature.
  explicit SavefileBuilder(std::size_t size = 200000);

  SavefileBuilder& Signature(std::span<const std::uint8_t> bytes);
  SavefileBuilder& Name(std::string_view name);  // up to 12 bytes at offset 4
  SavefileBuilder& Int32(std::int64_t offset, std::int32_t value);
  SavefileBuilder& Bytes(std::int64_t offset, std::span<const std::uint8_t> bytes);
  // Writes every piece of a block at its offsets.
  template <class Block> SavefileBuilder& Put(const Block& block) {
    auto raw = detail::EncodeBlock(block);
    std::size_t at = 0;
    for (const Piece& p : Block::Pieces) {
      Bytes(p.FileOffset, std::span<const std::uint8_t>(raw.data() + at, static_cast<std::size_t>(p.Length)));
      at += static_cast<std::size_t>(p.Length);
    }
    return *this;
  }
  SavefileBuilder& TurnCounter(std::int32_t turns);  // the 4 bytes at 14820

  // A compact Skills table at skillsOffset holding the given skills in the given slot order
  // (pass them ascending for a well-formed file), every other slot empty, slot 41 starting A0 01,
  // so that the Skills search finds it. Returns *this.
  SavefileBuilder& Skills(std::int64_t skillsOffset, const std::vector<SkillSpec>& skills);
  // Spell entry n at skillsOffset - 756 + 16n (call after Skills when they overlap entry 47).
  SavefileBuilder& SpellEntryAt(std::int64_t skillsOffset, int number, std::int32_t knowledge,
                                std::int16_t effectivity);
  // A Weapon Skills table at offset: entry k has level levels[k] (or 0), Progress 0, and the
  // thresholds of `row` (the first six from kThresholdRows, then growing values up to 15).
  SavefileBuilder& WeaponSkills(std::int64_t offset, int row = 0, const std::vector<int>& levels = {});
  // `items` consecutive ItemRecords at offset, each with TurnStamp = turnCounter; also writes the
  // turn counter at 14820.
  SavefileBuilder& Equipment(std::int64_t offset, std::int32_t turnCounter, const std::vector<ItemSpec>& items);

  std::vector<std::uint8_t>& Data() { return data_; }
  std::vector<std::uint8_t> Build() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace tovarin::test
