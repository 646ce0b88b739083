// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The contrast of text against what it is drawn on, for the widget tests: every visible, enabled
// control of a window that shows text, with the colour of its text and of the background under it.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace tovarin::test {

struct TextOnBackground {
  QString Control;  // object name, or class name and text
  QColor Text;
  QColor Background;
  double Ratio = 0;
};

// Every visible, enabled control in `window` (itself included) that shows text: labels with text,
// buttons, check boxes, fields, lists, memos, menus. The background is the control's own where it
// paints one (fields, lists, buttons), else that of the nearest ancestor that fills its
// background. Controls named in `exempt` are left out.
std::vector<TextOnBackground> TextsIn(const QWidget* window, const QStringList& exempt = {});

}  // namespace tovarin::test
