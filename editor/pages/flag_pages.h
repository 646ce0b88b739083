// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The three pages of yes/no facts: corruption effects, intrinsics, achievements with exploration.
//
// Each check box stands for one flag, fixed by its place in its panel's creation order: box i of
// the corruption and intrinsics panels is bit i of the bit set, box k of the achievements panel
// is the k-th achievement field. The screen place and the tab order never decide the mapping.
#pragma once

#include <QObject>
#include <array>

#include "savefile/blocks.h"

class EditorContext;
class QCheckBox;
class QWidget;
class SpinEdit;

class CorruptionEffectsPage : public QObject {
  Q_OBJECT

 public:
  CorruptionEffectsPage(QWidget* sheet, EditorContext& context);

 private:
  void Display();
  void Collect();

  EditorContext& context_;
  std::array<QCheckBox*, tovarin::CorruptionEffectsBlock::FlagCount> boxes_{};  // by bit
};

class IntrinsicsPage : public QObject {
  Q_OBJECT

 public:
  IntrinsicsPage(QWidget* sheet, EditorContext& context);

 private:
  void Display();
  void Collect();

  EditorContext& context_;
  std::array<QCheckBox*, tovarin::IntrinsicsBlock::FlagCount> boxes_{};  // by bit
};

class AchievementsPage : public QObject {
  Q_OBJECT

 public:
  AchievementsPage(QWidget* sheet, EditorContext& context);

 private:
  void DisplayAchievements();
  void CollectAchievements();
  void DisplayExploration();
  void CollectExploration();

  EditorContext& context_;
  std::array<QCheckBox*, 8> achievementBoxes_{};  // by field of the achievements block
  QCheckBox* explorationBox_ = nullptr;
  SpinEdit* cheatDeath_ = nullptr;
};
