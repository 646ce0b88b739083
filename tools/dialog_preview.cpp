// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Shows one of the info dialogs on its own, for a quick look at its layout:
//   tovarin_dialog_preview about|credits
// Run it from the folder that holds danse.mid to hear the About dialog's music.
#include <QApplication>
#include <QString>

#include "dialogs/about_dialog.h"
#include "dialogs/credits_dialog.h"
#include "ui/font.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setFont(tovarin::ui::ProgramFont());
  const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("about");
  if (which == QLatin1String("credits")) {
    TFormCredits dialog;
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
  }
  TFormAbout dialog;
  return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
