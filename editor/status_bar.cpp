// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/status_bar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int kTop = 2;
constexpr int kHeight = 16;
constexpr int kGap = 2;
// Panel 0 always has this fixed width. Panel 1 starts right after it plus kGap, and is never
// narrower than kFilePanelWidth.
constexpr int kProgramPanelWidth = 133;
constexpr int kFilePanelWidth = 170;
constexpr int kIndent = 2;

}  // namespace

// Panel 0 is centred and holds programPanelText. The other panels are left-aligned.
StatusBar::StatusBar(QWidget* parent, const QString& programPanelText) : QWidget(parent) {
  setObjectName(QStringLiteral("StatusBar"));
  setFocusPolicy(Qt::NoFocus);
  for (int i = 0; i < kPanelCount; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // PlainText keeps a file name or a note from being read as rich text.
    panel->setTextFormat(Qt::PlainText);
    panel->setIndent(kIndent);
    panel->setAlignment((i == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    panels_[static_cast<std::size_t>(i)] = panel;
  }
  panels_[0]->setText(programPanelText);
  noteTimer_ = new QTimer(this);
  noteTimer_->setSingleShot(true);
  // When a note expires, panel 2 gets back the text it showed before the note, or the last text
  // that SetText stored while a kept note was showing.
  connect(noteTimer_, &QTimer::timeout, this, [this] {
    panels_[2]->setText(beforeNote_);
    EndNote();
  });
  LayOut();
}

void StatusBar::ShowNote(const QString& text, const QString& toolTip, int milliseconds, bool kept) {
  // Only the first of overlapping notes saves the text underneath. A note that replaces a running
  // note keeps that saved text, so when it expires the earlier note does not come back.
  if (!noteTimer_->isActive()) beforeNote_ = panels_[2]->text();
  // kept decides whether SetText on panel 2 waits behind this note or ends it.
  noteKept_ = kept;
  panels_[2]->setText(text);
  panels_[2]->setToolTip(toolTip);
  noteTimer_->start(milliseconds);
}

// This stops the timer and clears the tooltip and the saved text, but leaves panel 2's text as it
// is.
void StatusBar::EndNote() {
  noteTimer_->stop();
  panels_[2]->setToolTip(QString());
  beforeNote_.clear();
}

void StatusBar::SetText(int panel, const QString& text) {
  if (panel < 0 || panel >= kPanelCount) return;
  // While a note shows, a kept note stays visible and the new text is saved for when it expires.
  // Otherwise the note ends at once and the text replaces it.
  if (panel == 2 && noteTimer_->isActive()) {
    if (noteKept_) {
      beforeNote_ = text;
      return;
    }
    EndNote();
  }
  panels_[static_cast<std::size_t>(panel)]->setText(text);
  // Only panel 1's width follows its text, so only a change to panel 1 lays the bar out again.
  if (panel == 1) LayOut();
}

QString StatusBar::Text(int panel) const {
  if (panel < 0 || panel >= kPanelCount) return {};
  return panels_[static_cast<std::size_t>(panel)]->text();
}

QLabel* StatusBar::Panel(int panel) const {
  if (panel < 0 || panel >= kPanelCount) return nullptr;
  return panels_[static_cast<std::size_t>(panel)];
}

void StatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOut();
}

void StatusBar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A new font changes the width of panel 1's text, and so the width that panel needs.
  if (event->type() == QEvent::FontChange) LayOut();
}

void StatusBar::LayOut() {
  QLabel* file = panels_[1];
  // The text, its indent on both sides and the sunken frame.
  const int needed =
      QFontMetrics(file->font()).horizontalAdvance(file->text()) + 2 * kIndent + 2 * file->frameWidth() + 2;
  const int fileLeft = kProgramPanelWidth + kGap;
  // This is the widest panel 1 may grow while leaving kProgressPanelMinimum for panel 2.
  const int widest = width() - fileLeft - kGap - kProgressPanelMinimum;
  // If needed is 120, panel 1 gets 170. If needed is 300 and widest is 250, it gets 250. If widest
  // falls below 170 on a narrow bar, 170 still wins.
  const int fileWidth = std::max(kFilePanelWidth, std::min(needed, widest));
  const int progressLeft = fileLeft + fileWidth + kGap;
  panels_[0]->setGeometry(0, kTop, kProgramPanelWidth, kHeight);
  file->setGeometry(fileLeft, kTop, fileWidth, kHeight);
  // Panel 2 takes the rest of the width, and gets zero width when the first two panels already
  // fill the bar.
  panels_[2]->setGeometry(progressLeft, kTop, std::max(0, width() - progressLeft), kHeight);
}
