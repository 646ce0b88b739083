// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "dialogs/dialog_frame.h"

#include <QDialog>
#include <QKeySequence>
#include <QShortcut>

#include "ui/font.h"
#include "ui/palette.h"
#include "ui/placement.h"

namespace tovarin::dialogs {

void SetUpDialogFrame(QDialog* dialog, const QSize& clientSize) {
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint);
  dialog->setFixedSize(clientSize);
  dialog->setSizeGripEnabled(false);

  QFont font = dialog->font();
  font.setPixelSize(ui::kFontPixels);
  dialog->setFont(font);
  ui::UseProgramPalette(dialog);

  ui::PlaceWhenShown(dialog, ui::Placement::ScreenCentre);

  // Enter closes the dialog as Escape does: there is nothing in it to confirm.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), dialog);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, dialog, &QDialog::reject);
  }
}

}  // namespace tovarin::dialogs
