// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/flag_pages.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "editor/accessibility.h"
#include "editor/field_bindings.h"
#include "editor/flag_box_navigator.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"
#include "savefile/fields.h"

namespace {

using tovarin::DataPart;

// Appended to the tooltip of each page's picture, after the picture's own description.
const QString kArtCredit = QStringLiteral(" \u2014 pixel art by the Tovarin-32 project");
// One picture spot on the sheet, shared by the Corruption Effects and Achievements pages.
const QPoint kPicturePlace(560, 296);

// ---- Corruption effects ----------------------------------------------------------------------

struct CorruptionEffect {
  const char* Caption;
  // Passed through Text, so a null here leaves the box without a tooltip.
  const char* Tooltip;  // null: none
};

// By bit of CorruptionFlags; also the order of the boxes on screen and in the tab sequence. Each box
// is named for its flag (tovarin::kCorruptionEffectNames).
constexpr std::array<CorruptionEffect, tovarin::CorruptionEffectsBlock::FlagCount> kCorruptionEffects = {{
    {"Your close attunement to corrupted astral space allows teleportation", nullptr},
    {"Your corrupted tissue seems to heal much faster", nullptr},
    {"Poison drips from your hands", nullptr},
    {"You exhale sulphur", "(Ch: -4)"},
    {"You have grown thorns", "(3d3 melee damage, Dx: -2, Ap: -3)"},
    {"Your skin is covered by tough scales", "(PV: +8, Dx: -6, Ap: -4)"},
    {"You have grown horns", "(+3 melee damage, Ap: -4)"},
    {"Your antennae explore the details of your environment", "(Ap: -4)"},
    {"You have grown a total of 12 eyes", "(Ap: -6, Pe: +6)"},
    {"You have become extremely thin and nimble", "(1/2 weight, DV: +6)"},
    {"You are surrounded by an unholy aura", "(Ch: -10, DV: +6)"},
    {"You rage", "(DV: -9, +6 melee damage)"},
    {"Your feet have been transformed into hooves", "(+8 kicking damage, Dx: -6)"},
    {"You are a living mana battery", nullptr},
    {"You have grown a bulging cranium", "(Le: +6, Wi: +4, Ap: -6, PV: -4, To: -3)"},
    {"You have become very light", "(1/10 weight, St: -6, Dx: +4, To: -6, Ap: -6, +20 speed)"},
    {"Your muscles have stiffened slowing you down", "(base action cost: 1500 energy points, PV: +4, St: +2)"},
    {"You look somewhat apish", "(St: +3, Le: -1, Wi: -1, Ch: -2, Ap: -3)"},
}};

// ---- Intrinsics ------------------------------------------------------------------------------

struct Intrinsic {
  const char* Caption;
  // Picks the x of the box: kLeftX for 'L', kRightX for any other value.
  char Column;  // 'L' or 'R'
  // Row r sits at y = kTop + kPitch * (r - 1); row 1 is at 8 and row 12 at 228.
  int Row;      // from 1 at the top
  // Runs 0 to 12 down the left column, then 13 to 24 down the right one; each value is used once.
  int Tab;      // position in the panel's tab sequence
};

// By bit of IntrinsicFlags; the boxes are created in this order, each named for its flag
// (tovarin::kIntrinsicNames). Their screen places and tab sequence come from the Column, Row and Tab
// columns.
constexpr std::array<Intrinsic, tovarin::IntrinsicsBlock::FlagCount> kIntrinsics = {{
    {"Fire resistant", 'L', 3, 2},
    {"Poison resistant", 'L', 6, 5},
    {"Cold resistant", 'L', 2, 1},
    {"Acid resistant", 'L', 1, 0},
    {"Lucky", 'L', 12, 11},
    {"Fate smiles upon you", 'L', 13, 12},
    {"Cursed", 'R', 11, 23},
    {"Sleep resistant", 'L', 10, 9},
    {"Petrification resistant", 'L', 5, 4},
    {"Doomed", 'R', 12, 24},
    {"Able to teleport", 'R', 7, 19},
    {"Invisible", 'R', 5, 17},
    {"Control teleportation", 'R', 8, 20},
    {"Stun resistant", 'L', 11, 10},
    {"Resistant to death rays", 'L', 8, 7},
    {"Paralyzation resistant", 'L', 4, 3},
    {"Shock resistant", 'L', 9, 8},
    {"See invisible things", 'R', 6, 18},
    {"Immune to fire attacks", 'R', 2, 14},
    {"Immune to acidic attacks", 'R', 1, 13},
    {"Immune to ice attacks", 'R', 3, 15},
    {"Immune to shock attacks", 'R', 4, 16},
    {"Able to breathe water", 'R', 9, 21},
    {"Natural enemy of undead", 'R', 10, 22},
    {"Resistant to confusion attacks", 'L', 7, 6},
}};

// ---- Achievements ----------------------------------------------------------------------------

// By field of the achievements block; also the screen and tab order. Each box is named for its
// field.
constexpr std::array<const char*, 8> kAchievements = {{
    "You won the game",
    "You ran out of luck",
    "You saved Khelavaster from certain death",
    "You're a member of the thieves guild",
    "You adhered to the principles of the Cat Lord",
    "You're a crowned champion",
    "You're a fallen champion",
    "You're a true and pure paragon of Order",
}};

// A flag's check box: "CheckBox" and the flag's name.
std::string BoxName(std::string_view flag) { return "CheckBox" + std::string(flag); }

// The rule of achievement k.
const tovarin::FieldRule& AchievementRule(std::size_t k) {
  // Builds the rule name from the stored field name, e.g. "Achievements." followed by field k's
  // name.
  return RuleNamed("Achievements." + std::string(tovarin::StoredFieldNames(DataPart::Achievements)[k]));
}

// Turns a null caption or tooltip into an empty QString.
QString Text(const char* s) { return s ? QString::fromLatin1(s) : QString(); }

// Box i of a bit set's panel stands for the flag of that name (bit i).
FieldBindings::RuleOf FlagRule(const char* group, std::string_view flag) {
  // The rule is found by "group.flag", e.g. "Intrinsics." plus the flag name, and bound as a fixed
  // rule.
  return FieldBindings::Fixed(RuleNamed(std::string(group) + "." + std::string(flag)));
}

}  // namespace

// ---- Corruption Effects page -----------------------------------------------------------------

CorruptionEffectsPage::CorruptionEffectsPage(QWidget* sheet, FieldBindings& fields) : QObject(sheet) {
  // Leaves kTop above the first box and below the last one, with 18 boxes at kPitch each.
  constexpr int kTop = 7, kPitch = 17;
  // Height 2 * 7 + 17 * 18 + 2 = 322, enough for all eighteen rows.
  QFrame* panel = MakePanel(sheet, "PanelCorruptionEffects", QRect(8, 8, 520, 2 * kTop + kPitch * 18 + 2));
  // Filled in table order, which is also the tab order the navigator gets.
  std::vector<QCheckBox*> sequence;
  for (std::size_t i = 0; i < kCorruptionEffects.size(); ++i) {
    const CorruptionEffect& effect = kCorruptionEffects[i];
    // Box i sits at y = kTop + kPitch * i, so the screen order follows the bit order.
    QCheckBox* box = MakeCheckBox(panel, BoxName(tovarin::kCorruptionEffectNames[i]).c_str(), Text(effect.Caption),
                                  QRect(12, kTop + kPitch * static_cast<int>(i), 500, kPitch), Text(effect.Tooltip));
    // Binding the box to its flag's rule makes each click write that bit.
    fields.BindFlag(box, FlagRule("Corruption", tovarin::kCorruptionEffectNames[i]));
    sequence.push_back(box);
  }
  // Takes the boxes in the order pushed, i.e. by bit.
  new FlagBoxNavigator(this, std::move(sequence));
  // Placed on the sheet rather than on the panel, beside the list of boxes.
  MakePicture(sheet, "ImageCorruptionEffects", kPicturePlace, QStringLiteral(":/pictures/corruption.png"),
              QStringLiteral("The mark of corruption") + kArtCredit);
}

// ---- Intrinsics page -------------------------------------------------------------------------

IntrinsicsPage::IntrinsicsPage(QWidget* sheet, FieldBindings& fields) : QObject(sheet) {
  // kRows is 13, the deepest row used, in the left column; the right column stops at 12.
  constexpr int kTop = 8, kPitch = 20, kRows = 13;
  constexpr int kLeftX = 12, kRightX = 252, kColumnWidth = 228;
  // Width 2 * 228 + 36 = 492, height 2 * 8 + 20 * 13 = 276.
  QFrame* panel = MakePanel(sheet, "PanelIntrinsics", QRect(8, 8, 2 * kColumnWidth + 36, 2 * kTop + kPitch * kRows));
  // Sized up front because boxes are created by bit but stored by Tab; with each Tab 0 to 24 used
  // once, every slot is filled.
  std::vector<QCheckBox*> sequence(kIntrinsics.size());
  for (std::size_t bit = 0; bit < kIntrinsics.size(); ++bit) {
    const Intrinsic& intrinsic = kIntrinsics[bit];
    const int x = intrinsic.Column == 'L' ? kLeftX : kRightX;
    // E.g. "Doomed" (R, row 12) lands at x 252, y 8 + 20 * 11 = 228.
    const QRect place(x, kTop + kPitch * (intrinsic.Row - 1), kColumnWidth, 17);
    QCheckBox* box =
        MakeCheckBox(panel, BoxName(tovarin::kIntrinsicNames[bit]).c_str(), Text(intrinsic.Caption), place);
    // Only the first box, "Fire resistant", gets a tooltip, set after it is made.
    if (bit == 0) box->setToolTip(QStringLiteral("Fire resistance Level 1?"));
    fields.BindFlag(box, FlagRule("Intrinsics", tovarin::kIntrinsicNames[bit]));
    // Storing by Tab rather than by bit gives the navigator the left column top to bottom, then
    // the right one.
    sequence[static_cast<std::size_t>(intrinsic.Tab)] = box;
  }
  new FlagBoxNavigator(this, std::move(sequence));
}

// ---- Some Achievements & Exploration Mode page -----------------------------------------------

AchievementsPage::AchievementsPage(QWidget* sheet, FieldBindings& fields) : QObject(sheet) {
  constexpr int kTop = 8, kPitch = 22;
  MakeCaption(sheet, QStringLiteral("Some Achievements:"), QRect(8, 4, 160, 16));
  // Height 2 * 8 + 22 * 8 - 4 = 188; the last box (k = 7) starts at y 162.
  QFrame* achievements = MakePanel(sheet, "PanelSomeAchievements", QRect(8, 20, 352, 2 * kTop + kPitch * 8 - 4));
  std::vector<QCheckBox*> sequence;
  for (std::size_t k = 0; k < kAchievements.size(); ++k) {
    // The box is named for the stored field, while its caption comes from kAchievements.
    const std::string name = BoxName(tovarin::StoredFieldNames(DataPart::Achievements)[k]);
    QCheckBox* box = MakeCheckBox(achievements, name.c_str(), Text(kAchievements[k]),
                                  QRect(12, kTop + kPitch * static_cast<int>(k), 336, 17));
    // AchievementRule(k) expects k to index the same field list as the name above.
    fields.BindFlag(box, FieldBindings::Fixed(AchievementRule(k)));
    sequence.push_back(box);
  }
  // Read before the vector is moved into the navigator, since a moved-from vector may be empty.
  QCheckBox* lastAchievement = sequence.back();
  new FlagBoxNavigator(this, std::move(sequence));

  MakeCaption(sheet, QStringLiteral("Exploration Mode:"), QRect(368, 4, 160, 16));
  // A second panel to the right of the achievements, holding one box and one spin edit.
  QFrame* exploration = MakePanel(sheet, "PanelExplorationMode", QRect(368, 20, 225, 84));
  QCheckBox* explorationBox =
      MakeCheckBox(exploration, "CheckBoxExplorationMode", QStringLiteral("Exploration Mode"), QRect(12, 10, 200, 17));
  // Bound by its own rule name, outside the achievements block.
  fields.BindFlag(explorationBox, FieldBindings::Fixed(RuleNamed("Exploration.ExplorationMode")));
  // The caption wraps over two lines in its 32-pixel height.
  QLabel* caption = MakeCaption(exploration, QStringLiteral("Times you cheated Death:"), QRect(8, 38, 100, 32), true);
  caption->setWordWrap(true);
  // The rule sets the edit's range, and the same range is shown in its tooltip.
  SpinEdit* cheatDeath =
      MakeSpinEdit(exploration, "SpinEditCheatDeath", QRect(112, 44, 100, 21), RuleNamed("Exploration.CheatDeathCount"),
                   RangeTooltip(RuleNamed("Exploration.CheatDeathCount")));
  // The Enter handler named here for experience also serves this count.
  fields.BindNumber(cheatDeath, FieldBindings::Fixed(RuleNamed("Exploration.CheatDeathCount")),
                    EnterHandler::SpinEditExperienceEnter);
  // The spin edit takes its accessible name from the caption text.
  NameAfterCaption(caption, cheatDeath);
  // Chains the tab order from the last achievement into this panel, then on to the spin edit.
  QWidget::setTabOrder(lastAchievement, explorationBox);
  QWidget::setTabOrder(explorationBox, cheatDeath);

  // Sits under the exploration panel on the sheet, outside any frame.
  QLabel* note = MakeCaption(
      sheet, QStringLiteral("Exploration mode enables you to \"cheat Death\", but you won't enter the highscores"),
      QRect(368, 110, 225, 48), false, "LabelExplorationNote");
  note->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  note->setWordWrap(true);

  // Shares kPicturePlace with the Corruption Effects page.
  MakePicture(sheet, "ImageAchievements", kPicturePlace, QStringLiteral(":/pictures/achievements.png"),
              QStringLiteral("The champion's laurels") + kArtCredit);
}
