// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What each backup of the open savefile holds against the file as it is now: the list of the
// backups with how many values differ, and every difference of one of them, for the backups
// dialog.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "savefile/backups.h"
#include "savefile/difference_rows.h"
#include "savefile/file_device.h"
#include "savefile/file_system.h"
#include "savefile/messages.h"
#include "savefile/state.h"

namespace tovarin {

// Savefiles larger than this have their differences counted only for the backup chosen.
inline constexpr std::int64_t kLargestCountedSavefile = std::int64_t{16} << 20;

// Loads a savefile from `file` read-only, as the editor loads it, the skills expanded as the
// editor shows them; what the load says goes to `messages`. False when it is no savefile.
bool LoadToCompare(std::unique_ptr<FileDevice> file, const std::string& name, SavefileState& state,
                   MessageSink& messages);

// A device that reads the file another device holds, through it (the held file stays held and
// is never written through this one).
std::unique_ptr<FileDevice> ReadThrough(FileDevice& held);

struct BackupComparison {
  bool Compared = false;
  std::vector<DifferenceRow> Rows;  // backup first ("In the backup"), then the file now
};

// Every difference between the backup at `backupPath` and the savefile `now` (read through).
// Not compared when the backup cannot be opened, is no savefile, or either file cannot be read
// to its end.
BackupComparison CompareWithBackup(FileDevice& now, const std::string& savefileName, const std::string& backupPath,
                                   FileSystem& files = SystemFileSystem());

struct BackupReview {
  BackupEntry Entry;
  // How many rows of differences the backup has against the file now; nothing when not counted
  // (a savefile over kLargestCountedSavefile) or when they could not be compared.
  std::optional<int> Differing;
  bool Counted = false;  // a count was tried
};

// The backups of the savefile at `savefilePath` in `root`, as ListBackups gives them (newest
// first, the earlier layout's last), each with its count of differences against `now` when `now`
// is not larger than kLargestCountedSavefile.
std::vector<BackupReview> ReviewBackups(FileDevice& now, const std::string& savefilePath, const std::string& root,
                                        FileSystem& files = SystemFileSystem());

// The texts the dialog shows of a backup.
// "2026-12-12 15:42:05": a listing's UTC time (backups.h) in the local time zone; the time as
// given when it is not one.
std::string BackupLocalTime(const std::string& isoUtc);
std::string SizeText(std::int64_t bytes);  // "200000 bytes"
// "the same as now", "1 value differs", "3 values differ"; "cannot be compared" without a count
// when one was tried, "" when none was.
std::string DifferingText(const BackupReview& review);

}  // namespace tovarin
