// What the two info dialogs share: their frame and their text rules.
#pragma once

#include <QSize>
#include <QString>

class QDialog;

namespace tovarin::dialogs {

// A dialog frame with only a close box, a fixed client size, centred on the screen, with black
// 11-pixel text as its default font.
void SetUpDialogFrame(QDialog* dialog, const QSize& clientSize);

// A caption as it is shown: "&&" stands for one "&", and a single "&" only marks an access key.
QString WithoutAccelerators(const QString& caption);

}  // namespace tovarin::dialogs
