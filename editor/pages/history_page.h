// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The character's life history: for each of four stages of life, which of ten background texts
// applies. The arrows change the history block at once; a save writes it.
#pragma once

#include <QObject>
#include <array>

class FieldBindings;
class QComboBox;
class QPlainTextEdit;
class QWidget;
class SpinButton;
namespace tovarin {
struct FieldRule;
}

class HistoryPage : public QObject {
  Q_OBJECT

 public:
  HistoryPage(QWidget* sheet, FieldBindings& fields);

 private slots:
  void ComboBoxHistoryOptionChange(int index);
  void SpinButtonHistoryOptionDownClick();
  void SpinButtonHistoryOptionUpClick();

 private:
  // Stage 0, or (keepStage) the stage shown, and its text.
  void Display(bool keepStage);
  // The value of the selected stage; null when there is nothing to step.
  const tovarin::FieldRule* SelectedStage() const;
  void ShowStageText(const tovarin::FieldRule& stage);
  // One arrow click on the selected stage: +1 the lower arrow, -1 the upper one.
  void Step(int step);

  FieldBindings& fields_;
  QComboBox* stageList_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  SpinButton* arrows_ = nullptr;
  std::array<QComboBox*, 4> texts_{};  // the hidden lookup lists, by stage
};
