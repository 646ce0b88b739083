#pragma once

#include <QObject>

class EditorContext;

class AttributesStatsPage : public QObject {
  Q_OBJECT

 public:
  AttributesStatsPage(QWidget* sheet, EditorContext& context);

 private:
  EditorContext& context_;
};
