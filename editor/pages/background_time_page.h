// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Background & Elapsed Time page: race, class, sex, looks, body measures, scars and birthday,
// and the game time passed. Every value is collected at saving.
#pragma once

#include <QObject>

class FieldBindings;
class QWidget;

class BackgroundTimePage : public QObject {
  Q_OBJECT

 public:
  BackgroundTimePage(QWidget* sheet, FieldBindings& fields);

  static constexpr int kListCount = 6;
  static constexpr int kMeasureCount = 5;
  static constexpr int kTimeCount = 5;
};
