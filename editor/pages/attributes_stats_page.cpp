// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/attributes_stats_page.h"

#include <QComboBox>
#include <QFrame>
#include <QWidget>
#include <cstdint>
#include <string>

#include "editor/editor_context.h"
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
  const char* value;  // the edit name of the value, whose rule gives the range
  const char* tooltip;
  EnterHandler enter;
};

using E = EnterHandler;
const std::array<StatField, AttributesStatsPage::kStatCount> kStatFields = {{
    {"SpinEditLevel", "Level:", "Stats.Level", "1 .. 50", E::SpinEditLevelEnter},
    {"SpinEditExperience", "Experience:", "Stats.Experience", "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditHP", "HP:", "Stats.HP", "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditMaxHP", "\"Max. HP\":", "Stats.MaxHP", "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditPP", "PP:", "Stats.PP", "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditMaxPP", "\"Max. PP\":", "Stats.MaxPP", "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditSpeed", "Speed:", "Stats.Speed", "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditTurnsHP", "Turns needed to heal 1 HP:", "Stats.TurnsHP", "1 .. 2147483647", E::SpinEditTurnsHPEnter},
    {"SpinEditTurnsPP", "Turns needed to regenerate 1 PP:", "Stats.TurnsPP", "1 .. 2147483647",
     E::SpinEditTurnsHPEnter},
    {"SpinEditSatiation", "Satiation Level:", "Stats.Satiation", "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditAlcohol", "Alcohol level:", "Stats.Alcohol", "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditCorruption", "Corruption:", "Stats.Corruption", "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditCompanionsKilled", "Companions killed:", "Stats.CompanionsKilled", "0 .. 2147483647",
     E::SpinEditExperienceEnter},
    {"SpinEditAlignment", "Alignment:", "Stats.Alignment",
     "-10000 .. 10000  (Negative for Chaotic; 0 for Neutral=; positive for Lawful)", E::SpinEditAlignmentEnter},
}};

// The value of attribute i, or of its maximum.
const tovarin::FieldRule& AttributeRule(int i, bool maximum) {
  return RuleNamed(std::string(maximum ? "MaxAttributes." : "Attributes.") +
                   std::string(tovarin::kAttributeNames[static_cast<std::size_t>(i)]));
}

constexpr int kRowsPerColumn = 7;
constexpr int kAttributeCount = 9;

bool IsAttributeIndex(int i) { return i >= 0 && i < kAttributeCount; }

}  // namespace

AttributesStatsPage::AttributesStatsPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakeCaption(sheet, QStringLiteral("Attributes:"), QRect(8, 4, 120, 16));
  QFrame* attributes = MakePanel(sheet, "PanelAttributes", QRect(8, 20, 400, 40));
  MakeCaption(sheet, QStringLiteral("Stats:"), QRect(8, 68, 120, 16));
  QFrame* stats = MakePanel(sheet, "PanelStats", QRect(8, 84, 585, 240));
  MakePicture(sheet, "ImageAttributes", QPoint(561, 4), QStringLiteral(":/pictures/attributes.png"),
              QStringLiteral("The hero's shield, red and blue \u2014 pixel art by the Tovarin-32 project"));

  // The attributes row: one pair of fields for whichever attribute the lists show.
  attributeName_ = MakeList(attributes, "ComboBoxAttributeName", QRect(8, 9, 112, 21),
                            ToStringList(tovarin::kAttributeNames), kAttributeCount, true);
  attributeValue_ = MakeSpinEdit(attributes, "SpinEditAttributeValue", QRect(124, 9, 60, 21), AttributeRule(0, false),
                                 QStringLiteral("0 .. 99"));
  maxAttributeName_ = MakeList(attributes, "ComboBoxMaxAttributeName", QRect(200, 9, 128, 21),
                               ToStringList(tovarin::kMaxAttributeNames), kAttributeCount, true);
  maxAttributeValue_ = MakeSpinEdit(attributes, "SpinEditMaxAttributeValue", QRect(332, 9, 60, 21),
                                    AttributeRule(0, true), QStringLiteral("0 .. 99"));
  attributeValue_->setValue(0);
  maxAttributeValue_->setValue(0);
  context_.BindSpinEdit(attributeValue_, EnterHandler::SpinEditAttributeValueEnter,
                        [this] { SpinEditAttributeValueExit(); });
  context_.BindSpinEdit(maxAttributeValue_, EnterHandler::SpinEditAttributeValueEnter,
                        [this] { SpinEditMaxAttributeValueExit(); });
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
    MakeCaption(stats, QString::fromUtf8(f.caption), captionRect, true);
    const tovarin::FieldRule& rule = RuleNamed(f.value);
    SpinEdit* edit =
        MakeSpinEdit(stats, f.objectName, QRect(editLeft, top, 110, 21), rule, QString::fromUtf8(f.tooltip));
    edit->setValue(rule.Shape.Minimum);
    context_.BindSpinEdit(edit, f.enter);
    stats_[static_cast<std::size_t>(i)] = edit;
  }

  QWidget::setTabOrder(attributeName_, attributeValue_);
  QWidget::setTabOrder(attributeValue_, maxAttributeName_);
  QWidget::setTabOrder(maxAttributeName_, maxAttributeValue_);
  QWidget::setTabOrder(maxAttributeValue_, stats_[0]);
  for (std::size_t i = 1; i < stats_.size(); ++i) QWidget::setTabOrder(stats_[i - 1], stats_[i]);

  context_.RegisterDisplayStep(tovarin::DataPart::Attributes, [this] { DisplayAttributes(); });
  context_.RegisterDisplayStep(tovarin::DataPart::Stats, [this] { DisplayStats(); });
  context_.RegisterCollectStep(tovarin::DataPart::Stats, [this] { CollectStats(); });
}

void AttributesStatsPage::DisplayAttributes() { ShowAttribute(0); }

void AttributesStatsPage::DisplayStats() {
  tovarin::SavefileState& state = context_.State();
  for (std::size_t i = 0; i < stats_.size(); ++i)
    stats_[i]->setValue(*tovarin::StoredField(state, RuleNamed(kStatFields[i].value)));
}

void AttributesStatsPage::CollectStats() {
  tovarin::SavefileState& state = context_.State();
  for (std::size_t i = 0; i < stats_.size(); ++i)
    *tovarin::StoredField(state, RuleNamed(kStatFields[i].value)) = stats_[i]->committedValue();
}

// Either list brings the other along: both lists show attribute `index` and both fields its values.
void AttributesStatsPage::ShowAttribute(int index) {
  if (!IsAttributeIndex(index)) return;
  tovarin::SavefileState& state = context_.State();
  attributeName_->setCurrentIndex(index);
  attributeValue_->setValue(*tovarin::StoredField(state, AttributeRule(index, false)));
  maxAttributeName_->setCurrentIndex(index);
  maxAttributeValue_->setValue(*tovarin::StoredField(state, AttributeRule(index, true)));
}

void AttributesStatsPage::ComboBoxAttributeNameChange(int index) { ShowAttribute(index); }

void AttributesStatsPage::ComboBoxMaxAttributeNameChange(int index) { ShowAttribute(index); }

// Leaving either field of the pair stores its normalised value into the attribute its list shows.
void AttributesStatsPage::StoreAttribute(SpinEdit* field, const QComboBox* list, bool maximum) {
  field->normalize();
  const int i = list->currentIndex();
  tovarin::SavefileState& state = context_.State();
  if (state.AttributesLoaded && IsAttributeIndex(i))
    *tovarin::StoredField(state, AttributeRule(i, maximum)) = field->value();
  context_.ClearRangeText();
}

void AttributesStatsPage::SpinEditAttributeValueExit() { StoreAttribute(attributeValue_, attributeName_, false); }

void AttributesStatsPage::SpinEditMaxAttributeValueExit() {
  StoreAttribute(maxAttributeValue_, maxAttributeName_, true);
}
