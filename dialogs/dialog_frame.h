// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What the two info dialogs share: their frame and their text rules.
#pragma once

#include <QSize>
#include <QString>

class QDialog;
class QWidget;

namespace tovarin::dialogs {

// A dialog frame with only a close box, a fixed client size, centred on the screen, with black
// 11-pixel text as its default font.
void SetUpDialogFrame(QDialog* dialog, const QSize& clientSize);

// Where a window appears each time it is shown.
enum class Placement {
  // Centred on the frame of the program's main window (the outermost window above it) while that
  // is on screen, otherwise on the screen: message boxes and the Open dialog.
  OverMainWindow,
  // Centred on the screen: the info dialogs.
  ScreenCentre,
};
// Places `window` as `placement` says every time it is shown, once it has taken its final size
// (a message box only knows it while it is being shown). Every box and dialog of the program is
// placed here.
void PlaceWhenShown(QWidget* window, Placement placement);

// A caption as it is shown: "&&" stands for one "&", and a single "&" only marks an access key.
QString WithoutAccelerators(const QString& caption);

}  // namespace tovarin::dialogs
