// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The status bar: three sunken panels. Panel 0 names the program, panel 1 the file's state,
// panel 2 the progress or the range of the field being edited. Panel 1 widens to show its whole
// text ("Editing character: " and a name of twelve letters), as far as panel 2 keeps its room.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QLabel;
class QTimer;

class StatusBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 3;
  // The narrowest panel 2 gets when panel 1 widens.
  static constexpr int kProgressPanelMinimum = 150;

  explicit StatusBar(QWidget* parent, const QString& programPanelText);

  // A text set on a panel replaces a note shown there.
  void SetText(int panel, const QString& text);
  // Shows `text` on panel 2 for `milliseconds`, with `toolTip`; then the text it replaced comes back.
  // A text set on panel 2 meanwhile replaces the note, or with `kept` waits until the note ends.
  void ShowNote(const QString& text, const QString& toolTip, int milliseconds, bool kept = false);
  QString Text(int panel) const;
  QLabel* Panel(int panel) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void LayOut();
  void EndNote();
  std::array<QLabel*, kPanelCount> panels_{};
  QTimer* noteTimer_ = nullptr;
  QString beforeNote_;
  bool noteKept_ = false;
};
