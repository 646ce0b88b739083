// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Every tooltip and every range hint of the window, written out here as the texts the player
// reads: each control's tooltip, and the range status panel 2 shows while the control has the
// focus (empty again once it is left). A text made wrongly from a field's range fails here.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "editor/main_window.h"
#include "editor/spinedit.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

struct Texts {
  const char* control;
  const char* tooltip;    // "" for none
  const char* rangeHint;  // null for a control that writes none
};

constexpr char kAnyNumber[] = "0 .. 2147483647";
constexpr char kAnyNumberHint[] = "Min: 0 ; Max: 2147483647";
constexpr char kPermanent[] = "-1 .. 2147483647  (-1 means permanent)";
constexpr char kPermanentHint[] = "Min: 0 ; Max: 2147483647 ; -1 = permanent";
constexpr char kSigned[] = "-2147483647 .. 2147483647";
constexpr char kSignedHint[] = "Min: -2147483647 ; Max: 2147483647";

// The typical savefile shows a long sword first: the signed modifier is offered, the charges are
// not (they are checked on the wand below).
const Texts kTexts[] = {
    // Attributes & Stats.
    {"SpinEditAttributeValue", "0 .. 99", "Min: 0 ; Max: 99"},
    {"SpinEditMaxAttributeValue", "0 .. 99", "Min: 0 ; Max: 99"},
    {"SpinEditLevel", "1 .. 50", "Min: 1 ; Max: 50"},
    {"SpinEditExperience", kAnyNumber, kAnyNumberHint},
    {"SpinEditHP", kAnyNumber, kAnyNumberHint},
    {"SpinEditMaxHP", kAnyNumber, kAnyNumberHint},
    {"SpinEditPP", kAnyNumber, kAnyNumberHint},
    {"SpinEditMaxPP", kAnyNumber, kAnyNumberHint},
    {"SpinEditSpeed", kAnyNumber, kAnyNumberHint},
    {"SpinEditTurnsHP", "1 .. 2147483647", "Min: 1 ; Max: 2147483647"},
    {"SpinEditTurnsPP", "1 .. 2147483647", "Min: 1 ; Max: 2147483647"},
    {"SpinEditSatiation", kAnyNumber, kAnyNumberHint},
    {"SpinEditAlcohol", kAnyNumber, kAnyNumberHint},
    {"SpinEditCorruption", kAnyNumber, kAnyNumberHint},
    {"SpinEditCompanionsKilled", kAnyNumber, kAnyNumberHint},
    {"SpinEditAlignment", "-10000 .. 10000  (Negative for Chaotic; 0 for Neutral=; positive for Lawful)",
     "Min: -10000 ; Max: 10000"},
    // Background & Elapsed Time.
    {"SpinEditHeight", kAnyNumber, kAnyNumberHint},
    {"SpinEditWeight", kAnyNumber, kAnyNumberHint},
    {"SpinEditAge", kAnyNumber, kAnyNumberHint},
    {"SpinEditUnnaturalAge", kAnyNumber, kAnyNumberHint},
    {"SpinEditScars", kAnyNumber, kAnyNumberHint},
    {"SpinEditBirthdayDay", "1 .. 30", "Min: 1 ; Max: 30"},
    {"SpinEditYears", "", "Min: 0 ; Max: ?"},
    {"SpinEditDays", "", "Min: 0 ; Max: 359"},
    {"SpinEditHours", "", "Min: 0 ; Max: 23"},
    {"SpinEditMinutes", "", "Min: 0 ; Max: 59"},
    {"SpinEditSeconds", "", "Min: 0 ; Max: 59"},
    // Non-Intrinsics.
    {"SpinEditBleeding", kAnyNumber, kAnyNumberHint},
    {"SpinEditBlind", kPermanent, kPermanentHint},
    {"SpinEditConfused", kPermanent, kPermanentHint},
    {"SpinEditDeaf", kPermanent, kPermanentHint},
    {"SpinEditInvisible", kPermanent, kPermanentHint},
    {"SpinEditMute", kPermanent, kPermanentHint},
    {"SpinEditParalyzed", kPermanent, kPermanentHint},
    {"SpinEditSick", kPermanent, kPermanentHint},
    {"SpinEditSleeping", kPermanent, kPermanentHint},
    {"SpinEditSlowed", kPermanent, kPermanentHint},
    {"SpinEditStunned", kPermanent, kPermanentHint},
    {"SpinEditBlessed", kPermanent, kPermanentHint},
    {"SpinEditSpeedBoost", kAnyNumber, kAnyNumberHint},
    // Some Achievements & Exploration Mode.
    {"SpinEditCheatDeath", kAnyNumber, kAnyNumberHint},
    // Equipment.
    {"SpinEditInstances", kAnyNumber, kAnyNumberHint},
    {"SpinEditModifierOrReadTimes", kSigned, kSignedHint},
    {"SpinEditCharge", kAnyNumber, nullptr},
    {"SpinEditPVModifier", kSigned, kSignedHint},
    {"SpinEditDVModifier", kSigned, kSignedHint},
    {"SpinEditMeleeHitBonus", kSigned, kSignedHint},
    {"SpinEditMeleeDamageBonus", kSigned, kSignedHint},
    {"SpinEditMissileHitBonus", kSigned, kSignedHint},
    {"SpinEditMissileDamageBonus", kSigned, kSignedHint},
    {"SpinEditPoisoned", kAnyNumber, kAnyNumberHint},
    {"BitBtnFirst", "Show first item", nullptr},
    {"BitBtnPrevious", "Show previous item", nullptr},
    {"BitBtnNext", "Show next item", nullptr},
    {"BitBtnLast", "Show last item", nullptr},
    // History: the arrows step through texts, with no range to tell.
    {"SpinButtonHistoryOption", "", nullptr},
    // Skills & Spells.
    {"SpinEditSkillsValues", "0 .. 127", "Min: 0 ; Max: 127"},
    {"SpinEditWeaponSkillsValues", "0 .. 15", "Min: 0 ; Max: 15"},
    {"SpinEditKnowledge", "0 .. 32767", "Min: 0 ; Max: 32767"},
    {"SpinEditEffectivity", "0 .. 32767", "Min: 0 ; Max: 32767"},
    // The tool buttons.
    {"SpeedButtonOpen", "Open File", nullptr},
    {"SpeedButtonClose", "Close File", nullptr},
    {"SpeedButtonSave", "Save File", nullptr},
    {"SpeedButtonReload", "Undo changes (Reload File)", nullptr},
    // The flag pages: the one tooltip of the Intrinsics page, those of the corruption effects.
    {"CheckBoxFireResistant", "Fire resistance Level 1?", nullptr},
    {"CheckBoxPoisonResistant", "", nullptr},
    {"CheckBoxTeleport", "", nullptr},
    {"CheckBoxHealFaster", "", nullptr},
    {"CheckBoxPoisonHands", "", nullptr},
    {"CheckBoxExhaleSulphur", "(Ch: -4)", nullptr},
    {"CheckBoxThorns", "(3d3 melee damage, Dx: -2, Ap: -3)", nullptr},
    {"CheckBoxToughScales", "(PV: +8, Dx: -6, Ap: -4)", nullptr},
    {"CheckBoxHorns", "(+3 melee damage, Ap: -4)", nullptr},
    {"CheckBoxAntennae", "(Ap: -4)", nullptr},
    {"CheckBoxTwelveEyes", "(Ap: -6, Pe: +6)", nullptr},
    {"CheckBoxThinAndNimble", "(1/2 weight, DV: +6)", nullptr},
    {"CheckBoxUnholyAura", "(Ch: -10, DV: +6)", nullptr},
    {"CheckBoxRage", "(DV: -9, +6 melee damage)", nullptr},
    {"CheckBoxFeet2Hooves", "(+8 kicking damage, Dx: -6)", nullptr},
    {"CheckBoxManaBattery", "", nullptr},
    {"CheckBoxBulgingCranium", "(Le: +6, Wi: +4, Ap: -6, PV: -4, To: -3)", nullptr},
    {"CheckBoxLight", "(1/10 weight, St: -6, Dx: +4, To: -6, Ap: -6, +20 speed)", nullptr},
    {"CheckBoxMusclesStiffened", "(base action cost: 1500 energy points, PV: +4, St: +2)", nullptr},
    {"CheckBoxApish", "(St: +3, Le: -1, Wi: -1, Ch: -2, Ap: -3)", nullptr},
    {"CheckBoxWonGame", "", nullptr},
    {"CheckBoxExplorationMode", "", nullptr},
};

TEST(HintsAndTooltips, EveryControlShowsItsTexts) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  for (const Texts& t : kTexts) {
    SCOPED_TRACE(t.control);
    auto* control = editor.Find<QWidget>(QString::fromLatin1(t.control));
    if (!control) continue;
    EXPECT_EQ(control->toolTip(), QString::fromUtf8(t.tooltip));
    if (t.rangeHint == nullptr) continue;
    editor.Focus(control);
    EXPECT_EQ(editor.Window().StatusText(2), QString::fromUtf8(t.rangeHint));
    editor.Leave();
    EXPECT_EQ(editor.Window().StatusText(2), QString());
  }

  // The charges of the wand, the sixth item; the units beside height and weight.
  auto* next = editor.Find<QAbstractButton>("BitBtnNext");
  for (int k = 0; k < 5; ++k) editor.Click(next);
  ExpectRangeTexts(editor, {{"SpinEditCharge", kAnyNumberHint}});
  const struct {
    const char* unit;
    const char* tooltip;
  } units[] = {{"cm", "1 cm = 0.393 in"}, {"kg", "1 kg = 2.2046 lb"}};
  for (const auto& u : units) {
    int found = 0;
    for (const QLabel* label : editor.Window().findChildren<QLabel*>()) {
      if (label->text() != QString::fromLatin1(u.unit)) continue;
      EXPECT_EQ(label->toolTip(), QString::fromUtf8(u.tooltip)) << u.unit;
      ++found;
    }
    EXPECT_EQ(found, 1) << u.unit;
  }
}

}  // namespace
}  // namespace tovarin::test
