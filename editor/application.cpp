// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/application.h"

#include <QApplication>
#include <QIcon>

#include "ui/font.h"
#include "ui/palette.h"

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Tovarin-32"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tovarin32.svg")));
  QApplication::setFont(tovarin::ui::ProgramFont());
  // The program's light palette, whatever the desktop's theme.
  tovarin::ui::UseProgramPaletteEverywhere();
}
