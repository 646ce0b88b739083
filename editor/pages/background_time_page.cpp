#include "editor/pages/background_time_page.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "editor/editor_context.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"
#include "savefile/vocabulary.h"

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kDaysPerMonth = 30;

using B = tovarin::BackgroundBlock;
using T = tovarin::ElapsedTimeBlock;
using E = EnterHandler;

// The left column: lists whose selected row is the stored number.
struct ListField {
  const char* objectName;
  const char* caption;
  std::int32_t B::*field;
  QStringList (*items)();
  int rowsShown;
};
const std::array<ListField, BackgroundTimePage::kListCount> kListFields = {{
    {"ComboBoxRace", "Race:", &B::Race, [] { return ToStringList(tovarin::kRaceNames); }, 10},
    {"ComboBoxClass", "Class:", &B::Class, [] { return ToStringList(tovarin::kClassNames); }, 20},
    {"ComboBoxSex", "Sex:", &B::Sex, [] { return ToStringList(tovarin::kSexNames); }, 2},
    {"ComboBoxEyeColor", "Eye Color:", &B::EyeColor, [] { return ToStringList(tovarin::kColourNames); }, 14},
    {"ComboBoxHairColor", "Hair Color:", &B::HairColor, [] { return ToStringList(tovarin::kColourNames); }, 11},
    {"ComboBoxComplexion", "Complexion:", &B::Complexion, [] { return ToStringList(tovarin::kColourNames); }, 8},
}};

// The right column's body measures, above the birthday.
struct MeasureField {
  const char* objectName;
  const char* caption;
  std::int32_t B::*field;
  const char* unit;
  const char* unitTooltip;
};
const std::array<MeasureField, BackgroundTimePage::kMeasureCount> kMeasureFields = {{
    {"SpinEditHeight", "Height:", &B::Height, "cm", "1 cm = 0.393 in"},
    {"SpinEditWeight", "Weight:", &B::Weight, "kg", "1 kg = 2.2046 lb"},
    {"SpinEditAge", "Age:", &B::Age, nullptr, nullptr},
    {"SpinEditUnnaturalAge", "Unnatural Age:", &B::UnnaturalAge, nullptr, nullptr},
    {"SpinEditScars", "Scars:", &B::Scars, nullptr, nullptr},
}};

// The game time passed, top to bottom. Years has no bound at all (minimum == maximum).
struct TimeField {
  const char* objectName;
  const char* caption;
  std::int32_t T::*field;
  std::int32_t maximum;
  EnterHandler enter;
};
const std::array<TimeField, BackgroundTimePage::kTimeCount> kTimeFields = {{
    {"SpinEditYears", "Years:", &T::Years, 0, E::SpinEditYearsEnter},
    {"SpinEditDays", "Days:", &T::Days, 359, E::SpinEditDaysEnter},
    {"SpinEditHours", "Hours:", &T::Hours, 23, E::SpinEditHoursEnter},
    {"SpinEditMinutes", "Minutes:", &T::Minutes, 59, E::SpinEditMinutesEnter},
    {"SpinEditSeconds", "Seconds:", &T::Seconds, 59, E::SpinEditMinutesEnter},
}};

constexpr int kRowHeight = 21;
constexpr int kRowPitch = 28;
int RowTop(int row) { return 12 + row * kRowPitch; }

// Selects the stored number's row, or nothing when the list has no such row.
void SelectStored(QComboBox* list, std::int32_t stored) {
  list->setCurrentIndex(stored >= 0 && stored < list->count() ? static_cast<int>(stored) : -1);
}

// Stores the picked row; a list left without a selection keeps the stored number as it was.
void CollectSelected(const QComboBox* list, std::int32_t& stored) {
  if (list->currentIndex() >= 0) stored = list->currentIndex();
}

}  // namespace

BackgroundTimePage::BackgroundTimePage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakeCaption(sheet, QStringLiteral("Background:"), QRect(8, 4, 120, 16));
  QFrame* background = MakePanel(sheet, "PanelBackground", QRect(8, 20, 420, 216));
  MakeCaption(sheet, QStringLiteral("Elapsed Time:"), QRect(436, 4, 120, 16));
  QFrame* elapsed = MakePanel(sheet, "PanelElapsedTime", QRect(436, 20, 157, 160));

  QList<QWidget*> tabOrder;

  // Left column: six lists of equal width.
  for (int i = 0; i < kListCount; ++i) {
    const ListField& f = kListFields[static_cast<std::size_t>(i)];
    MakeCaption(background, QString::fromLatin1(f.caption), QRect(4, RowTop(i), 72, kRowHeight), true);
    QComboBox* list = MakeList(background, f.objectName, QRect(80, RowTop(i), 112, kRowHeight), f.items(),
                               f.rowsShown);
    lists_[static_cast<std::size_t>(i)] = list;
    tabOrder << list;
  }

  // Right column: the body measures and scars, then the birthday as day and month.
  for (int i = 0; i < kMeasureCount; ++i) {
    const MeasureField& f = kMeasureFields[static_cast<std::size_t>(i)];
    MakeCaption(background, QString::fromLatin1(f.caption), QRect(196, RowTop(i), 100, kRowHeight), true);
    SpinEdit* edit = MakeSpinEdit(background, f.objectName, QRect(300, RowTop(i), 90, kRowHeight), 0, kInt32Max,
                                  QStringLiteral("0 .. 2147483647"));
    edit->setValue(0);
    context_.BindSpinEdit(edit, E::SpinEditExperienceEnter);
    if (f.unit) {
      QLabel* unit = MakeCaption(background, QString::fromLatin1(f.unit), QRect(394, RowTop(i), 22, kRowHeight));
      unit->setToolTip(QString::fromLatin1(f.unitTooltip));
    }
    measures_[static_cast<std::size_t>(i)] = edit;
    tabOrder << edit;
  }
  const int dayRow = kMeasureCount;
  MakeCaption(background, QStringLiteral("Birthday / Day:"), QRect(196, RowTop(dayRow), 100, kRowHeight), true);
  birthdayDay_ = MakeSpinEdit(background, "SpinEditBirthdayDay", QRect(300, RowTop(dayRow), 90, kRowHeight), 1,
                              kDaysPerMonth, QStringLiteral("1 .. 30"));
  birthdayDay_->setValue(1);
  context_.BindSpinEdit(birthdayDay_, E::SpinEditBirthdayDayEnter);
  MakeCaption(background, QStringLiteral("Birthday / Month:"), QRect(196, RowTop(dayRow + 1), 100, kRowHeight),
              true);
  birthdayMonth_ = MakeList(background, "ComboBoxBirthdayMonth", QRect(300, RowTop(dayRow + 1), 112, kRowHeight),
                            ToStringList(tovarin::kMonthNames), 8);
  tabOrder << birthdayDay_ << birthdayMonth_;

  // The time panel.
  for (int i = 0; i < kTimeCount; ++i) {
    const TimeField& f = kTimeFields[static_cast<std::size_t>(i)];
    MakeCaption(elapsed, QString::fromLatin1(f.caption), QRect(4, RowTop(i), 50, kRowHeight), true);
    SpinEdit* edit = MakeSpinEdit(elapsed, f.objectName, QRect(58, RowTop(i), 90, kRowHeight), 0, f.maximum);
    edit->setValue(0);
    context_.BindSpinEdit(edit, f.enter);
    time_[static_cast<std::size_t>(i)] = edit;
    tabOrder << edit;
  }

  for (qsizetype i = 1; i < tabOrder.size(); ++i) QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

  context_.RegisterDisplayStep(tovarin::DataPart::Background, [this] { DisplayBackground(); });
  context_.RegisterDisplayStep(tovarin::DataPart::ElapsedTime, [this] { DisplayElapsedTime(); });
  context_.RegisterCollectStep(tovarin::DataPart::Background, [this] { CollectBackground(); });
  context_.RegisterCollectStep(tovarin::DataPart::ElapsedTime, [this] { CollectElapsedTime(); });
}

void BackgroundTimePage::DisplayBackground() {
  B& block = context_.State().Background;
  for (std::size_t i = 0; i < lists_.size(); ++i) SelectStored(lists_[i], block.*(kListFields[i].field));
  for (std::size_t i = 0; i < measures_.size(); ++i) measures_[i]->setValue(block.*(kMeasureFields[i].field));
  // The birthday is a day of a 360-day year; split with truncating division, so -29..-1 show
  // the first month and a day raised to 1.
  SelectStored(birthdayMonth_, block.Birthday / kDaysPerMonth);
  birthdayDay_->setValue(block.Birthday % kDaysPerMonth + 1);
  shownBirthdayDay_ = birthdayDay_->value();
}

void BackgroundTimePage::DisplayElapsedTime() {
  T& block = context_.State().ElapsedTime;
  for (std::size_t i = 0; i < time_.size(); ++i) time_[i]->setValue(block.*(kTimeFields[i].field));
}

void BackgroundTimePage::CollectBackground() {
  B& block = context_.State().Background;
  for (std::size_t i = 0; i < lists_.size(); ++i) CollectSelected(lists_[i], block.*(kListFields[i].field));
  for (std::size_t i = 0; i < measures_.size(); ++i) block.*(kMeasureFields[i].field) = measures_[i]->value();

  const std::int32_t day = std::clamp<std::int32_t>(birthdayDay_->value(), 1, kDaysPerMonth);
  const int month = birthdayMonth_->currentIndex();
  if (month >= 0) {
    block.Birthday = month * kDaysPerMonth + day - 1;
  } else if (day != shownBirthdayDay_) {
    // A month no list row stands for: keep it, and join it with the day the player set.
    const std::int64_t joined =
        static_cast<std::int64_t>(block.Birthday / kDaysPerMonth) * kDaysPerMonth + day - 1;
    block.Birthday = static_cast<std::int32_t>(std::min<std::int64_t>(joined, kInt32Max));
  }
}

void BackgroundTimePage::CollectElapsedTime() {
  T& block = context_.State().ElapsedTime;
  for (std::size_t i = 0; i < time_.size(); ++i) block.*(kTimeFields[i].field) = time_[i]->value();
}
