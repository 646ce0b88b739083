#pragma once

#include <QObject>

class EditorContext;

class NonIntrinsicsPage : public QObject {
  Q_OBJECT

 public:
  NonIntrinsicsPage(QWidget* sheet, EditorContext& context);

 private:
  EditorContext& context_;
};
