// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Attributes & Stats page: one value/maximum pair that serves all nine attributes, chosen by
// two linked lists, and the fourteen statistics in two columns.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>

#include "savefile/blocks.h"

class EditorContext;
class QComboBox;
class SpinEdit;

class AttributesStatsPage : public QObject {
  Q_OBJECT

 public:
  AttributesStatsPage(QWidget* sheet, EditorContext& context);

  static constexpr int kStatCount = 14;

 private slots:
  void ComboBoxAttributeNameChange(int index);
  void ComboBoxMaxAttributeNameChange(int index);

 private:
  void SpinEditAttributeValueExit();
  void SpinEditMaxAttributeValueExit();
  void ShowAttribute(int index);
  // Into the value of the attribute the list shows, or (maximum) into its maximum.
  void StoreAttribute(SpinEdit* field, const QComboBox* list, bool maximum);
  void DisplayAttributes();
  void DisplayStats();
  void CollectStats();

  EditorContext& context_;
  QComboBox* attributeName_ = nullptr;
  QComboBox* maxAttributeName_ = nullptr;
  SpinEdit* attributeValue_ = nullptr;
  SpinEdit* maxAttributeValue_ = nullptr;
  std::array<SpinEdit*, kStatCount> stats_{};
};
