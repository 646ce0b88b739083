// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "dialogs/music_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tovarin {

namespace {

// True only when a file named kMusicFileName in `folder` is a regular, readable file; a relative
// folder resolves against the process's current folder.
bool HasMusic(const QString& folder) {
  const QFileInfo file(QDir(folder), kMusicFileName);
  return file.isFile() && file.isReadable();
}

}  // namespace

QString FindMusicFile(const QString& currentDir, const QString& programDir) {
  // The current folder gives the bare name, so the player's Open resolves it against the current
  // directory at that moment.
  if (HasMusic(currentDir)) return kMusicFileName;
  const QString program = QDir(programDir).absolutePath();
  // cleanPath folds the "..", so "/opt/t/bin" gives "/opt/t/share/tovarin32".
  const QString installed = QDir::cleanPath(program + QStringLiteral("/../share/tovarin32"));
  for (const QString& folder : {installed, program}) {
    if (HasMusic(folder)) return QDir(folder).filePath(kMusicFileName);
  }
  return kMusicFileName;
}

QString FindMusicFile() { return FindMusicFile(QDir::currentPath(), QCoreApplication::applicationDirPath()); }

}  // namespace tovarin
