#pragma once

#include <QObject>

class EditorContext;

class BackgroundTimePage : public QObject {
  Q_OBJECT

 public:
  BackgroundTimePage(QWidget* sheet, EditorContext& context);

 private:
  EditorContext& context_;
};
