// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The frame the two info dialogs share.
#pragma once

#include <QSize>

class QDialog;

namespace tovarin::dialogs {

// A dialog frame with only a close box, a fixed client size, centred on the screen, in the
// program's palette with 11-pixel text as its default font; Enter closes it as Escape does.
void SetUpDialogFrame(QDialog* dialog, const QSize& clientSize);

}  // namespace tovarin::dialogs
