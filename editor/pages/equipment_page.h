#pragma once

#include <QObject>

class EditorContext;

class EquipmentPage : public QObject {
  Q_OBJECT

 public:
  EquipmentPage(QWidget* sheet, EditorContext& context);

 private:
  EditorContext& context_;
};
