// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/range_hints.h"

// The range text a numeric field writes into status panel 2 while it has the focus.
QString RangeHint(EnterHandler handler) {
  switch (handler) {
    case EnterHandler::SpinEditAttributeValueEnter: return QStringLiteral("Min: 0 ; Max: 99");
    case EnterHandler::SpinEditLevelEnter: return QStringLiteral("Min: 1 ; Max: 50");
    case EnterHandler::SpinEditExperienceEnter: return QStringLiteral("Min: 0 ; Max: 2147483647");
    case EnterHandler::SpinEditTurnsHPEnter: return QStringLiteral("Min: 1 ; Max: 2147483647");
    case EnterHandler::SpinEditAlignmentEnter: return QStringLiteral("Min: -10000 ; Max: 10000");
    case EnterHandler::SpinEditBirthdayDayEnter: return QStringLiteral("Min: 1 ; Max: 30");
    case EnterHandler::SpinEditYearsEnter: return QStringLiteral("Min: 0 ; Max: ?");
    case EnterHandler::SpinEditDaysEnter: return QStringLiteral("Min: 0 ; Max: 359");
    case EnterHandler::SpinEditHoursEnter: return QStringLiteral("Min: 0 ; Max: 23");
    case EnterHandler::SpinEditMinutesEnter: return QStringLiteral("Min: 0 ; Max: 59");
    case EnterHandler::SpinEditBlindEnter: return QStringLiteral("Min: 0 ; Max: 2147483647 ; -1 = permanent");
    case EnterHandler::SpinEditModifierOrReadTimesEnter: return QStringLiteral("Min: -2147483647 ; Max: 2147483647");
    case EnterHandler::SpinEditSkillsValuesEnter: return QStringLiteral("Min: 0 ; Max: 127");
    case EnterHandler::SpinEditWeaponSkillsValuesEnter: return QStringLiteral("Min: 0 ; Max: 15");
    case EnterHandler::SpinEditKnowledgeEnter: return QStringLiteral("Min: 0 ; Max: 32767");
  }
  return {};
}
