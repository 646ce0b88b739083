// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Every value of a loaded savefile that has a name, each with the bytes of the file it is stored
// in: the values a player edits by their edit names ("Stats.Level", "Skills.Archery"), and the
// words the records name that the editor does not edit ("WeaponSkills.Whips.Progress",
// "WeaponSkills.Whips.Thresholds[3]", "Items[2].MeleeAux1", "Intrinsics.IntrinsicFlags" for the
// bits no check box shows). tovarin-inspect --diff and the window's lists of changes name values
// by these names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "savefile/edit_names.h"
#include "savefile/edit_session.h"

namespace tovarin {

struct NamedValue {
  std::string Name;
  // The value as stored (a skill the character lacks is 0, a bit set unsigned); 0 for a text.
  std::int64_t Number = 0;
  // The part of Number the name stands for, which two values are compared by: the value itself,
  // or for a bit set's own name the bits no check box shows.
  std::int64_t Compared = 0;
  bool IsText = false;
  std::string Text;  // CustomName: 8-bit text as stored, up to its terminator
  // Where the value is stored in the file: the first byte and the count of bytes, in the file as
  // it was last read or written (a skill in the slot the file holds it in). Offset -1 when the
  // file holds it nowhere (a skill the character lacks).
  std::int64_t Offset = -1;
  std::int64_t Length = 0;
  // Whether two values of this name differ.
  bool DiffersFrom(const NamedValue& other) const {
    return IsText != other.IsText || (IsText ? Text != other.Text : Compared != other.Compared);
  }
  // Whether two values of this name are stored in the same bytes of their files.
  bool SamePlaceAs(const NamedValue& other) const {
    return Offset >= 0 && Offset == other.Offset && Length == other.Length;
  }
};

// The named values of every loaded part outside the Equipment table, in the order of the edit
// rules: each weapon skill's level followed by its Progress and Thresholds[0] .. [15], each bit
// set's flags followed by the bit set's own name. The Skills table as the editor holds it
// (expanded); the places of the skills from its copy as last read or written.
std::vector<NamedValue> NamedValues(const EditSession& model);

// The words of item `index` of the Equipment table, every word the record names, in record order,
// as "Items[index].<word>".
std::vector<NamedValue> NamedItemValues(const SavefileState& state, int index);

// A value as tovarin-inspect --diff prints it: a number in decimal, a text in UTF-8 between double
// quotes, with JSON's escapes.
std::string ValueText(const NamedValue& value);

}  // namespace tovarin
