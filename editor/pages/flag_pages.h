// The three pages of yes/no facts: corruption effects, intrinsics, achievements with exploration.
#pragma once

#include <QObject>

class EditorContext;

class CorruptionEffectsPage : public QObject {
  Q_OBJECT

 public:
  CorruptionEffectsPage(QWidget* sheet, EditorContext& context);

 private:
  EditorContext& context_;
};

class IntrinsicsPage : public QObject {
  Q_OBJECT

 public:
  IntrinsicsPage(QWidget* sheet, EditorContext& context);

 private:
  EditorContext& context_;
};

class AchievementsPage : public QObject {
  Q_OBJECT

 public:
  AchievementsPage(QWidget* sheet, EditorContext& context);

 private:
  EditorContext& context_;
};
