// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The character's life history: for each of four stages of life, which of ten background texts
// applies. The arrows change the history block at once; a save writes it.
#pragma once

#include <QObject>
#include <QWidget>
#include <array>

class EditorContext;
class QComboBox;
class QPlainTextEdit;
class QToolButton;

// A pair of arrow buttons, up above down, that steps a value. It is one stop of the Tab key;
// while it has the focus the Up and Down keys press its arrows.
class SpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButton(QWidget* parent = nullptr);
  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 signals:
  void upClicked();
  void downClicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QToolButton* up_;
  QToolButton* down_;
};

class HistoryPage : public QObject {
  Q_OBJECT

 public:
  HistoryPage(QWidget* sheet, EditorContext& context);

 private slots:
  void ComboBoxHistoryOptionChange(int index);
  void SpinButtonHistoryOptionDownClick();
  void SpinButtonHistoryOptionUpClick();

 private:
  void Display();
  // The selected stage, or -1 when there is nothing to step.
  int SelectedStage() const;
  void ShowStageText(int stage);
  // One arrow click on the selected stage: +1 the lower arrow, -1 the upper one.
  void Step(int step);

  EditorContext& context_;
  QComboBox* stageList_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  SpinButton* arrows_ = nullptr;
  std::array<QComboBox*, 4> texts_{};  // the hidden lookup lists, by stage
};
