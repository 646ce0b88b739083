// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/non_intrinsics_page.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include "editor/accessibility.h"
#include "editor/field_bindings.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"
#include "savefile/fields.h"

namespace {

struct Counter {
  const char* Value;  // the edit name of the value it shows
  const char* Name;
  const char* Caption;
  int Column;  // 0 left, 1 right
  int Row;     // from 1 at the top
  int Tab;     // position in the page's tab order
};

// A status counter, whose -1 means the condition is permanent, rather than a plain count.
bool Permanent(const tovarin::FieldRule& rule) { return rule.Shape.Minimum < 0; }

// In the order of the block's fields: the spin edits are created, shown and collected in this
// order, whatever their place on screen.
constexpr std::array<Counter, 13> kCounters = {{
    {"NonIntrinsics.Blind", "SpinEditBlind", "Blind: ", 0, 2, 1},
    {"NonIntrinsics.Stunned", "SpinEditStunned", "Stunned:", 1, 4, 10},
    {"NonIntrinsics.Confused", "SpinEditConfused", "Confused:", 0, 3, 2},
    {"NonIntrinsics.Slowed", "SpinEditSlowed", "Slowed:", 1, 3, 9},
    {"NonIntrinsics.Paralyzed", "SpinEditParalyzed", "Paralyzed:", 0, 7, 6},
    {"NonIntrinsics.Sick", "SpinEditSick", "Sick:", 1, 1, 7},
    {"NonIntrinsics.Deaf", "SpinEditDeaf", "Deaf:", 0, 4, 3},
    {"NonIntrinsics.Mute", "SpinEditMute", "Mute:", 0, 6, 5},
    {"NonIntrinsics.Sleeping", "SpinEditSleeping", "Sleeping:", 1, 2, 8},
    {"NonIntrinsics.Blessed", "SpinEditBlessed", "Blessed:", 1, 6, 11},
    {"NonIntrinsics.Invisible", "SpinEditInvisible", "Invisible:", 0, 5, 4},
    {"NonIntrinsics.Bleeding", "SpinEditBleeding", "Bleeding:", 0, 1, 0},
    {"NonIntrinsics.SpeedBoost", "SpinEditSpeedBoost", "Speed boost:", 1, 7, 12},
}};

constexpr int kTop = 12, kPitch = 28, kRows = 7;
constexpr int kCaptionWidth = 84, kEditWidth = 110, kGap = 4;
constexpr std::array<int, 2> kColumnX = {8, 236};

QRect CaptionPlace(const Counter& c) {
  return QRect(kColumnX[static_cast<std::size_t>(c.Column)], kTop + kPitch * (c.Row - 1), kCaptionWidth, 21);
}

QRect EditPlace(const Counter& c) {
  return QRect(kColumnX[static_cast<std::size_t>(c.Column)] + kCaptionWidth + kGap, kTop + kPitch * (c.Row - 1),
               kEditWidth, 21);
}

}  // namespace

NonIntrinsicsPage::NonIntrinsicsPage(QWidget* sheet, FieldBindings& fields) : QObject(sheet) {
  QFrame* panel = MakePanel(
      sheet, "PanelNonIntrinsics",
      QRect(8, 8, kColumnX[1] + kCaptionWidth + kGap + kEditWidth + 12, 2 * kTop + kPitch * (kRows - 1) + 21));

  // The captions first, then the spin edits in field order.
  std::array<QLabel*, kCounters.size()> captions{};
  for (std::size_t i = 0; i < kCounters.size(); ++i)
    captions[i] = MakeCaption(panel, QString::fromLatin1(kCounters[i].Caption), CaptionPlace(kCounters[i]), true);

  std::array<SpinEdit*, kCounters.size()> tabOrder{};
  for (std::size_t i = 0; i < kCounters.size(); ++i) {
    const Counter& c = kCounters[i];
    const tovarin::FieldRule& rule = RuleNamed(c.Value);
    SpinEdit* edit = MakeSpinEdit(panel, c.Name, EditPlace(c), rule, RangeTooltip(rule));
    NameAfterCaption(captions[i], edit);
    // Showing brings each value into its field's range: a stored -7 shows as -1, a stored
    // negative bleeding count as 0.
    fields.BindNumber(edit, FieldBindings::Fixed(rule),
                      Permanent(rule) ? EnterHandler::SpinEditBlindEnter : EnterHandler::SpinEditExperienceEnter);
    tabOrder[static_cast<std::size_t>(c.Tab)] = edit;
  }
  for (std::size_t t = 1; t < tabOrder.size(); ++t) QWidget::setTabOrder(tabOrder[t - 1], tabOrder[t]);

  MakePicture(sheet, "ImageNonIntrinsics", QPoint(560, 296), QStringLiteral(":/pictures/nonintrinsics.png"),
              QStringLiteral("The hourglass of passing ailments \u2014 pixel art by the Tovarin-32 project"));
}
