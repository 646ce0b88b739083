#pragma once

#include <QObject>

class EditorContext;

class SkillsSpellsPage : public QObject {
  Q_OBJECT

 public:
  SkillsSpellsPage(QWidget* sheet, EditorContext& context);

 private:
  EditorContext& context_;
};
