// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/background_time_page.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include "editor/accessibility.h"
#include "editor/field_bindings.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"
#include "savefile/fields.h"

namespace {

using E = EnterHandler;

// The left column: lists whose selected row is the stored number.
struct ListField {
  const char* objectName;
  const char* caption;
  const char* value;  // the edit name of the value it shows
  int rowsShown;
};
// The table order is the row order. Entry i sits on row i of the left column, and the tab order
// follows it, so reordering entries moves both the rows and the Tab stops.
const std::array<ListField, BackgroundTimePage::kListCount> kListFields = {{
    {"ComboBoxRace", "Race:", "Background.Race", 10},
    {"ComboBoxClass", "Class:", "Background.Class", 20},
    {"ComboBoxSex", "Sex:", "Background.Sex", 2},
    {"ComboBoxEyeColor", "Eye Color:", "Background.EyeColor", 14},
    {"ComboBoxHairColor", "Hair Color:", "Background.HairColor", 11},
    {"ComboBoxComplexion", "Complexion:", "Background.Complexion", 8},
}};

// The right column's body measures, above the birthday.
struct MeasureField {
  const char* objectName;
  const char* caption;
  const char* value;
  const char* unit;
  const char* unitTooltip;
};
// Only Height and Weight name a unit. The nullptr pairs of the other three rows are skipped at the
// unit step, so they get no unit label or tooltip.
const std::array<MeasureField, BackgroundTimePage::kMeasureCount> kMeasureFields = {{
    {"SpinEditHeight", "Height:", "Background.Height", "cm", "1 cm = 0.393 in"},
    {"SpinEditWeight", "Weight:", "Background.Weight", "kg", "1 kg = 2.2046 lb"},
    {"SpinEditAge", "Age:", "Background.Age", nullptr, nullptr},
    {"SpinEditUnnaturalAge", "Unnatural Age:", "Background.UnnaturalAge", nullptr, nullptr},
    {"SpinEditScars", "Scars:", "Background.Scars", nullptr, nullptr},
}};

// The game time passed, top to bottom. Years has no bound at all.
struct TimeField {
  const char* objectName;
  const char* caption;
  const char* value;
  EnterHandler enter;
};
const std::array<TimeField, BackgroundTimePage::kTimeCount> kTimeFields = {{
    {"SpinEditYears", "Years:", "ElapsedTime.Years", E::SpinEditYearsEnter},
    {"SpinEditDays", "Days:", "ElapsedTime.Days", E::SpinEditDaysEnter},
    {"SpinEditHours", "Hours:", "ElapsedTime.Hours", E::SpinEditHoursEnter},
    {"SpinEditMinutes", "Minutes:", "ElapsedTime.Minutes", E::SpinEditMinutesEnter},
    {"SpinEditSeconds", "Seconds:", "ElapsedTime.Seconds", E::SpinEditMinutesEnter},
}};

// Fields are 21 pixels high on a 28-pixel pitch, which leaves 7 pixels between rows.
constexpr int kRowHeight = 21;
constexpr int kRowPitch = 28;
// Row 0 starts at y 12 and each row is 28 lower. Row 6, the birthday month, starts at 12 + 6 × 28
// = 180 and ends at 201, inside the 216-high background panel. Row 4 of the time panel ends at 124
// + 21 = 145, inside its 160-high panel.
int RowTop(int row) { return 12 + row * kRowPitch; }

// A control that always shows the value of this name.
FieldBindings::RuleOf Value(const char* name) { return FieldBindings::Fixed(RuleNamed(name)); }

}  // namespace

// The page is a child object of the sheet and lives as long as it does. The bindings are only used
// while the controls are built here; the page keeps no reference to them.
BackgroundTimePage::BackgroundTimePage(QWidget* sheet, FieldBindings& fields) : QObject(sheet) {
  MakeCaption(sheet, QStringLiteral("Background:"), QRect(8, 4, 120, 16));
  QFrame* background = MakePanel(sheet, "PanelBackground", QRect(8, 20, 420, 216));
  MakeCaption(sheet, QStringLiteral("Elapsed Time:"), QRect(436, 4, 120, 16));
  QFrame* elapsed = MakePanel(sheet, "PanelElapsedTime", QRect(436, 20, 157, 160));

  // Every control is appended as it is created: left column, measures, birthday, then the time
  // panel. The one loop at the end turns this sequence into the Tab order.
  QList<QWidget*> tabOrder;

  // Left column: six lists of equal width.
  for (int i = 0; i < kListCount; ++i) {
    const ListField& f = kListFields[static_cast<std::size_t>(i)];
    QLabel* caption =
        MakeCaption(background, QString::fromLatin1(f.caption), QRect(4, RowTop(i), 72, kRowHeight), true);
    QComboBox* list = MakeList(background, f.objectName, QRect(80, RowTop(i), 112, kRowHeight),
                               ListItems(RuleNamed(f.value)), f.rowsShown);
    NameAfterCaption(caption, list);
    fields.BindList(list, Value(f.value));
    tabOrder << list;
  }

  // Right column: the body measures and scars, then the birthday as day and month.
  for (int i = 0; i < kMeasureCount; ++i) {
    const MeasureField& f = kMeasureFields[static_cast<std::size_t>(i)];
    QLabel* caption =
        MakeCaption(background, QString::fromLatin1(f.caption), QRect(196, RowTop(i), 100, kRowHeight), true);
    SpinEdit* edit = MakeSpinEdit(background, f.objectName, QRect(300, RowTop(i), 90, kRowHeight), RuleNamed(f.value),
                                  RangeTooltip(RuleNamed(f.value)));
    NameAfterCaption(caption, edit);
    // The field starts at 0 until a load shows a real value. The birthday day starts at 1 instead.
    edit->setValue(0);
    fields.BindNumber(edit, Value(f.value), E::SpinEditExperienceEnter);
    // The unit label starts at x 394, just right of the field, which spans 300 to 390.
    if (f.unit) {
      QLabel* unit = MakeCaption(background, QString::fromLatin1(f.unit), QRect(394, RowTop(i), 22, kRowHeight));
      unit->setToolTip(QString::fromLatin1(f.unitTooltip));
    }
    tabOrder << edit;
  }
  // The birthday continues the right column directly under the five measures: the day on row 5 (y
  // 152) and the month on row 6 (y 180).
  const int dayRow = kMeasureCount;
  QLabel* dayCaption =
      MakeCaption(background, QStringLiteral("Birthday / Day:"), QRect(196, RowTop(dayRow), 100, kRowHeight), true);
  SpinEdit* birthdayDay =
      MakeSpinEdit(background, "SpinEditBirthdayDay", QRect(300, RowTop(dayRow), 90, kRowHeight),
                   RuleNamed("Background.BirthdayDay"), RangeTooltip(RuleNamed("Background.BirthdayDay")));
  NameAfterCaption(dayCaption, birthdayDay);
  birthdayDay->setValue(1);
  fields.BindNumber(birthdayDay, Value("Background.BirthdayDay"), E::SpinEditBirthdayDayEnter);
  QLabel* monthCaption = MakeCaption(background, QStringLiteral("Birthday / Month:"),
                                     QRect(196, RowTop(dayRow + 1), 100, kRowHeight), true);
  QComboBox* birthdayMonth =
      MakeList(background, "ComboBoxBirthdayMonth", QRect(300, RowTop(dayRow + 1), 112, kRowHeight),
               ListItems(RuleNamed("Background.BirthdayMonth")), 8);
  NameAfterCaption(monthCaption, birthdayMonth);
  fields.BindList(birthdayMonth, Value("Background.BirthdayMonth"));
  tabOrder << birthdayDay << birthdayMonth;

  // The time panel.
  for (int i = 0; i < kTimeCount; ++i) {
    const TimeField& f = kTimeFields[static_cast<std::size_t>(i)];
    QLabel* caption = MakeCaption(elapsed, QString::fromLatin1(f.caption), QRect(4, RowTop(i), 50, kRowHeight), true);
    // No range tooltip is passed for the time fields, unlike the measures and the birthday day.
    SpinEdit* edit = MakeSpinEdit(elapsed, f.objectName, QRect(58, RowTop(i), 90, kRowHeight), RuleNamed(f.value));
    NameAfterCaption(caption, edit);
    edit->setValue(0);
    fields.BindNumber(edit, Value(f.value), f.enter);
    tabOrder << edit;
  }

  // Each control is linked after the one before it. 6 lists, 5 measures, 2 birthday controls and 5
  // time fields give 18 controls and 17 links, so the last time field leads nowhere further within
  // this page.
  for (qsizetype i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
}
