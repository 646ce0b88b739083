// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The entry handlers of the numeric fields and the range text each writes into status panel 2.
#pragma once

#include <QString>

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
