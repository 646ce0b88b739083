// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Attributes & Stats page: one value/maximum pair that serves all nine attributes, chosen by
// two linked lists, and the fourteen statistics in two columns.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>

#include "savefile/blocks.h"

class FieldBindings;
class QComboBox;
class SpinEdit;

class AttributesStatsPage : public QObject {
  Q_OBJECT

 public:
  AttributesStatsPage(QWidget* sheet, FieldBindings& fields);

  static constexpr int kStatCount = 14;

 private slots:
  void ComboBoxAttributeNameChange(int index);
  void ComboBoxMaxAttributeNameChange(int index);

 private:
  // Both lists show attribute `index`, and both fields its value and maximum.
  void ShowAttribute(int index);

  FieldBindings& fields_;
  QComboBox* attributeName_ = nullptr;
  QComboBox* maxAttributeName_ = nullptr;
  SpinEdit* attributeValue_ = nullptr;
  SpinEdit* maxAttributeValue_ = nullptr;
  std::array<SpinEdit*, kStatCount> stats_{};
};
