// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What a page needs from the main window: the savefile state, the range panel, the shared rules
// of numeric fields, and the DisplayAll / CollectAll frameworks it plugs its steps into.
#pragma once

#include <QString>
#include <functional>

#include "savefile/state.h"

class SpinEdit;

// The entry handlers of the numeric fields; each writes its range text into status panel 2.
enum class EnterHandler {
  SpinEditAttributeValueEnter,       // "Min: 0 ; Max: 99"
  SpinEditLevelEnter,                // "Min: 1 ; Max: 50"
  SpinEditExperienceEnter,           // "Min: 0 ; Max: 2147483647"
  SpinEditTurnsHPEnter,              // "Min: 1 ; Max: 2147483647"
  SpinEditAlignmentEnter,            // "Min: -10000 ; Max: 10000"
  SpinEditBirthdayDayEnter,          // "Min: 1 ; Max: 30"
  SpinEditYearsEnter,                // "Min: 0 ; Max: ?"
  SpinEditDaysEnter,                 // "Min: 0 ; Max: 359"
  SpinEditHoursEnter,                // "Min: 0 ; Max: 23"
  SpinEditMinutesEnter,              // "Min: 0 ; Max: 59"
  SpinEditBlindEnter,                // "Min: 0 ; Max: 2147483647 ; -1 = permanent"
  SpinEditModifierOrReadTimesEnter,  // "Min: -2147483647 ; Max: 2147483647"
  SpinEditSkillsValuesEnter,         // "Min: 0 ; Max: 127"
  SpinEditWeaponSkillsValuesEnter,   // "Min: 0 ; Max: 15"
  SpinEditKnowledgeEnter,            // "Min: 0 ; Max: 32767"
};
QString RangeHint(EnterHandler handler);

class EditorContext {
 public:
  virtual ~EditorContext() = default;

  virtual tovarin::SavefileState& State() = 0;

  // Status panel 2.
  virtual void SetRangeText(const QString& text) = 0;
  virtual void ClearRangeText() = 0;

  // Binds a numeric field to the shared rules: entering it writes the handler's range hint into
  // status panel 2; leaving it runs `exit` when given (which must normalise, store, and clear the
  // panel itself), else SpinEditAnyExit (normalise, clear the panel).
  virtual void BindSpinEdit(SpinEdit* edit, EnterHandler enter, std::function<void()> exit = {}) = 0;

  // Runs the exit handling of the numeric field that was entered and not yet left, if any.
  virtual void LeaveActiveField() = 0;

  // DisplayAll and CollectAll run the registered steps in their fixed order, each only while the
  // part's loaded flag is true. A part has at most one display and one collect step.
  virtual void RegisterDisplayStep(tovarin::DataPart part, std::function<void()> step) = 0;
  virtual void RegisterCollectStep(tovarin::DataPart part, std::function<void()> step) = 0;
};
