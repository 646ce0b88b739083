// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/gui/session_model.h"

#include <QComboBox>
#include <QLabel>
#include <QString>
#include <array>
#include <string_view>

#include "editor/main_window.h"
#include "editor/spinedit.h"
#include "savefile/blocks.h"
#include "savefile/equipment.h"
#include "savefile/tables.h"

namespace tovarin::test {
namespace {

// Controls that edit one int32 at a fixed offset.
struct FixedField {
  // The objectName the control is looked up by in BytesEditedBy.
  std::string_view Control;
  // Byte offset of the control's int32 in the savefile; both FixedOffsetTable entries and the
  // literal offsets below are used as they stand.
  std::int32_t Offset;
};
// One entry per control that edits a single int32. Both birthday controls share
// FixedOffsetTable[11], so the month list and the day field report the same 4 bytes. A name is
// matched by a linear scan that stops at its first entry.
constexpr std::array<FixedField, 47> kFixedFields = {{
    // Background
    {"ComboBoxRace", FixedOffsetTable[0]},
    {"ComboBoxClass", FixedOffsetTable[1]},
    {"ComboBoxSex", FixedOffsetTable[2]},
    {"SpinEditAge", FixedOffsetTable[3]},
    {"SpinEditUnnaturalAge", FixedOffsetTable[4]},
    {"ComboBoxEyeColor", FixedOffsetTable[5]},
    {"ComboBoxHairColor", FixedOffsetTable[6]},
    {"ComboBoxComplexion", FixedOffsetTable[7]},
    {"SpinEditHeight", FixedOffsetTable[8]},
    {"SpinEditWeight", FixedOffsetTable[9]},
    {"SpinEditScars", FixedOffsetTable[10]},
    {"ComboBoxBirthdayMonth", FixedOffsetTable[11]},
    {"SpinEditBirthdayDay", FixedOffsetTable[11]},
    // Statistics
    {"SpinEditCompanionsKilled", FixedOffsetTable[12]},
    {"SpinEditHP", FixedOffsetTable[13]},
    {"SpinEditMaxHP", FixedOffsetTable[14]},
    {"SpinEditTurnsHP", FixedOffsetTable[15]},
    {"SpinEditTurnsPP", FixedOffsetTable[16]},
    {"SpinEditLevel", FixedOffsetTable[17]},
    {"SpinEditExperience", FixedOffsetTable[18]},
    {"SpinEditPP", FixedOffsetTable[19]},
    {"SpinEditMaxPP", FixedOffsetTable[20]},
    {"SpinEditAlcohol", FixedOffsetTable[21]},
    {"SpinEditSatiation", FixedOffsetTable[22]},
    {"SpinEditAlignment", FixedOffsetTable[23]},
    {"SpinEditCorruption", FixedOffsetTable[24]},
    {"SpinEditSpeed", FixedOffsetTable[25]},
    // Elapsed time
    {"SpinEditSeconds", 34020},
    {"SpinEditMinutes", 34024},
    {"SpinEditHours", 34028},
    {"SpinEditDays", 34032},
    {"SpinEditYears", 34036},
    // Non-intrinsics
    {"SpinEditBlind", 15072},
    {"SpinEditStunned", 15076},
    {"SpinEditConfused", 15080},
    {"SpinEditSlowed", 15084},
    {"SpinEditParalyzed", 15088},
    {"SpinEditSick", 15092},
    {"SpinEditDeaf", 15096},
    {"SpinEditMute", 15100},
    {"SpinEditSleeping", 15104},
    {"SpinEditBlessed", 15108},
    {"SpinEditInvisible", 15112},
    {"SpinEditBleeding", 33396},
    {"SpinEditSpeedBoost", 34088},
    // Exploration
    {"CheckBoxExplorationMode", 14808},
    {"SpinEditCheatDeath", 14728},
}};

// The attribute arrays hold one int32 per row of the attribute lists: row r sits at kAttributes +
// 4r, and its maximum at kMaxAttributes + 4r.
constexpr std::int64_t kAttributes = 14892;
constexpr std::int64_t kMaxAttributes = 14928;
// Every control of the history panel or tab maps to these 16 bytes as one block.
constexpr std::int64_t kHistory = 14876;

// Walks from the control itself up through its parents, so a control whose own name is `ancestor`
// also counts as under it.
bool Under(const QWidget* control, const char* ancestor) {
  for (const QWidget* w = control; w; w = w->parentWidget())
    if (w->objectName() == QLatin1String(ancestor)) return true;
  return false;
}

// The control a focused part belongs to: a numeric field for its text box.
const QWidget* Owner(const QWidget* control) {
  for (const QWidget* w = control; w; w = w->parentWidget())
    if (qobject_cast<const SpinEdit*>(w)) return w;
  return control;
}

// -1 when the list is absent or has no current row, which callers turn into "edits nothing".
int CurrentRow(const TFormMain& window, const char* list) {
  const auto* combo = window.findChild<QComboBox*>(QString::fromLatin1(list));
  return combo ? combo->currentIndex() : -1;
}

}  // namespace

// The checks run in a fixed order: named fixed fields, the attribute lists and fields, then panels
// by ancestry. A named control therefore never falls through to a panel rule, and a control that
// matches nothing edits nothing.
std::vector<EditedBytes> BytesEditedBy(const TFormMain& window, const QWidget* control) {
  if (!control) return {};
  control = Owner(control);
  const QString name = control->objectName();
  const auto* field = qobject_cast<const SpinEdit*>(control);
  // State() is reached through a non-const reference; here the state is only read, to find the
  // tables' offsets.
  const SavefileState& state = const_cast<TFormMain&>(window).State();

  for (const FixedField& f : kFixedFields) {
    if (name == QLatin1String(f.Control.data(), static_cast<qsizetype>(f.Control.size())))
      return {{f.Offset, 4, name == u"SpinEditBirthdayDay" ? nullptr : field}};  // the day is part of a date
  }
  // Choosing another attribute in either list reports both arrays at that row: row 2 gives offsets
  // 14900 and 14936, 4 bytes each.
  if (name == u"ComboBoxAttributeName" || name == u"ComboBoxMaxAttributeName") {
    const int row = CurrentRow(window, name.toLatin1().constData());
    if (row < 0) return {};
    return {{kAttributes + 4 * row, 4, nullptr}, {kMaxAttributes + 4 * row, 4, nullptr}};
  }
  // The value field follows the name list's row, so row 2 edits only the int32 at 14900, with the
  // field attached.
  if (name == u"SpinEditAttributeValue") {
    const int row = CurrentRow(window, "ComboBoxAttributeName");
    return row < 0 ? std::vector<EditedBytes>{} : std::vector<EditedBytes>{{kAttributes + 4 * row, 4, field}};
  }
  if (name == u"SpinEditMaxAttributeValue") {
    const int row = CurrentRow(window, "ComboBoxMaxAttributeName");
    return row < 0 ? std::vector<EditedBytes>{} : std::vector<EditedBytes>{{kMaxAttributes + 4 * row, 4, field}};
  }
  // Every control under these panels maps to the same 4 bytes, whichever one the player enters.
  if (Under(control, "PanelCorruptionEffects")) return {{33872, 4, nullptr}};
  if (Under(control, "PanelIntrinsics")) return {{33384, 4, nullptr}};
  // Entries 26 to 33 of FixedOffsetTable, eight separate int32s, all reported for any control in
  // the panel.
  if (Under(control, "PanelSomeAchievements")) {
    std::vector<EditedBytes> all;
    for (int k = 26; k < 34; ++k) all.push_back({FixedOffsetTable[static_cast<std::size_t>(k)], 4, nullptr});
    return all;
  }
  if (Under(control, "PanelHistory") || Under(control, "TabSheetHistory")) return {{kHistory, 16, nullptr}};
  // The table panels edit their whole table only when the loaded state found it (offset >= 0);
  // otherwise the control falls through to the empty result at the end.
  if (Under(control, "PanelSkills") && state.SkillsOffset() >= 0)
    return {{state.SkillsOffset(), kSkillsTableSize, nullptr}};
  if (Under(control, "PanelWeaponSkills") && state.WeaponSkillsOffset() >= 0)
    return {{state.WeaponSkillsOffset(), kWeaponSkillsTableSize, nullptr}};
  if (Under(control, "PanelSpells") && state.SpellsOffset() >= 0)
    return {{state.SpellsOffset(), kSpellsTableSize, nullptr}};
  // Only the item on screen is edited: the label "3/10" gives section "3", item 2, so the bytes
  // run from EquipmentOffset + 2 * kItemRecordSize for one record. A missing label or a
  // non-numeric text gives toInt 0, item -1 and no bytes.
  if (Under(control, "PanelEquipment") && state.EquipmentOffset() >= 0) {
    // "n/m": the item on screen, counted from 1.
    const auto* number = window.findChild<QLabel*>(QStringLiteral("LabelItemNumber2"));
    const int item = number ? number->text().section(u'/', 0, 0).toInt() - 1 : -1;
    if (item < 0) return {};
    return {{state.EquipmentOffset() + static_cast<std::int64_t>(item) * kItemRecordSize, kItemRecordSize, nullptr}};
  }
  return {};
}

}  // namespace tovarin::test
