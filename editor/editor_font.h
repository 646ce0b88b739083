// The window font: MS Sans Serif at 8 points (11 pixels), or the closest font there is.
#pragma once

#include <QFont>

QFont EditorFont();
