// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "ui/font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace tovarin::ui {

namespace {

bool HasFamily(const QString& family) { return QFontDatabase::families().contains(family, Qt::CaseInsensitive); }

// Bitmap builds of MS Sans Serif come out too wide at 11 pixels; only an outline build will do.
bool HasOutlineFamily(const QString& family) { return HasFamily(family) && QFontDatabase::isSmoothlyScalable(family); }

// Wine's fonts (Debian package fonts-wine) are not registered with the system's font
// configuration; the program loads the one it needs itself.
bool LoadFontFile(const QString& path, const QString& family) {
  const int id = QFontDatabase::addApplicationFont(path);
  return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family, Qt::CaseInsensitive);
}

QString ChooseFamily() {
  const QString msSansSerif = QStringLiteral("MS Sans Serif");
  if (HasOutlineFamily(msSansSerif)) return msSansSerif;
  // Tahoma was drawn as MS Sans Serif's outline successor, with nearly the same metrics.
  const QString tahoma = QStringLiteral("Tahoma");
  if (HasFamily(tahoma) || LoadFontFile(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"), tahoma)) return tahoma;
  return {};
}

}  // namespace

QFont ProgramFont() {
  static const QString family = ChooseFamily();
  QFont font;
  if (!family.isEmpty()) {
    font.setFamily(family);
  } else {
    font.setFamily(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
  }
  font.setPixelSize(kFontPixels);
  return font;
}

int LineHeight(const QFont& font) {
  const QFontMetrics metrics(font);
  // The ink of the tallest and deepest letters, with a pixel free above and below.
  const int ink = metrics.tightBoundingRect(QStringLiteral("Hbdfghjklpqy")).height() + 2;
  return std::max({metrics.height(), metrics.lineSpacing(), ink});
}

}  // namespace tovarin::ui
