// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Where the program's windows appear.
#pragma once

class QWidget;

namespace tovarin::ui {

// Where a window appears each time it is shown.
enum class Placement {
  // Centred on the frame of the program's main window (the outermost window above it) while that
  // is on screen, otherwise on the screen: message boxes and the Open dialog.
  OverMainWindow,
  // Centred on the screen: the info dialogs.
  ScreenCentre,
};
// Every window stays within the screen's available area; one larger than that shows its title bar.
// Places `window` as `placement` says every time it is shown, once it has taken its final size
// (a message box only knows it while it is being shown). Every box and dialog of the program is
// placed here.
void PlaceWhenShown(QWidget* window, Placement placement);

// Centres `window`, frame and all, on the screen it is on, now: the main window, once, when it is
// first shown (and then stays where the user puts it).
void CentreOnScreen(QWidget* window);

}  // namespace tovarin::ui
