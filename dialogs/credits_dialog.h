// The Credits dialog: one read-only text of thanks.
#pragma once

#include <QDialog>

class TFormCredits : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCredits(QWidget* parent = nullptr);
};
