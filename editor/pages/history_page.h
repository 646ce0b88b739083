#pragma once

#include <QObject>

class EditorContext;

class HistoryPage : public QObject {
  Q_OBJECT

 public:
  HistoryPage(QWidget* sheet, EditorContext& context);

 private:
  EditorContext& context_;
};
