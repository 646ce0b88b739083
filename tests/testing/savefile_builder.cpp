// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/savefile_builder.h"

#include <algorithm>
#include <array>

#include "savefile/le.h"

namespace tovarin::test {

// The file starts as all zeros with the signature at offset 0; every later call overwrites, so
// where two calls cover the same bytes the last one wins.
SavefileBuilder::SavefileBuilder(std::size_t size) : data_(size, 0) { Signature(kVersionSignature); }

SavefileBuilder& SavefileBuilder::Signature(std::span<const std::uint8_t> bytes) { return Bytes(0, bytes); }

SavefileBuilder& SavefileBuilder::Name(std::string_view name) {
  std::array<std::uint8_t, kCharacterNameLength> raw{};
  // A longer name is cut to the field's length; a shorter one leaves the rest zero, because `raw`
  // starts zeroed and the whole field is written, which also clears a longer name written earlier.
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), raw.size()), raw.begin());
  return Bytes(kCharacterNameOffset, raw);
}

SavefileBuilder& SavefileBuilder::Int32(std::int64_t offset, std::int32_t value) {
  std::array<std::uint8_t, 4> raw{};
  // Encoding into a scratch array sends the write through Bytes, so it is clipped at the file's
  // end like every other write.
  PutI32(raw.data(), value);
  return Bytes(offset, raw);
}

// Bytes that would lie beyond the end of the file are dropped, so a short file stays short.
SavefileBuilder& SavefileBuilder::Bytes(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto at = static_cast<std::size_t>(offset) + k;
    // A negative offset writes nothing; four bytes at size - 2 write only their first two.
    if (offset >= 0 && at < data_.size()) data_[at] = bytes[k];
  }
  return *this;
}

SavefileBuilder& SavefileBuilder::TurnCounter(std::int32_t turns) { return Int32(kTurnCounterOffset, turns); }

SavefileBuilder& SavefileBuilder::Skills(std::int64_t skillsOffset, const std::vector<SkillSpec>& skills) {
  std::vector<std::uint8_t> table(kSkillsTableSize, 0);
  const auto empty = EmptySkillEntry();
  // Exactly kSkillSlots slots are written: the first skills.size() from the specs and the rest
  // with the empty-entry pattern; specs past the last slot are ignored.
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    std::uint8_t* e = table.data() + slot * kSkillEntrySize;
    if (slot < static_cast<int>(skills.size())) {
      // Only the low byte of Number and Value is stored; a Value of 300 is stored as 44.
      e[0] = static_cast<std::uint8_t>(skills[static_cast<std::size_t>(slot)].Number);
      e[4] = 1;
      e[8] = 3;  // game data the editor leaves alone
      e[16] = static_cast<std::uint8_t>(skills[static_cast<std::size_t>(slot)].Value);
      e[17] = 8;
      e[18] = 0xFF;
      e[19] = 0x00;
    } else {
      std::copy(empty.begin(), empty.end(), e);
    }
  }
  // These marks go just past the last slot, into bytes that the zero-filled table otherwise leaves
  // clear.
  std::uint8_t* last = table.data() + kSkillSlots * kSkillEntrySize;
  last[0] = 0xA0;
  last[1] = 0x01;
  last[4] = 0x17;
  return Bytes(skillsOffset, table);
}

SavefileBuilder& SavefileBuilder::SpellEntryAt(std::int64_t skillsOffset, int number, std::int32_t knowledge,
                                               std::int16_t effectivity) {
  // In the typical file kSkills is 45518 and kSpells is 44762, so spell 3 starts at 44762 + 48 =
  // 44810; its knowledge goes at 44818 and its effectivity at 44822, after the entry's first eight
  // bytes.
  const std::int64_t at = skillsOffset - kSpellsBeforeSkills + static_cast<std::int64_t>(number) * kSpellEntrySize;
  std::array<std::uint8_t, 6> raw{};
  PutI32(raw.data(), knowledge);
  PutI16(raw.data() + 4, effectivity);
  return Bytes(at + 8, raw);
}

SavefileBuilder& SavefileBuilder::WeaponSkills(std::int64_t offset, int row, const std::vector<int>& levels) {
  std::vector<std::uint8_t> table(kWeaponSkillsTableSize, 0);
  // `row` must index kThresholdRows; from the seventh threshold on, each one is the sum of the two
  // before it, so if the fifth and sixth are 5 and 8, the seventh is 13.
  const auto& first = kThresholdRows[static_cast<std::size_t>(row)];
  std::array<std::int32_t, 16> thresholds{};
  for (int k = 0; k < 16; ++k) {
    thresholds[static_cast<std::size_t>(k)] =
        k < 6 ? first[static_cast<std::size_t>(k)]
              : thresholds[static_cast<std::size_t>(k - 1)] + thresholds[static_cast<std::size_t>(k - 2)];
  }
  // Twenty entries are always written: level at +0, progress at +4 and sixteen thresholds from +8.
  // Levels past levels.size() are 0, and extra levels are ignored.
  for (int entry = 0; entry < 20; ++entry) {
    std::uint8_t* e = table.data() + entry * kWeaponSkillEntrySize;
    const int level = entry < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(entry)] : 0;
    PutI32(e, level);
    PutI32(e + 4, 0);
    for (int k = 0; k < 16; ++k) PutI32(e + 8 + 4 * k, thresholds[static_cast<std::size_t>(k)]);
  }
  return Bytes(offset, table);
}

SavefileBuilder& SavefileBuilder::Equipment(std::int64_t offset, std::int32_t turnCounter,
                                            const std::vector<ItemSpec>& items) {
  // The counter is written with the same value as every TurnStamp below, so the file's counter and
  // the item stamps agree.
  TurnCounter(turnCounter);
  // The table holds exactly items.size() records, so an empty list writes nothing.
  std::vector<std::uint8_t> table(items.size() * kItemRecordSize, 0);
  for (std::size_t k = 0; k < items.size(); ++k) {
    ItemRecord record(table.data() + k * kItemRecordSize);
    record.ResetItem(items[k].ObjectCode);
    record.Set(ItemField::Subtype, items[k].Subtype);
    record.Set(ItemField::ModifierOrTimesRead, items[k].ModifierOrTimesRead);
    record.Set(ItemField::Instances, items[k].Instances);
    record.SetCustomName(items[k].CustomName);
    record.Set(ItemField::TurnStamp, turnCounter);
    // Byte 12 gets the record's 1-based position, which makes records from equal specs differ; the
    // third record gets 3.
    record.Bytes()[12] = static_cast<std::uint8_t>(k + 1);  // words the editor does not interpret
    record.Bytes()[148] = 0x5A;
  }
  return Bytes(offset, table);
}

}  // namespace tovarin::test
