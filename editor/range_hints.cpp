// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/range_hints.h"

#include <string>

#include "editor/widgets.h"
#include "savefile/edit_names.h"
#include "savefile/range_texts.h"
#include "savefile/vocabulary.h"

namespace {

// The bounds and the note of one field's rule, held together so a hint can be built from a single
// value.
struct Range {
  std::int32_t Minimum, Maximum;
  tovarin::RangeNote Note;
};

Range RangeOf(const tovarin::FieldRule& rule) { return {rule.Shape.Minimum, rule.Shape.Maximum, rule.Note}; }
// Looks the rule up by its edit name, such as "Stats.Level", through RuleNamed, then takes its
// bounds and its note.
Range RangeOf(std::string_view editName) { return RangeOf(RuleNamed(editName)); }

// Each handler maps to the rule of one representative field, so the fields that share a handler
// share that range. The first attribute, skill, weapon skill or spell stands for all the others.
Range HandlerRange(EnterHandler handler) {
  using E = EnterHandler;
  switch (handler) {
    // The first entry of kAttributeNames gives the edit name "Attributes." followed by that
    // attribute's name.
    case E::SpinEditAttributeValueEnter: return RangeOf("Attributes." + std::string(tovarin::kAttributeNames.front()));
    case E::SpinEditLevelEnter: return RangeOf("Stats.Level");
    case E::SpinEditExperienceEnter: return RangeOf("Stats.Experience");
    case E::SpinEditTurnsHPEnter: return RangeOf("Stats.TurnsHP");
    case E::SpinEditAlignmentEnter: return RangeOf("Stats.Alignment");
    case E::SpinEditBirthdayDayEnter: return RangeOf("Background.BirthdayDay");
    case E::SpinEditYearsEnter: return RangeOf("ElapsedTime.Years");
    case E::SpinEditDaysEnter: return RangeOf("ElapsedTime.Days");
    case E::SpinEditHoursEnter: return RangeOf("ElapsedTime.Hours");
    case E::SpinEditMinutesEnter: return RangeOf("ElapsedTime.Minutes");
    case E::SpinEditBlindEnter: return RangeOf("NonIntrinsics.Blind");
    // This is the only case not read from a rule: the bounds are kSignedModifierMin and kInt32Max,
    // with an empty note.
    case E::SpinEditModifierOrReadTimesEnter: return {tovarin::kSignedModifierMin, tovarin::kInt32Max, {}};
    case E::SpinEditSkillsValuesEnter: return RangeOf("Skills." + std::string(tovarin::kSkillNames.front()));
    case E::SpinEditWeaponSkillsValuesEnter:
      return RangeOf("WeaponSkills." + std::string(tovarin::kWeaponSkillNames.front()));
    // IndexedName("Spells", 0) names the first spell, and its ".Knowledge" rule gives the range.
    case E::SpinEditKnowledgeEnter: return RangeOf(tovarin::IndexedName("Spells", 0) + ".Knowledge");
  }
  // Every enumerator has a case that returns, so this runs only for a value outside the enum. It
  // gives the range 0..0 with no note.
  return {0, 0, {}};
}

}  // namespace

// The range text a numeric field writes into status panel 2 while it has the focus.
QString RangeHint(EnterHandler handler) {
  const Range range = HandlerRange(handler);
  // RangeHintText formats the bounds and the note, and the result is then turned into a QString.
  return QString::fromStdString(tovarin::RangeHintText(range.Minimum, range.Maximum, range.Note));
}

// This uses the same bounds and note as the status hint, but formats them as a tooltip.
QString RangeTooltip(const tovarin::FieldRule& rule) {
  return QString::fromStdString(tovarin::RangeTooltipText(rule.Shape.Minimum, rule.Shape.Maximum, rule.Note));
}

// For a field without a rule, the tooltip shows only the bare bounds and no note.
QString RangeTooltip(std::int32_t minimum, std::int32_t maximum) {
  return QString::fromStdString(tovarin::RangeTooltipText(minimum, maximum));
}
