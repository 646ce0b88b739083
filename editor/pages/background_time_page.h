// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Background & Elapsed Time page: race, class, sex, looks, body measures, scars and birthday,
// and the game time passed. Everything is read back from the controls at saving.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>

class EditorContext;
class QComboBox;
class SpinEdit;

class BackgroundTimePage : public QObject {
  Q_OBJECT

 public:
  BackgroundTimePage(QWidget* sheet, EditorContext& context);

  static constexpr int kListCount = 6;
  static constexpr int kMeasureCount = 5;
  static constexpr int kTimeCount = 5;

 private:
  void DisplayBackground();
  void DisplayElapsedTime();
  void CollectBackground();
  void CollectElapsedTime();

  EditorContext& context_;
  std::array<QComboBox*, kListCount> lists_{};
  std::array<SpinEdit*, kMeasureCount> measures_{};
  SpinEdit* birthdayDay_ = nullptr;
  QComboBox* birthdayMonth_ = nullptr;
  std::array<SpinEdit*, kTimeCount> time_{};
  // The day shown by the last display; tells whether the player changed the day.
  std::int32_t shownBirthdayDay_ = 1;
};
