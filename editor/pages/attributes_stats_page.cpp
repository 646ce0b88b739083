#include "editor/pages/attributes_stats_page.h"

#include <QComboBox>
#include <QFrame>
#include <QWidget>
#include <cstdint>
#include <limits>

#include "editor/editor_context.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"
#include "savefile/vocabulary.h"

namespace {

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// One statistic: where it sits, what it shows, and which StatsBlock field it edits. The table is
// in tab order: down the left column, then down the right one; that is also the display order.
struct StatField {
  const char* objectName;
  const char* caption;
  std::int32_t tovarin::StatsBlock::*field;
  std::int32_t minimum;
  std::int32_t maximum;
  const char* tooltip;
  EnterHandler enter;
};

using S = tovarin::StatsBlock;
using E = EnterHandler;
const std::array<StatField, AttributesStatsPage::kStatCount> kStatFields = {{
    {"SpinEditLevel", "Level:", &S::Level, 1, 50, "1 .. 50", E::SpinEditLevelEnter},
    {"SpinEditExperience", "Experience:", &S::Experience, 0, kInt32Max, "0 .. 2147483647",
     E::SpinEditExperienceEnter},
    {"SpinEditHP", "HP:", &S::HP, 0, kInt32Max, "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditMaxHP", "\"Max. HP\":", &S::MaxHP, 0, kInt32Max, "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditPP", "PP:", &S::PP, 0, kInt32Max, "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditMaxPP", "\"Max. PP\":", &S::MaxPP, 0, kInt32Max, "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditSpeed", "Speed:", &S::Speed, 0, kInt32Max, "0 .. 2147483647", E::SpinEditExperienceEnter},
    {"SpinEditTurnsHP", "Turns needed to heal 1 HP:", &S::TurnsHP, 1, kInt32Max, "1 .. 2147483647",
     E::SpinEditTurnsHPEnter},
    {"SpinEditTurnsPP", "Turns needed to regenerate 1 PP:", &S::TurnsPP, 1, kInt32Max, "1 .. 2147483647",
     E::SpinEditTurnsHPEnter},
    {"SpinEditSatiation", "Satiation Level:", &S::Satiation, 0, kInt32Max, "0 .. 2147483647",
     E::SpinEditExperienceEnter},
    {"SpinEditAlcohol", "Alcohol level:", &S::Alcohol, 0, kInt32Max, "0 .. 2147483647",
     E::SpinEditExperienceEnter},
    {"SpinEditCorruption", "Corruption:", &S::Corruption, 0, kInt32Max, "0 .. 2147483647",
     E::SpinEditExperienceEnter},
    {"SpinEditCompanionsKilled", "Companions killed:", &S::CompanionsKilled, 0, kInt32Max, "0 .. 2147483647",
     E::SpinEditExperienceEnter},
    {"SpinEditAlignment", "Alignment:", &S::Alignment, -10000, 10000,
     "-10000 .. 10000  (Negative for Chaotic; 0 for Neutral=; positive for Lawful)", E::SpinEditAlignmentEnter},
}};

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
  attributeValue_ = MakeSpinEdit(attributes, "SpinEditAttributeValue", QRect(124, 9, 60, 21), 0, 99,
                                 QStringLiteral("0 .. 99"));
  maxAttributeName_ = MakeList(attributes, "ComboBoxMaxAttributeName", QRect(200, 9, 128, 21),
                               ToStringList(tovarin::kMaxAttributeNames), kAttributeCount, true);
  maxAttributeValue_ = MakeSpinEdit(attributes, "SpinEditMaxAttributeValue", QRect(332, 9, 60, 21), 0, 99,
                                    QStringLiteral("0 .. 99"));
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
    SpinEdit* edit = MakeSpinEdit(stats, f.objectName, QRect(editLeft, top, 110, 21), f.minimum, f.maximum,
                                  QString::fromUtf8(f.tooltip));
    edit->setValue(f.minimum);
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
  tovarin::StatsBlock& block = context_.State().Stats;
  for (std::size_t i = 0; i < stats_.size(); ++i) stats_[i]->setValue(block.*(kStatFields[i].field));
}

void AttributesStatsPage::CollectStats() {
  tovarin::StatsBlock& block = context_.State().Stats;
  for (std::size_t i = 0; i < stats_.size(); ++i) block.*(kStatFields[i].field) = stats_[i]->value();
}

// Either list brings the other along: both lists show attribute `index` and both fields its values.
void AttributesStatsPage::ShowAttribute(int index) {
  if (!IsAttributeIndex(index)) return;
  const tovarin::AttributesBlock& block = context_.State().Attributes;
  const auto i = static_cast<std::size_t>(index);
  attributeName_->setCurrentIndex(index);
  attributeValue_->setValue(block.Attribute[i]);
  maxAttributeName_->setCurrentIndex(index);
  maxAttributeValue_->setValue(block.MaxAttribute[i]);
}

void AttributesStatsPage::ComboBoxAttributeNameChange(int index) { ShowAttribute(index); }

void AttributesStatsPage::ComboBoxMaxAttributeNameChange(int index) { ShowAttribute(index); }

// Leaving either field of the pair stores its normalised value into the attribute its list shows.
void AttributesStatsPage::StoreAttribute(SpinEdit* field, const QComboBox* list, AttributeValues values) {
  field->normalize();
  const int i = list->currentIndex();
  tovarin::SavefileState& state = context_.State();
  if (state.AttributesLoaded && IsAttributeIndex(i))
    (state.Attributes.*values)[static_cast<std::size_t>(i)] = field->value();
  context_.ClearRangeText();
}

void AttributesStatsPage::SpinEditAttributeValueExit() {
  StoreAttribute(attributeValue_, attributeName_, &tovarin::AttributesBlock::Attribute);
}

void AttributesStatsPage::SpinEditMaxAttributeValueExit() {
  StoreAttribute(maxAttributeValue_, maxAttributeName_, &tovarin::AttributesBlock::MaxAttribute);
}
