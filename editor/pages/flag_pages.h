// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The three pages of yes/no facts: corruption effects, intrinsics, achievements with exploration.
//
// Each check box stands for one flag, fixed by its place in its panel's creation order: box i of
// the corruption and intrinsics panels is bit i of the bit set, box k of the achievements panel
// is the k-th achievement field. The screen place and the tab order never decide the mapping.
#pragma once

#include <QObject>

class FieldBindings;
class QWidget;

class CorruptionEffectsPage : public QObject {
  Q_OBJECT

 public:
  CorruptionEffectsPage(QWidget* sheet, FieldBindings& fields);
};

class IntrinsicsPage : public QObject {
  Q_OBJECT

 public:
  IntrinsicsPage(QWidget* sheet, FieldBindings& fields);
};

class AchievementsPage : public QObject {
  Q_OBJECT

 public:
  AchievementsPage(QWidget* sheet, FieldBindings& fields);
};
