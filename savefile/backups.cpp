// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Backups of the savefile: the folder, the sparse copy, the names and their thinning.
#include "savefile/backups.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "savefile/data_folder.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;

// Copies the data of `file` (size bytes) into `copy`, region by region, skipping holes. Returns ""
// or the reason the copy failed.
std::string CopyData(FileDevice& file, std::int64_t size, NewFile& copy) {
  std::unique_ptr<std::uint8_t[]> chunk;
  try {
    chunk = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(std::min(size, kBackupChunkSize)) + 1);
  } catch (const std::bad_alloc&) {
    return std::make_error_code(std::errc::not_enough_memory).message();
  }
  std::int64_t at = 0;
  while (at < size) {
    const std::int64_t data = file.DataAt(at);
    if (data < 0 || data >= size) break;
    const std::int64_t hole = std::min(std::max(file.HoleAt(data), data + 1), size);
    for (std::int64_t from = data; from < hole;) {
      const std::int64_t n = std::min(hole - from, kBackupChunkSize);
      const std::int64_t got = file.ReadAt(from, chunk.get(), n);
      if (got != n) return "the savefile could not be read in full";
      if (const std::error_code error = copy.WriteAt(from, chunk.get(), n)) return error.message();
      from += n;
    }
    at = hole;
  }
  // The length, with any hole at the end.
  if (const std::error_code error = copy.SetSize(size)) return error.message();
  if (const std::error_code error = copy.Sync()) return error.message();
  return {};
}

std::string Stamp(std::chrono::system_clock::time_point now) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  const int millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char text[96];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  return text;
}

// Reads `count` decimal digits at `at`; -1 when they are not all digits.
int Digits(const std::string& s, std::size_t at, std::size_t count) {
  if (at + count > s.size()) return -1;
  int value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    if (s[k] < '0' || s[k] > '9') return -1;
    value = value * 10 + (s[k] - '0');
  }
  return value;
}

// Parses "YYYYMMDD-HHMMSS-mmm[-N].bak" into an entry's time and counter.
bool ParseStamp(const std::string& rest, BackupEntry& entry) {
  // 8 + 1 + 6 + 1 + 3 = 19 characters of time stamp.
  if (rest.size() < 19 + 4 || rest.compare(rest.size() - 4, 4, ".bak") != 0) return false;
  const int year = Digits(rest, 0, 4), month = Digits(rest, 4, 2), day = Digits(rest, 6, 2);
  const int hour = Digits(rest, 9, 2), minute = Digits(rest, 11, 2), second = Digits(rest, 13, 2);
  const int millis = Digits(rest, 16, 3);
  if (rest[8] != '-' || rest[15] != '-' || year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60 || millis < 0) {
    return false;
  }
  const std::string tail = rest.substr(19, rest.size() - 19 - 4);
  int counter = 0;
  if (!tail.empty()) {
    if (tail[0] != '-' || tail.size() < 2 || tail.size() > 10) return false;
    counter = Digits(tail, 1, tail.size() - 1);
    if (counter < 1) return false;
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  std::tm back{};
  ::localtime_r(&seconds, &back);
  const long offset = back.tm_gmtoff;
  const long offsetMinutes = (offset < 0 ? -offset : offset) / 60;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", year, month, day, hour, minute,
                second, millis, offset < 0 ? '-' : '+', offsetMinutes / 60, offsetMinutes % 60);
  entry.Time = text;
  entry.Milliseconds = static_cast<std::int64_t>(seconds) * 1000 + millis;
  entry.Counter = counter;
  return true;
}

}  // namespace

std::string BackupFolder() {
  const std::string data = DataFolder();
  if (data.empty()) return {};
  return (fs::path(data) / "backups").string();
}

BackupResult MakeBackup(FileDevice& file, const std::string& savefilePath, const std::string& folder,
                        std::chrono::system_clock::time_point now, FileSystem& files) {
  BackupResult result;
  const std::string name = fs::path(savefilePath).filename().string();
  const std::int64_t size = file.Size();
  if (size < 0) {
    result.Reason = "the size of the savefile is not known";
    return result;
  }
  if (const std::error_code error = files.MakeFolders(folder)) {
    result.Reason = error.message();
    return result;
  }
  const std::string base =
      (fs::path(folder) / ((name.empty() ? std::string("savefile") : name) + "." + Stamp(now))).string();
  std::unique_ptr<NewFile> copy;
  for (int counter = 0; counter < 10000 && !copy; ++counter) {
    result.Path = base + (counter == 0 ? std::string() : "-" + std::to_string(counter)) + ".bak";
    std::error_code error;
    copy = files.CreateNew(result.Path, error);
    if (!copy && error != std::errc::file_exists) {
      result.Reason = error.message();
      result.Path.clear();
      return result;
    }
  }
  if (!copy) {
    result.Reason = std::make_error_code(std::errc::file_exists).message();
    result.Path.clear();
    return result;
  }
  std::string failure = CopyData(file, size, *copy);
  if (const std::error_code closed = copy->Close(); closed && failure.empty()) failure = closed.message();
  if (failure.empty()) {
    if (const std::error_code synced = files.SyncFolder(folder)) failure = synced.message();
  }
  if (!failure.empty()) {
    (void)files.Remove(result.Path);
    result.Path.clear();
    result.Reason = failure;
    return result;
  }
  result.Made = true;
  ThinBackups(folder, name, files);
  return result;
}

std::vector<BackupEntry> ListBackups(const std::string& folder, const std::string& savefileName, FileSystem& files) {
  std::vector<BackupEntry> entries;
  const std::string prefix = savefileName + ".";
  for (const FolderEntry& item : files.ListFolder(folder)) {
    const std::string& name = item.Name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!item.Regular) continue;
    BackupEntry entry;
    if (!ParseStamp(name.substr(prefix.size()), entry)) continue;
    entry.Path = (fs::path(folder) / name).string();
    entry.Size = item.Size;
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
    if (a.Milliseconds != b.Milliseconds) return a.Milliseconds < b.Milliseconds;
    if (a.Counter != b.Counter) return a.Counter < b.Counter;
    return a.Path < b.Path;
  });
  return entries;
}

void ThinBackups(const std::string& folder, const std::string& savefileName, FileSystem& files) {
  const std::vector<BackupEntry> entries = ListBackups(folder, savefileName, files);
  const std::size_t kept = 1 + static_cast<std::size_t>(kNewestBackupsKept);
  if (entries.size() <= kept) return;
  for (std::size_t k = 1; k < entries.size() - kNewestBackupsKept; ++k) (void)files.Remove(entries[k].Path);
}

}  // namespace tovarin
