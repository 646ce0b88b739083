// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Hundreds of generated savefiles, each loaded, shown (Skills expanded), collected (compacted)
// and saved without edits: the tables are found where they were put, even across the edges of the
// search windows, and the save gives back the file byte for byte. Block fields hold values in and
// out of their ranges: the core stores them as they are (the pages clamp, not the core).
#include <gtest/gtest.h>

#include <string>

#include "tests/testing/generated_savefile.h"
#include "tests/testing/round_trip.h"

namespace tovarin {
namespace {

using test::GeneratedSavefile;
using test::SavefileGenerator;

TEST(SaveWithoutEdits, GivesBackEveryGeneratedSavefile) {
  SavefileGenerator generator(0x70BA3132);
  int equipmentFound = 0, equipmentMissed = 0, untidy = 0, weaponSkills = 0;
  constexpr int kFiles = 300;
  for (int round = 0; round < kFiles; ++round) {
    const GeneratedSavefile g = generator.Next();
    SCOPED_TRACE("savefile " + std::to_string(round) + ": Skills at " + std::to_string(g.skills) +
                 ", Weapon Skills at " + std::to_string(g.weaponSkills) + ", " + std::to_string(g.items) +
                 " items at " + std::to_string(g.equipment));
    const roundtrip::Outcome out = roundtrip::Run(g.bytes);
    ASSERT_EQ(out.Failure, "");
    const SavefileState& s = out.State;

    // Every part where it was put.
    for (int k = 0; k < kDataPartCount; ++k) {
      const auto part = static_cast<DataPart>(k);
      if (part == DataPart::WeaponSkills || part == DataPart::Equipment) continue;
      ASSERT_TRUE(s.Loaded(part)) << DataPartName(part);
    }
    ASSERT_EQ(s.SkillsOffset, g.skills);
    ASSERT_EQ(s.WeaponSkillsOffset, g.weaponSkills);
    ASSERT_EQ(s.EquipmentLoaded, g.equipmentFound);
    if (g.equipmentFound) {
      ASSERT_EQ(s.EquipmentOffset, g.equipment);
      ASSERT_EQ(s.EquipmentCount, g.items);
    }

    // The same bytes back; a Skills table the game would not write may come back in order, and
    // nothing else may differ.
    ASSERT_EQ(out.Saved.size(), g.bytes.size());
    if (g.tidySkills) {
      ASSERT_TRUE(out.Saved == g.bytes);
    } else {
      for (std::size_t k = 0; k < g.bytes.size(); ++k) {
        const bool inSkills = static_cast<std::int64_t>(k) >= g.skills && static_cast<std::int64_t>(k) < g.skills + 840;
        if (!inSkills) {
          ASSERT_EQ(out.Saved[k], g.bytes[k]) << "byte " << k;
        }
      }
    }
    // Edits of every field go only where the parts lie.
    if (round % 4 == 0) {
      ASSERT_EQ(roundtrip::Run(g.bytes, true, static_cast<std::uint32_t>(round)).Failure, "");
    }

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
