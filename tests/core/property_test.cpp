// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Hundreds of generated savefiles, each loaded, shown (Skills expanded), collected (compacted)
// and saved without edits: the tables are found where they were put, even across the edges of the
// search windows, and the save gives back the file byte for byte. Block fields hold values in and
// out of their ranges: the core stores them as they are (the pages clamp, not the core).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/testing/generated_savefile.h"
#include "tests/testing/round_trip.h"

namespace tovarin {
namespace {

using test::GeneratedSavefile;
using test::SavefileGenerator;

// The first byte at which `saved` differs from `original` outside [skipFrom, skipTo), or -1.
std::int64_t FirstDifference(const std::vector<std::uint8_t>& original, const std::vector<std::uint8_t>& saved,
                             std::int64_t skipFrom, std::int64_t skipTo) {
  if (saved.size() != original.size()) return static_cast<std::int64_t>(std::min(saved.size(), original.size()));
  for (std::size_t k = 0; k < original.size(); ++k) {
    const auto at = static_cast<std::int64_t>(k);
    if ((at < skipFrom || at >= skipTo) && saved[k] != original[k]) return at;
  }
  return -1;
}

// One generated savefile through load, display, collect and save: a fault is reported for this
// file and the next one is checked all the same.
void ExpectGivenBack(const GeneratedSavefile& g, int round) {
  const roundtrip::Outcome out = roundtrip::Run(g.bytes);
  ASSERT_EQ(out.Failure, "");
  const SavefileState& s = out.State;

  // Every part where it was put.
  for (int k = 0; k < kDataPartCount; ++k) {
    const auto part = static_cast<DataPart>(k);
    if (part == DataPart::WeaponSkills || part == DataPart::Equipment) continue;
    EXPECT_TRUE(s.Loaded(part)) << DataPartName(part);
  }
  EXPECT_EQ(s.SkillsOffset(), g.skills);
  EXPECT_EQ(s.WeaponSkillsOffset(), g.weaponSkills);
  EXPECT_EQ(s.EquipmentLoaded(), g.equipmentFound);
  if (g.equipmentFound) {
    EXPECT_EQ(s.EquipmentOffset(), g.equipment);
    EXPECT_EQ(s.EquipmentCount, g.items);
  }

  // The same bytes back; a Skills table the game would not write may come back in order, and
  // nothing else may differ.
  EXPECT_EQ(out.Saved.size(), g.bytes.size());
  if (g.tidySkills) {
    EXPECT_EQ(FirstDifference(g.bytes, out.Saved, 0, 0), -1) << "first byte that differs";
  } else {
    EXPECT_EQ(FirstDifference(g.bytes, out.Saved, g.skills, g.skills + 840), -1) << "first byte that differs";
  }
  // Edits of every field go only where the parts lie.
  if (round % 4 == 0) {
    EXPECT_EQ(roundtrip::Run(g.bytes, true, static_cast<std::uint32_t>(round)).Failure, "");
  }
}

TEST(SaveWithoutEdits, GivesBackEveryGeneratedSavefile) {
  SavefileGenerator generator(0x70BA3132);
  int equipmentFound = 0, equipmentMissed = 0, untidy = 0, weaponSkills = 0;
  constexpr int kFiles = 300;
  for (int round = 0; round < kFiles; ++round) {
    const GeneratedSavefile g = generator.Next();
    SCOPED_TRACE("savefile " + std::to_string(round) + ": Skills at " + std::to_string(g.skills) +
                 ", Weapon Skills at " + std::to_string(g.weaponSkills) + ", " + std::to_string(g.items) +
                 " items at " + std::to_string(g.equipment));
    ExpectGivenBack(g, round);

    equipmentFound += g.equipmentFound;
    equipmentMissed += g.equipment >= 0 && !g.equipmentFound;
    untidy += !g.tidySkills;
    weaponSkills += g.weaponSkills >= 0;
  }
  // The generator must reach every case.
  EXPECT_GE(equipmentFound, kFiles / 3);
  EXPECT_GE(equipmentMissed, 5);
  EXPECT_GE(untidy, 20);
  EXPECT_GE(weaponSkills, kFiles * 9 / 10);
}

}  // namespace
}  // namespace tovarin
