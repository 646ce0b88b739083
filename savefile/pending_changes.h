// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What a save now would write differently from the file as it was loaded or last saved, value by
// value: the player's edits, and the values a save changes by itself (a number brought into its
// field's range, a flag written as 0 or 1, a bit no check box shows cleared).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "savefile/edit_session.h"

namespace tovarin {

struct PendingChange {
  // As tovarin-edit names the value ("Stats.Level", "Items[3].Charge", items counted from 0); a
  // value the editor does not show as tovarin-inspect --diff names it
  // ("Intrinsics.IntrinsicFlags", "WeaponSkills.Swords.Progress", "Items[3].MeleeAux1").
  std::string Name;
  // The values as numbers (a bit set unsigned; a text 0), and as the window shows them (a list
  // entry's text, an item's name), UTF-8.
  std::int64_t InFile = 0, AfterSaving = 0;
  std::string InFileText, AfterSavingText;
  enum class Why {
    Edited,            // the player's edit
    BroughtIntoRange,  // a save brings a number it shows into its field's range
    NotShownByEditor,  // a save writes a value the editor does not show as stored
  };
  Why Reason = Why::Edited;
  // The control to go to: the value's own, or (a value the editor does not show) the nearest one.
  ValueRef Place;
};

// The rows, in the order of tovarin-edit --list (every bit set after its flags, a weapon skill's
// Progress after its level), then the items by index, each record's words in that order too.
// `edited`: values the player set, which are never marked as changed by the save itself.
std::vector<PendingChange> PendingChanges(const EditSession& model, const std::vector<ValueRef>& edited = {});

// The text of a changed value as the window and the summary give it after the number.
const char* ReasonText(PendingChange::Why why);  // "", "(brought into range)", "(not shown by the editor)"

}  // namespace tovarin
