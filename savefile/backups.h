// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Copies of a savefile made before the editor first writes into it, kept in one folder that
// every program of the editor uses: one folder per savefile, named after its file name and its
// canonical path, with the backups numbered in the order they were made.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "savefile/file_device.h"
#include "savefile/file_system.h"

namespace tovarin {

// Each savefile keeps its first backup (the player's original) and this many of the newest.
inline constexpr int kNewestBackupsKept = 19;
// The largest piece a backup reads from the savefile at once.
inline constexpr std::int64_t kBackupChunkSize = std::int64_t{1} << 20;
// The longest file-name part of a savefile's backup folder name, in bytes.
inline constexpr std::size_t kLongestFolderName = 200;

// <data folder>/backups (data_folder.h); empty when there is no data folder.
std::string BackupFolder();

// Whether `path` leads into the backups folder `root` (by canonical paths, every link resolved):
// such a file is one of the editor's backups, never a savefile to edit in place.
bool IsInBackupFolder(const std::string& path, const std::string& root = BackupFolder(),
                      FileSystem& files = SystemFileSystem());

// The folder of one savefile's backups in `root`: "<file name>-<the first 8 hexadecimal digits
// of the SHA-256 of the canonical path>", the file name's bytes outside printable ASCII made "_"
// and the name cut to kLongestFolderName bytes. It holds a file "source" with the canonical path.
std::string BackupFolderOf(const std::string& root, const std::string& canonicalPath);

struct BackupResult {
  bool Made = false;
  std::string Path;    // the backup, when made
  std::string Reason;  // the system's reason, when none could be made
};

// Copies the whole of `file` as it is now into the savefile's backup folder in `root` (created
// when missing) as "<sequence, 6 digits>-<UTC time YYYYMMDDTHHMMSSmmmZ>.bak", the sequence one
// above the highest there. The copy is written as "<that name>.partial", synced, renamed and the
// folder synced, so a backup is whole or not there; a ".partial" left by a copy cut short is
// removed first. Reads in pieces of at most kBackupChunkSize and leaves the holes of a sparse
// file as holes. Then removes the savefile's backups beyond the first and the newest
// kNewestBackupsKept by sequence. The clock only names the backup; it never orders them.
BackupResult MakeBackup(FileDevice& file, const std::string& savefilePath, const std::string& root,
                        std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
                        FileSystem& files = SystemFileSystem());

struct BackupEntry {
  std::string Path;
  std::optional<std::int64_t> Sequence;  // none for a backup of the earlier flat layout
  std::string Time;                      // ISO 8601 UTC with milliseconds: 2026-12-12T14:42:05.317Z
  std::int64_t Size = 0;
  bool Legacy = false;  // in the earlier flat layout, named by the file name alone
};

// The savefile's backups in `root`, newest first by sequence; then the backups of the earlier
// flat layout ("<file name>.<YYYYMMDD-HHMMSS-mmm>[-N].bak" in local time, directly in `root`)
// of a file of that name, newest first. Copies cut short and other files are never listed.
std::vector<BackupEntry> ListBackups(const std::string& root, const std::string& savefilePath,
                                     FileSystem& files = SystemFileSystem());

}  // namespace tovarin
