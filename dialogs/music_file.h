// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Where the About dialog finds its music.
#pragma once

#include <QString>

namespace tovarin {

// The music's file name.
inline const QString kMusicFileName = QStringLiteral("danse.mid");

// The music file for a program that lies in `programDir` and was started in `currentDir`:
//   1. the current folder, as the bare relative name;
//   2. the data folder of an installed program, ../share/tovarin32 from the program's folder
//      (its bin/), wherever the installation or an unpacked package put it;
//   3. next to the program, as in the build tree.
// When none of them holds the file, the bare relative name, whose opening then fails quietly.
QString FindMusicFile(const QString& currentDir, const QString& programDir);

// The same for this process: its current folder and the folder of its executable.
QString FindMusicFile();

}  // namespace tovarin
