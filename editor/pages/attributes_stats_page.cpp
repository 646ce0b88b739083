// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/attributes_stats_page.h"

#include <QComboBox>
#include <QFrame>
#include <QWidget>
#include <cstdint>
#include <string>

#include "editor/accessibility.h"
#include "editor/field_bindings.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"
#include "savefile/fields.h"
#include "savefile/vocabulary.h"

namespace {

// One statistic: where it sits, what it shows, and the StatsBlock value it edits. The table is in
// tab order: down the left column, then down the right one; that is also the display order.
struct StatField {
  const char* objectName;
  const char* caption;
  const char* value;  // the edit name of the value, whose rule gives the range and its texts
  EnterHandler enter;
};

using E = EnterHandler;
const std::array<StatField, AttributesStatsPage::kStatCount> kStatFields = {{
    {"SpinEditLevel", "Level:", "Stats.Level", E::SpinEditLevelEnter},
    {"SpinEditExperience", "Experience:", "Stats.Experience", E::SpinEditExperienceEnter},
    {"SpinEditHP", "HP:", "Stats.HP", E::SpinEditExperienceEnter},
    {"SpinEditMaxHP", "\"Max. HP\":", "Stats.MaxHP", E::SpinEditExperienceEnter},
    {"SpinEditPP", "PP:", "Stats.PP", E::SpinEditExperienceEnter},
    {"SpinEditMaxPP", "\"Max. PP\":", "Stats.MaxPP", E::SpinEditExperienceEnter},
    {"SpinEditSpeed", "Speed:", "Stats.Speed", E::SpinEditExperienceEnter},
    {"SpinEditTurnsHP", "Turns needed to heal 1 HP:", "Stats.TurnsHP", E::SpinEditTurnsHPEnter},
    {"SpinEditTurnsPP", "Turns needed to regenerate 1 PP:", "Stats.TurnsPP", E::SpinEditTurnsHPEnter},
    {"SpinEditSatiation", "Satiation Level:", "Stats.Satiation", E::SpinEditExperienceEnter},
    {"SpinEditAlcohol", "Alcohol level:", "Stats.Alcohol", E::SpinEditExperienceEnter},
    {"SpinEditCorruption", "Corruption:", "Stats.Corruption", E::SpinEditExperienceEnter},
    {"SpinEditCompanionsKilled", "Companions killed:", "Stats.CompanionsKilled", E::SpinEditExperienceEnter},
    {"SpinEditAlignment", "Alignment:", "Stats.Alignment", E::SpinEditAlignmentEnter},
}};

constexpr int kRowsPerColumn = 7;
constexpr int kAttributeCount = 9;

bool IsAttributeIndex(int i) { return i >= 0 && i < kAttributeCount; }

// The value of attribute i, or of its maximum; null for no attribute.
const tovarin::FieldRule* AttributeRule(int i, bool maximum) {
  if (!IsAttributeIndex(i)) return nullptr;
  return &RuleNamed(std::string(maximum ? "MaxAttributes." : "Attributes.") +
                    std::string(tovarin::kAttributeNames[static_cast<std::size_t>(i)]));
}

}  // namespace

AttributesStatsPage::AttributesStatsPage(QWidget* sheet, FieldBindings& fields) : QObject(sheet), fields_(fields) {
  MakeCaption(sheet, QStringLiteral("Attributes:"), QRect(8, 4, 120, 16));
  QFrame* attributes = MakePanel(sheet, "PanelAttributes", QRect(8, 20, 400, 40));
  MakeCaption(sheet, QStringLiteral("Stats:"), QRect(8, 68, 120, 16));
  QFrame* stats = MakePanel(sheet, "PanelStats", QRect(8, 84, 585, 240));
  MakePicture(sheet, "ImageAttributes", QPoint(561, 4), QStringLiteral(":/pictures/attributes.png"),
              QStringLiteral("The hero's shield, red and blue \u2014 pixel art by the Tovarin-32 project"));

  // The attributes row: one pair of fields for whichever attribute the lists show.
  attributeName_ = MakeList(attributes, "ComboBoxAttributeName", QRect(8, 9, 112, 21),
                            ToStringList(tovarin::kAttributeNames), kAttributeCount, true);
  attributeValue_ = MakeSpinEdit(attributes, "SpinEditAttributeValue", QRect(124, 9, 60, 21), *AttributeRule(0, false),
                                 RangeTooltip(*AttributeRule(0, false)));
  maxAttributeName_ = MakeList(attributes, "ComboBoxMaxAttributeName", QRect(200, 9, 128, 21),
                               ToStringList(tovarin::kMaxAttributeNames), kAttributeCount, true);
  maxAttributeValue_ = MakeSpinEdit(attributes, "SpinEditMaxAttributeValue", QRect(332, 9, 60, 21),
                                    *AttributeRule(0, true), RangeTooltip(*AttributeRule(0, true)));
  attributeValue_->setValue(0);
  maxAttributeValue_->setValue(0);
  // Uncaptioned: the lists say which attribute the fields beside them hold.
  NameControl(attributeName_, QStringLiteral("Attribute"));
  NameControl(maxAttributeName_, QStringLiteral("Maximum attribute"));
  NameControl(attributeValue_, QStringLiteral("Attribute value"));
  NameControl(maxAttributeValue_, QStringLiteral("Maximum attribute value"));
  // The pair shows the attribute its lists show; leaving either field stores its value there.
  for (const bool maximum : {false, true}) {
    QComboBox* list = maximum ? maxAttributeName_ : attributeName_;
    fields_.BindNumber(
        maximum ? maxAttributeValue_ : attributeValue_,
        [list, maximum] { return AttributeRule(list->currentIndex(), maximum); },
        EnterHandler::SpinEditAttributeValueEnter,
        [this, maximum](const tovarin::ValueRef& value) {
          for (int i = 0; i < kAttributeCount; ++i) {
            if (value.Rule && value.Rule == AttributeRule(i, maximum)) {
              ShowAttribute(i);
              return true;
            }
          }
          return false;
        });
  }
  connect(attributeName_, &QComboBox::activated, this, &AttributesStatsPage::ComboBoxAttributeNameChange);
  connect(maxAttributeName_, &QComboBox::activated, this, &AttributesStatsPage::ComboBoxMaxAttributeNameChange);
  // A typed value is committed when its field is left, before the other attribute is chosen; the
  // lists take the wheel only once they hold the focus (PickList), so a wheel turned over them
  // never switches the attribute while the typed value is still in the field.

  // The statistics: two columns of seven, each a right-aligned caption left of its field.
  for (int i = 0; i < kStatCount; ++i) {
    const StatField& f = kStatFields[static_cast<std::size_t>(i)];
    const int column = i / kRowsPerColumn;
    const int top = 12 + (i % kRowsPerColumn) * 31;
    const QRect captionRect = column == 0 ? QRect(8, top, 100, 21) : QRect(236, top, 224, 21);
    const int editLeft = column == 0 ? 114 : 466;
    QLabel* caption = MakeCaption(stats, QString::fromUtf8(f.caption), captionRect, true);
    const tovarin::FieldRule& rule = RuleNamed(f.value);
    SpinEdit* edit = MakeSpinEdit(stats, f.objectName, QRect(editLeft, top, 110, 21), rule, RangeTooltip(rule));
    NameAfterCaption(caption, edit);
    edit->setValue(rule.Shape.Minimum);
    fields_.BindNumber(edit, FieldBindings::Fixed(rule), f.enter);
    stats_[static_cast<std::size_t>(i)] = edit;
  }

  QWidget::setTabOrder(attributeName_, attributeValue_);
  QWidget::setTabOrder(attributeValue_, maxAttributeName_);
  QWidget::setTabOrder(maxAttributeName_, maxAttributeValue_);
  QWidget::setTabOrder(maxAttributeValue_, stats_[0]);
  for (std::size_t i = 1; i < stats_.size(); ++i) QWidget::setTabOrder(stats_[i - 1], stats_[i]);

  // After a load the row shows Strength; a save and a reload keep the attribute shown.
  fields_.AddDisplayStep(tovarin::DataPart::Attributes,
                         [this](bool keep) { ShowAttribute(FieldBindings::RowAfterDisplay(attributeName_, keep)); });
}

// Either list brings the other along: both lists show attribute `index` and both fields its values.
void AttributesStatsPage::ShowAttribute(int index) {
  if (!IsAttributeIndex(index)) return;
  attributeName_->setCurrentIndex(index);
  maxAttributeName_->setCurrentIndex(index);
  fields_.Refresh(attributeValue_);
  fields_.Refresh(maxAttributeValue_);
}

void AttributesStatsPage::ComboBoxAttributeNameChange(int index) { ShowAttribute(index); }

void AttributesStatsPage::ComboBoxMaxAttributeNameChange(int index) { ShowAttribute(index); }
