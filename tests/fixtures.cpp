// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/fixtures.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "savefile/le.h"

namespace tovarin::test {

// Starts from size zero bytes with the version signature at offset 0; every setter then overwrites
// bytes in place, and none of them grows the buffer.
SavefileBuilder::SavefileBuilder(std::size_t size) : data_(size, 0) { Signature(kVersionSignature); }

SavefileBuilder& SavefileBuilder::Signature(std::span<const std::uint8_t> bytes) { return Bytes(0, bytes); }

SavefileBuilder& SavefileBuilder::Name(std::string_view name) {
  std::array<std::uint8_t, kCharacterNameLength> raw{};
  // The field is zeroed first and at most kCharacterNameLength bytes are copied: a shorter name is
  // followed by zeros, a longer one is cut at the field length with no zero after it.
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), raw.size()), raw.begin());
  return Bytes(kCharacterNameOffset, raw);
}

SavefileBuilder& SavefileBuilder::Int32(std::int64_t offset, std::int32_t value) {
  std::array<std::uint8_t, 4> raw{};
  // PutI32 encodes the value into four bytes, which Bytes then writes with the same clipping at
  // the end of the file.
  PutI32(raw.data(), value);
  return Bytes(offset, raw);
}

// Bytes that would lie beyond the end of the file are dropped, so a short file stays short.
SavefileBuilder& SavefileBuilder::Bytes(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  // Each byte is checked on its own: in a 10-byte file, four bytes at offset 8 write bytes 8 and 9
  // and drop the other two. A negative offset drops every byte, since the offset test fails
  // whatever the wrapped index is.
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto at = static_cast<std::size_t>(offset) + k;
    if (offset >= 0 && at < data_.size()) data_[at] = bytes[k];
  }
  return *this;
}

SavefileBuilder& SavefileBuilder::TurnCounter(std::int32_t turns) { return Int32(kTurnCounterOffset, turns); }

// Builds the whole skills table in memory and writes it at skillsOffset in one go. The first
// skills.size() slots get the number in byte 0 and the value in byte 16, both cut to one byte,
// plus fixed bytes; the remaining slots copy EmptySkillEntry, and skills past kSkillSlots are
// ignored.
SavefileBuilder& SavefileBuilder::Skills(std::int64_t skillsOffset, const std::vector<SkillSpec>& skills) {
  std::vector<std::uint8_t> table(kSkillsTableSize, 0);
  const auto empty = EmptySkillEntry();
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    std::uint8_t* e = table.data() + slot * kSkillEntrySize;
    if (slot < static_cast<int>(skills.size())) {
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
  // A trailer directly after the last slot, still inside the table, gets three fixed bytes and
  // otherwise stays zero.
  std::uint8_t* last = table.data() + kSkillSlots * kSkillEntrySize;
  last[0] = 0xA0;
  last[1] = 0x01;
  last[4] = 0x17;
  return Bytes(skillsOffset, table);
}

SavefileBuilder& SavefileBuilder::SpellEntryAt(std::int64_t skillsOffset, int number, std::int32_t knowledge,
                                               std::int16_t effectivity) {
  // The spells table begins kSpellsBeforeSkills bytes before the skills table, entry number at
  // number * kSpellEntrySize; knowledge goes at entry byte 8 and the two-byte effectivity at byte
  // 12.
  const std::int64_t at = skillsOffset - kSpellsBeforeSkills + static_cast<std::int64_t>(number) * kSpellEntrySize;
  std::array<std::uint8_t, 6> raw{};
  PutI32(raw.data(), knowledge);
  PutI16(raw.data() + 4, effectivity);
  return Bytes(at + 8, raw);
}

SavefileBuilder& SavefileBuilder::WeaponSkills(std::int64_t offset, int row, const std::vector<int>& levels) {
  std::vector<std::uint8_t> table(kWeaponSkillsTableSize, 0);
  const auto& first = kThresholdRows[static_cast<std::size_t>(row)];
  std::array<std::int32_t, 16> thresholds{};
  // Thresholds 0 to 5 come from kThresholdRows[row], each later one is the sum of the two before
  // it: threshold 6 is t5 + t4, threshold 7 is t6 + t5, and so on up to 15.
  for (int k = 0; k < 16; ++k) {
    thresholds[static_cast<std::size_t>(k)] =
        k < 6 ? first[static_cast<std::size_t>(k)]
              : thresholds[static_cast<std::size_t>(k - 1)] + thresholds[static_cast<std::size_t>(k - 2)];
  }
  for (int entry = 0; entry < 20; ++entry) {
    std::uint8_t* e = table.data() + entry * kWeaponSkillEntrySize;
    // Entries beyond levels.size() get level 0, and levels past the twentieth are never read;
    // every entry carries the same 16 thresholds after its level and a zero word.
    const int level = entry < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(entry)] : 0;
    PutI32(e, level);
    PutI32(e + 4, 0);
    for (int k = 0; k < 16; ++k) PutI32(e + 8 + 4 * k, thresholds[static_cast<std::size_t>(k)]);
  }
  return Bytes(offset, table);
}

SavefileBuilder& SavefileBuilder::Equipment(std::int64_t offset, std::int32_t turnCounter,
                                            const std::vector<ItemSpec>& items) {
  // The turn counter is written and each item's TurnStamp gets the same value, so the two agree;
  // item k lands at offset + k * kItemRecordSize.
  TurnCounter(turnCounter);
  std::vector<std::uint8_t> table(items.size() * kItemRecordSize, 0);
  for (std::size_t k = 0; k < items.size(); ++k) {
    ItemRecord record(table.data() + k * kItemRecordSize);
    record.ResetItem(items[k].ObjectCode);
    record.Set(ItemField::Subtype, items[k].Subtype);
    record.Set(ItemField::ModifierOrTimesRead, items[k].ModifierOrTimesRead);
    record.Set(ItemField::Instances, items[k].Instances);
    record.SetCustomName(items[k].CustomName);
    record.Set(ItemField::TurnStamp, turnCounter);
    // The 1-based position makes this byte differ between consecutive records.
    record.Bytes()[12] = static_cast<std::uint8_t>(k + 1);  // words the editor does not interpret
    record.Bytes()[148] = 0x5A;
  }
  return Bytes(offset, table);
}

// A 200000-byte file named "Ab" with each header block given distinct small values, 17 items, five
// skills, every third spell and 20 weapon skill entries, all at fixed offsets the tests read back.
SavefileBuilder TypicalSavefile() {
  constexpr std::int64_t kSkills = 45518;
  SavefileBuilder b(200000);
  b.Name("Ab");

  ElapsedTimeBlock time;
  time.Seconds = 12; time.Minutes = 34; time.Hours = 5; time.Days = 100; time.Years = 2;
  BackgroundBlock background;
  background.Race = 1; background.Class = 2; background.Sex = 1; background.Age = 25; background.UnnaturalAge = 0;
  background.EyeColor = 3; background.HairColor = 4; background.Complexion = 5; background.Height = 180;
  background.Weight = 75; background.Scars = 2; background.Birthday = 45;
  HistoryBlock history;
  history.EarlyChildhood = 1; history.Childhood = 2; history.Youth = 3; history.YoungAdulthood = 4;
  StatsBlock stats;
  stats.CompanionsKilled = 1; stats.HP = 40; stats.MaxHP = 50; stats.TurnsHP = 10; stats.TurnsPP = 12;
  stats.Level = 7; stats.Experience = 1234; stats.PP = 20; stats.MaxPP = 30; stats.Alcohol = 0;
  stats.Satiation = 5000; stats.Alignment = 100; stats.Corruption = 10; stats.Speed = 100;
  AttributesBlock attributes;
  for (int k = 0; k < 9; ++k) {
    attributes.Attribute[static_cast<std::size_t>(k)] = 10 + k;
    attributes.MaxAttribute[static_cast<std::size_t>(k)] = 15 + k;
  }
  IntrinsicsBlock intrinsics;
  intrinsics.IntrinsicFlags = (1u << 0) | (1u << 4) | (1u << 17);
  NonIntrinsicsBlock nonIntrinsics;
  nonIntrinsics.Blessed = 20; nonIntrinsics.Invisible = -1; nonIntrinsics.Bleeding = 2;
  CorruptionEffectsBlock corruption;
  corruption.CorruptionFlags = (1u << 1) | (1u << 16);
  AchievementsBlock achievements;
  achievements.ThievesGuild = 1; achievements.CatLord = 1;
  ExplorationBlock exploration;
  exploration.ExplorationMode = 0; exploration.CheatDeathCount = 1;
  b.Put(time).Put(background).Put(history).Put(stats).Put(attributes).Put(intrinsics).Put(nonIntrinsics)
      .Put(corruption).Put(achievements).Put(exploration);

  ItemSpec sword;  // long sword
  ItemSpec kinslayer;
  kinslayer.ObjectCode = 0x5;
  kinslayer.CustomName = "Widowmaker";
  ItemSpec ring;
  ring.ObjectCode = 0x1A0;
  ring.Subtype = 3;
  ring.ModifierOrTimesRead = 2;
  ItemSpec spellbook;
  spellbook.ObjectCode = 0x058;
  spellbook.Subtype = 0x2C;
  spellbook.ModifierOrTimesRead = 4;
  ItemSpec corpse;
  corpse.ObjectCode = 0x067;
  corpse.Subtype = 0x10A;
  ItemSpec wand;
  wand.ObjectCode = 0x16E;
  ItemSpec arrows;
  arrows.ObjectCode = 0x30;
  arrows.Instances = 25;
  ItemSpec food;
  food.ObjectCode = 0x100;
  food.Instances = 3;
  std::vector<ItemSpec> items = {sword, kinslayer, ring, spellbook, corpse, wand, arrows, food};
  // Nine items with only an object code follow the eight specific ones, 17 records in all.
  for (std::int32_t code : {0x20, 0x41, 0x7C, 0xC3, 0x111, 0x150, 0x1F0, 0x210, 0x2B2}) {
    ItemSpec other;
    other.ObjectCode = code;
    items.push_back(other);
  }
  // The wand is item 5 in this list, so its charge written next lands in the sixth record.
  b.Equipment(40000, 123, items);
  // The wand's charges.
  b.Int32(40000 + 5 * kItemRecordSize + static_cast<int>(ItemField::Charge), 7);

  b.Skills(kSkills, {{2, 15}, {5, 40}, {11, 7}, {23, 90}, {40, 3}});
  // Spells n = 0, 3, 6 and so on get knowledge 100 + n and effectivity 10 + n, e.g. spell 3 gets
  // 103 and 13; this loop writes nothing for the spells in between.
  for (int n = 0; n < kSpellCount; n += 3) {
    b.SpellEntryAt(kSkills, n, 100 + n, static_cast<std::int16_t>(10 + n));
  }

  b.WeaponSkills(95000, 0, {3, 5, 0, 1, 15, 0, 2});
  // Weapon skills after the first two carry other known sequences, as the game's own tables do.
  for (int entry = 2; entry < 20; ++entry) {
    // Entries 2 to 19 have their first six thresholds replaced by kThresholdRows[1 + entry % 7],
    // e.g. entry 2 by row 3 and entry 7 by row 1, while thresholds 6 to 15 keep row 0's sums;
    // entries 0 and 1 keep row 0 throughout.
    const auto& row = kThresholdRows[static_cast<std::size_t>(1 + entry % 7)];
    for (int k = 0; k < 6; ++k) {
      b.Int32(95000 + entry * kWeaponSkillEntrySize + 8 + 4 * k, row[static_cast<std::size_t>(k)]);
    }
  }
  return b;
}

TempFile::TempFile(const std::vector<std::uint8_t>& bytes, std::string_view name) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tovarin-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in the buffer in place, which is why the pattern is a
  // mutable string and dir_ is taken from it afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary directory");
  dir_ = pattern;
  // The file gets the given name inside its own fresh directory, so each test can pick whatever
  // name it needs.
  path_ = (std::filesystem::path(dir_) / std::string(name)).string();
  std::ofstream out(path_, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path_);
}

TempFile::~TempFile() {
  std::error_code ignored;
  // Removes the directory with everything in it; the error code overload keeps a failure from
  // throwing out of the destructor.
  std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::uint8_t> TempFile::Read() const {
  std::ifstream in(path_, std::ios::binary);
  // Returns the whole file as raw bytes, to compare with what the code under test wrote.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tovarin::test
