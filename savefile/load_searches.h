// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The table searches of one load, sharing one read of the file.
#pragma once

#include <optional>

#include "savefile/file_device.h"
#include "savefile/table_searches.h"

namespace tovarin {

// The Skills and Weapon Skills searches test their windows over one front-to-back read of the
// file, and the Equipment search (when the turn counter is 3 or more) over the first MiB of it:
// a savefile's items lie well within it, and a file without a Skills table, whose Equipment table
// is never looked for, is not searched for items any further. Beyond that MiB the Equipment
// search waits; LocateEquipmentTable takes it on from there once it knows where the Skills table
// lies, which bounds it. The turn counter is read, not kept: the Equipment locator reads it again.
class LoadSearches {
 public:
  explicit LoadSearches(FileDevice& file);
  SkillsSearch Skills;
  WeaponSkillsSearch WeaponSkills;
  std::optional<EquipmentSearch> Equipment;
  EquipmentSearch* BegunEquipment() { return Equipment ? &*Equipment : nullptr; }
};

}  // namespace tovarin
