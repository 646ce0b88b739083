// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "ui/palette.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tovarin::ui {

// All three colour groups get the same colours, except in Disabled: text turns grey, the base
// turns to the face colour, and the highlight becomes mid grey with black highlighted text.
QPalette ProgramPalette() {
  const QColor black(0, 0, 0);
  const QColor white(255, 255, 255);
  const QColor face(240, 240, 240);
  const QColor grey(109, 109, 109);  // disabled text: still 4.5:1 on the face colour
  QPalette palette;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool disabled = group == QPalette::Disabled;
    palette.setColor(group, QPalette::Window, face);
    palette.setColor(group, QPalette::WindowText, disabled ? grey : black);
    palette.setColor(group, QPalette::Base, disabled ? face : white);
    palette.setColor(group, QPalette::AlternateBase, QColor(245, 245, 245));
    palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
    palette.setColor(group, QPalette::ToolTipText, black);
    palette.setColor(group, QPalette::PlaceholderText, grey);
    palette.setColor(group, QPalette::Text, disabled ? grey : black);
    palette.setColor(group, QPalette::Button, face);
    palette.setColor(group, QPalette::ButtonText, disabled ? grey : black);
    palette.setColor(group, QPalette::BrightText, white);
    palette.setColor(group, QPalette::Light, white);
    palette.setColor(group, QPalette::Midlight, QColor(227, 227, 227));
    palette.setColor(group, QPalette::Mid, QColor(160, 160, 160));
    palette.setColor(group, QPalette::Dark, QColor(105, 105, 105));
    palette.setColor(group, QPalette::Shadow, black);
    palette.setColor(group, QPalette::Highlight, disabled ? QColor(160, 160, 160) : QColor(0, 0, 128));
    palette.setColor(group, QPalette::HighlightedText, disabled ? black : white);
    palette.setColor(group, QPalette::Link, QColor(0, 0, 238));
    palette.setColor(group, QPalette::LinkVisited, QColor(85, 26, 139));
  }
  return palette;
}

// Used by CreateMessageBox, so message boxes show the program's colours even when the application
// palette differs.
void UseProgramPalette(QWidget* window) { window->setPalette(ProgramPalette()); }

void UseProgramPaletteEverywhere() {
  QApplication::setPalette(ProgramPalette());
  // Tooltips keep a palette of their own, so it is set on them too.
  QToolTip::setPalette(ProgramPalette());
}

namespace {

// sRGB relative luminance. Each channel in 0 to 1 is made linear: small values by dividing by
// 12.92, the rest by the 2.4 power curve. The channels are then weighted green-heavy. White gives
// 1.0 and black gives 0.
double Luminance(const QColor& colour) {
  auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  const QColor rgb = colour.toRgb();
  return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

}  // namespace

// The result lies from 1 to 21 and does not depend on argument order. White on black gives (1 +
// 0.05) / (0 + 0.05) = 21. Equal colours give 1.
double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace tovarin::ui
