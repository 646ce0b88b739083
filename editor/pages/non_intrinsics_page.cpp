#include "editor/pages/non_intrinsics_page.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include "editor/editor_context.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"

namespace {

using Block = tovarin::NonIntrinsicsBlock;

struct Counter {
  std::int32_t Block::*Field;
  const char* Name;
  const char* Caption;
  int Column;      // 0 left, 1 right
  int Row;         // from 1 at the top
  int Tab;         // position in the page's tab order
  bool Permanent;  // a status counter: -1 means the condition is permanent
};

// In the order of the block's fields: the spin edits are created, shown and collected in this
// order, whatever their place on screen.
constexpr std::array<Counter, 13> kCounters = {{
    {&Block::Blind, "SpinEditBlind", "Blind: ", 0, 2, 1, true},
    {&Block::Stunned, "SpinEditStunned", "Stunned:", 1, 4, 10, true},
    {&Block::Confused, "SpinEditConfused", "Confused:", 0, 3, 2, true},
    {&Block::Slowed, "SpinEditSlowed", "Slowed:", 1, 3, 9, true},
    {&Block::Paralyzed, "SpinEditParalyzed", "Paralyzed:", 0, 7, 6, true},
    {&Block::Sick, "SpinEditSick", "Sick:", 1, 1, 7, true},
    {&Block::Deaf, "SpinEditDeaf", "Deaf:", 0, 4, 3, true},
    {&Block::Mute, "SpinEditMute", "Mute:", 0, 6, 5, true},
    {&Block::Sleeping, "SpinEditSleeping", "Sleeping:", 1, 2, 8, true},
    {&Block::Blessed, "SpinEditBlessed", "Blessed:", 1, 6, 11, true},
    {&Block::Invisible, "SpinEditInvisible", "Invisible:", 0, 5, 4, true},
    {&Block::Bleeding, "SpinEditBleeding", "Bleeding:", 0, 1, 0, false},
    {&Block::SpeedBoost, "SpinEditSpeedBoost", "Speed boost:", 1, 7, 12, false},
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

NonIntrinsicsPage::NonIntrinsicsPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  QFrame* panel = MakePanel(sheet, "PanelNonIntrinsics",
                            QRect(8, 8, kColumnX[1] + kCaptionWidth + kGap + kEditWidth + 12,
                                  2 * kTop + kPitch * (kRows - 1) + 21));

  // The captions first, then the spin edits in field order.
  std::array<QLabel*, kCounters.size()> captions{};
  for (std::size_t i = 0; i < kCounters.size(); ++i)
    captions[i] = MakeCaption(panel, QString::fromLatin1(kCounters[i].Caption), CaptionPlace(kCounters[i]), true);

  std::array<SpinEdit*, kCounters.size()> tabOrder{};
  for (std::size_t i = 0; i < kCounters.size(); ++i) {
    const Counter& c = kCounters[i];
    edits_[i] = c.Permanent
                    ? MakeSpinEdit(panel, c.Name, EditPlace(c), -1, 2147483647,
                                   QStringLiteral("-1 .. 2147483647  (-1 means permanent)"))
                    : MakeSpinEdit(panel, c.Name, EditPlace(c), 0, 2147483647, QStringLiteral("0 .. 2147483647"));
    captions[i]->setBuddy(edits_[i]);
    context_.BindSpinEdit(edits_[i],
                          c.Permanent ? EnterHandler::SpinEditBlindEnter : EnterHandler::SpinEditExperienceEnter);
    tabOrder[static_cast<std::size_t>(c.Tab)] = edits_[i];
  }
  for (std::size_t t = 1; t < tabOrder.size(); ++t) QWidget::setTabOrder(tabOrder[t - 1], tabOrder[t]);

  MakePicture(sheet, "ImageNonIntrinsics", QPoint(560, 296), QStringLiteral(":/pictures/nonintrinsics.png"),
              QStringLiteral("The hourglass of passing ailments \u2014 pixel art by the Tovarin-32 project"));

  context_.RegisterDisplayStep(tovarin::DataPart::NonIntrinsics, [this] { Display(); });
  context_.RegisterCollectStep(tovarin::DataPart::NonIntrinsics, [this] { Collect(); });
}

void NonIntrinsicsPage::Display() {
  // Showing brings each value into its field's range: a stored -7 shows as -1, a stored
  // negative bleeding count as 0.
  Block& block = context_.State().NonIntrinsics;
  for (std::size_t i = 0; i < kCounters.size(); ++i) edits_[i]->setValue(block.*kCounters[i].Field);
}

void NonIntrinsicsPage::Collect() {
  Block& block = context_.State().NonIntrinsics;
  for (std::size_t i = 0; i < kCounters.size(); ++i) {
    edits_[i]->normalize();  // never let a value outside the field's range reach the file
    block.*kCounters[i].Field = edits_[i]->value();
  }
}
