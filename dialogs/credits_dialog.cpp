#include "dialogs/credits_dialog.h"

TFormCredits::TFormCredits(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFormCredits"));
  setWindowTitle(QStringLiteral("Thanksgiving..."));
}
