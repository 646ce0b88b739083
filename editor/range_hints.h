// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The entry handlers of the numeric fields and the range text each writes into status panel 2,
// and the tooltips of the numeric fields: both made from the range of a field's rule and its note.
#pragma once

#include <QString>
#include <cstdint>

#include "savefile/fields.h"

// Each handler speaks for the fields of one range; its hint is made from that range's rule.
enum class EnterHandler {
  SpinEditAttributeValueEnter,       // an attribute: "Min: 0 ; Max: 99"
  SpinEditLevelEnter,                // Level
  SpinEditExperienceEnter,           // any number from 0: Experience, HP, an item's Instances, ...
  SpinEditTurnsHPEnter,              // any number from 1: the turns to heal or regenerate
  SpinEditAlignmentEnter,            // Alignment
  SpinEditBirthdayDayEnter,          // the day of the birthday's month
  SpinEditYearsEnter,                // the elapsed years: "Min: 0 ; Max: ?"
  SpinEditDaysEnter,                 // the elapsed days
  SpinEditHoursEnter,                // the elapsed hours
  SpinEditMinutesEnter,              // the elapsed minutes and seconds
  SpinEditBlindEnter,                // a status counter: "... ; -1 = permanent"
  SpinEditModifierOrReadTimesEnter,  // an item's signed modifier
  SpinEditSkillsValuesEnter,         // a skill's value
  SpinEditWeaponSkillsValuesEnter,   // a weapon skill's level
  SpinEditKnowledgeEnter,            // a spell's knowledge and effectivity
};
QString RangeHint(EnterHandler handler);

// The tooltip of a numeric field: "1 .. 50", with the words of the rule's note.
QString RangeTooltip(const tovarin::FieldRule& rule);
QString RangeTooltip(std::int32_t minimum, std::int32_t maximum);
