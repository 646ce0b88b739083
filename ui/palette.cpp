// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "ui/palette.h"

#include <QPalette>
#include <QWidget>

namespace tovarin::ui {

void SetBlackText(QWidget* widget) {
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(role, Qt::black);
  }
  widget->setPalette(palette);
}

}  // namespace tovarin::ui
