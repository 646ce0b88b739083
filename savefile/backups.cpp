// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Backups of the savefile: the folder, the sparse copy, the names and their thinning.
#include "savefile/backups.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>

namespace tovarin {
namespace {

namespace fs = std::filesystem;

std::string SystemReason(int error) { return std::strerror(error); }

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr && found->pw_dir) {
    return found->pw_dir;
  }
  return {};
}

// Creates every missing folder of `folder`, each readable by its owner only. Returns 0 or the
// system's error number.
int MakeFolders(const std::string& folder) {
  if (folder.empty()) return ENOENT;
  std::string prefix;
  std::size_t at = 0;
  while (at <= folder.size()) {
    const std::size_t slash = folder.find('/', at);
    const std::size_t end = slash == std::string::npos ? folder.size() : slash;
    prefix = folder.substr(0, end);
    at = end + 1;
    if (prefix.empty() || prefix.back() == '/') continue;
    if (::mkdir(prefix.c_str(), 0700) == 0) continue;
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && ::stat(prefix.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return ENOTDIR;
      continue;
    }
    return error;
  }
  return 0;
}

// Writes all n bytes at `at`; false on failure with errno set.
bool WriteFully(int fd, const std::uint8_t* bytes, std::int64_t n, std::int64_t at) {
  std::int64_t done = 0;
  while (done < n) {
    const ssize_t put = ::pwrite(fd, bytes + done, static_cast<std::size_t>(n - done), static_cast<off_t>(at + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) {
      errno = EIO;
      return false;
    }
    done += put;
  }
  return true;
}

// Copies the data of `file` (size bytes) into fd, region by region, skipping holes. Returns ""
// or the reason the copy failed.
std::string CopyData(FileDevice& file, std::int64_t size, int fd) {
  std::unique_ptr<std::uint8_t[]> chunk;
  try {
    chunk = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(std::min(size, kBackupChunkSize)) + 1);
  } catch (const std::bad_alloc&) {
    return SystemReason(ENOMEM);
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
      if (!WriteFully(fd, chunk.get(), n, from)) return SystemReason(errno);
      from += n;
    }
    at = hole;
  }
  // The length, with any hole at the end.
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return SystemReason(errno);
  if (::fsync(fd) != 0) return SystemReason(errno);
  return {};
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    return (fs::path(data) / "tovarin32" / "backups").string();
  }
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  return (fs::path(home) / ".local" / "share" / "tovarin32" / "backups").string();
}

BackupResult MakeBackup(FileDevice& file, const std::string& savefilePath, const std::string& folder,
                        std::chrono::system_clock::time_point now) {
  BackupResult result;
  const std::string name = fs::path(savefilePath).filename().string();
  const std::int64_t size = file.Size();
  if (size < 0) {
    result.Reason = "the size of the savefile is not known";
    return result;
  }
  if (const int error = MakeFolders(folder); error != 0) {
    result.Reason = SystemReason(error);
    return result;
  }
  const std::string base =
      (fs::path(folder) / ((name.empty() ? std::string("savefile") : name) + "." + Stamp(now))).string();
  int fd = -1;
  for (int counter = 0; counter < 10000 && fd < 0; ++counter) {
    result.Path = base + (counter == 0 ? std::string() : "-" + std::to_string(counter)) + ".bak";
    do {
      fd = ::open(result.Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno != EEXIST) {
      result.Reason = SystemReason(errno);
      result.Path.clear();
      return result;
    }
  }
  if (fd < 0) {
    result.Reason = SystemReason(EEXIST);
    result.Path.clear();
    return result;
  }
  std::string failure;
  try {
    failure = CopyData(file, size, fd);
  } catch (...) {
    failure = "the savefile could not be read in full";
  }
  if (::close(fd) != 0 && failure.empty()) failure = SystemReason(errno);
  if (!failure.empty()) {
    ::unlink(result.Path.c_str());
    result.Path.clear();
    result.Reason = failure;
    return result;
  }
  SyncFolder(folder);
  result.Made = true;
  ThinBackups(folder, name);
  return result;
}

std::vector<BackupEntry> ListBackups(const std::string& folder, const std::string& savefileName) {
  std::vector<BackupEntry> entries;
  const std::string prefix = savefileName + ".";
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code ignored;
    if (!item.is_regular_file(ignored)) continue;
    BackupEntry entry;
    if (!ParseStamp(name.substr(prefix.size()), entry)) continue;
    entry.Path = item.path().string();
    const auto size = item.file_size(ignored);
    entry.Size = ignored ? 0 : static_cast<std::int64_t>(size);
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
    if (a.Milliseconds != b.Milliseconds) return a.Milliseconds < b.Milliseconds;
    if (a.Counter != b.Counter) return a.Counter < b.Counter;
    return a.Path < b.Path;
  });
  return entries;
}

void ThinBackups(const std::string& folder, const std::string& savefileName) {
  const std::vector<BackupEntry> entries = ListBackups(folder, savefileName);
  const std::size_t kept = 1 + static_cast<std::size_t>(kNewestBackupsKept);
  if (entries.size() <= kept) return;
  for (std::size_t k = 1; k < entries.size() - kNewestBackupsKept; ++k) ::unlink(entries[k].Path.c_str());
}

}  // namespace tovarin
