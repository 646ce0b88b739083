// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Copies of a savefile made before the editor first writes into it, kept in one folder that
// every program of the editor uses, grouped by the savefile's name.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "savefile/file_device.h"
#include "savefile/file_system.h"

namespace tovarin {

// Each group keeps its oldest backup (the player's original) and this many of the newest.
inline constexpr int kNewestBackupsKept = 19;
// The largest piece a backup reads from the savefile at once.
inline constexpr std::int64_t kBackupChunkSize = std::int64_t{1} << 20;

// <data folder>/backups (data_folder.h); empty when there is no data folder.
std::string BackupFolder();

struct BackupResult {
  bool Made = false;
  std::string Path;    // the backup, when made
  std::string Reason;  // the system's reason, when none could be made
};

// Copies the whole of `file` as it is now into `folder` (created when missing) as
// "<savefile name>.<YYYYMMDD-HHMMSS-mmm>.bak" in local time, "-1", "-2", ... added before ".bak"
// when that name is taken; never overwrites a file. Reads in pieces of at most kBackupChunkSize,
// leaves the holes of a sparse file as holes, and syncs the copy and the folder. Then removes the
// backups of that name beyond the oldest and the newest kNewestBackupsKept.
BackupResult MakeBackup(FileDevice& file, const std::string& savefilePath, const std::string& folder,
                        std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                        FileSystem& files = SystemFileSystem());

struct BackupEntry {
  std::string Path;
  std::string Time;  // ISO 8601 local time with milliseconds and the UTC offset
  std::int64_t Size = 0;
  std::int64_t Milliseconds = 0;  // since the epoch
  int Counter = 0;                // the "-N" of a name that was taken
};

// The backups in `folder` of savefiles named `savefileName` (a file name, no folder), oldest
// first. Other files are never counted as backups.
std::vector<BackupEntry> ListBackups(const std::string& folder, const std::string& savefileName,
                                     FileSystem& files = SystemFileSystem());

// Keeps the oldest backup of that name and the newest kNewestBackupsKept; removes the others.
void ThinBackups(const std::string& folder, const std::string& savefileName, FileSystem& files = SystemFileSystem());

}  // namespace tovarin
