// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/history_page.h"

#include <QComboBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QToolButton>

#include "editor/accessibility.h"
#include "editor/field_bindings.h"
#include "editor/pages/history_texts.h"
#include "editor/spin_button.h"
#include "editor/widgets.h"
#include "savefile/edit_session.h"
#include "savefile/fields.h"
#include "savefile/vocabulary.h"

namespace {

// Index s names the hidden lookup list of stage s. This order must match kTextListPlaces,
// kHistoryTexts and texts_, since all four are indexed by the same stage number.
constexpr std::array<const char*, 4> kTextListNames = {"ComboBoxEarlyChildhood", "ComboBoxChildhood", "ComboBoxYouth",
                                                       "ComboBoxYoungAdulthood"};
constexpr std::array<QPoint, 4> kTextListPlaces = {QPoint(176, 168), QPoint(184, 184), QPoint(200, 200),
                                                   QPoint(216, 216)};
const QString kArtCredit = QStringLiteral(" \u2014 pixel art by the Tovarin-32 project");

// The value of stage s, 0 .. 3.
const tovarin::FieldRule& StageRule(int s) {
  // Builds the key "History." plus the s-th stored field name of the History block. s must be
  // 0..3: every caller either range-checks it or loops below texts_.size().
  return RuleNamed("History." +
                   std::string(tovarin::StoredFieldNames(tovarin::DataPart::History)[static_cast<std::size_t>(s)]));
}

}  // namespace

HistoryPage::HistoryPage(QWidget* sheet, FieldBindings& fields) : QObject(sheet), fields_(fields) {
  QFrame* panel = MakePanel(sheet, "PanelHistory", QRect(8, 8, 583, 137));

  // Row s of this list is stage s. That row number goes straight into StageRule, so the stage
  // names must stay in the History block's field order.
  stageList_ =
      MakeList(panel, "ComboBoxHistoryOption", QRect(219, 8, 145, 21), ToStringList(tovarin::kHistoryStages), 4, true);

  memo_ = new QPlainTextEdit(panel);
  memo_->setObjectName(QStringLiteral("MemoHistoryOption"));
  memo_->setGeometry(8, 40, 545, 89);
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memo_->setFocusPolicy(Qt::ClickFocus);  // not a stop of the Tab key; the text can still be selected

  arrows_ = new SpinButton(panel);
  arrows_->setObjectName(QStringLiteral("SpinButtonHistoryOption"));
  arrows_->setGeometry(555, 64, 20, 41);
  // For screen readers: the arrows step through the texts; the memo shows the one chosen.
  NameControl(arrows_, QStringLiteral("History text"));
  NameControl(arrows_->upButton(), QStringLiteral("Previous text"));
  NameControl(arrows_->downButton(), QStringLiteral("Next text"));
  NameControl(memo_, QStringLiteral("Life history"));
  // Tab goes from the stage list to the arrows. The memo is skipped because it only takes click
  // focus.
  QWidget::setTabOrder(stageList_, arrows_);

  // The lookup lists hang on the sheet, not the panel. Their item v is the text for stored value
  // v.
  for (std::size_t s = 0; s < texts_.size(); ++s)
    texts_[s] = MakeLookupList(sheet, kTextListNames[s], QRect(kTextListPlaces[s], QSize(145, 21)),
                               ToStringList(tovarin::kHistoryTexts[s]));

  MakePicture(sheet, "ImageGenma1", QPoint(560, 264), QStringLiteral(":/pictures/genma1.png"),
              QStringLiteral("Genma, the wanderer") + kArtCredit);
  MakePicture(sheet, "ImageGenma2", QPoint(528, 296), QStringLiteral(":/pictures/genma2.png"),
              QStringLiteral("Genma at rest by the fire") + kArtCredit);

  connect(stageList_, &QComboBox::activated, this, &HistoryPage::ComboBoxHistoryOptionChange);
  connect(arrows_, &SpinButton::downClicked, this, &HistoryPage::SpinButtonHistoryOptionDownClick);
  connect(arrows_, &SpinButton::upClicked, this, &HistoryPage::SpinButtonHistoryOptionUpClick);

  // The arrows change the block as they are clicked, so there is nothing to collect at save.
  fields_.AddDisplayStep(tovarin::DataPart::History, [this](bool keep) { Display(keep); });
  // Undo shows the stage whose text it takes back, at the arrows.
  fields_.AddPlace(arrows_, [this](const tovarin::ValueRef& value) {
    // Checking value.Rule in the loop condition makes a null rule return false at once. Otherwise
    // the value's rule is compared by address with each stage's rule. For example, undoing a step
    // on stage 2 selects row 2 and redraws that stage's text.
    for (int stage = 0; value.Rule && stage < static_cast<int>(texts_.size()); ++stage) {
      if (value.Rule == &StageRule(stage)) {
        stageList_->setCurrentIndex(stage);
        ShowStageText(StageRule(stage));
        return true;
      }
    }
    return false;
  });
}

// Sets the stage row from code, which emits no activated signal, so the text is redrawn directly
// here.
void HistoryPage::Display(bool keepStage) {
  const int stage = FieldBindings::RowAfterDisplay(stageList_, keepStage);
  stageList_->setCurrentIndex(stage);  // from code: no change handler runs
  ShowStageText(StageRule(stage));
}

const tovarin::FieldRule* HistoryPage::SelectedStage() const {
  // Before a history block is loaded, neither list picks nor arrow clicks do anything.
  if (!fields_.State().HistoryLoaded()) return nullptr;
  const int stage = stageList_->currentIndex();
  // currentIndex() is -1 when no row is selected, so the range check also covers an empty
  // selection.
  return stage >= 0 && stage < static_cast<int>(texts_.size()) ? &StageRule(stage) : nullptr;
}

void HistoryPage::ShowStageText(const tovarin::FieldRule& stage) {
  memo_->clear();
  const std::int32_t value = fields_.Model().Recorded(stage);
  // The text list is chosen by the rule's Index, so that Index must be the stage number 0..3.
  const QComboBox* texts = texts_[static_cast<std::size_t>(stage.Index)];
  // The arrows get the stored value and the range 0 to count-1, which is 0..9 for ten texts.
  arrows_->setValue(value, 0, texts->count() - 1);
  // A stored value outside the list, such as 12, shows the fallback note instead of reading past
  // the items.
  if (value >= 0 && value < texts->count())
    memo_->setPlainText(texts->itemText(value));
  else
    memo_->setPlainText(QStringLiteral("(No description exists for the stored value %1.)").arg(value));
}

void HistoryPage::ComboBoxHistoryOptionChange(int) {
  // Only a user pick reaches here. A pick made while no history is loaded changes nothing.
  if (const tovarin::FieldRule* stage = SelectedStage()) ShowStageText(*stage);
}

// The lower arrow moves towards the last text, the upper towards the first, never past either end
// and never wrapping.
void HistoryPage::Step(int step) {
  const tovarin::FieldRule* stage = SelectedStage();
  if (!stage) return;
  bool moved = false;
  // The step runs inside Record so that undo can take it back. moved stays false when the model
  // reports no move, and then nothing is redrawn.
  fields_.Record({stage}, [&] { moved = fields_.Model().StepHistory(*stage, step); });
  if (moved) ShowStageText(*stage);
}

// The lower arrow adds 1, moving towards the last text. The upper arrow adds -1.
void HistoryPage::SpinButtonHistoryOptionDownClick() { Step(1); }

void HistoryPage::SpinButtonHistoryOptionUpClick() { Step(-1); }
