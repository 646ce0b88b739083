// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Backups of the savefile: the folder of each savefile, the sparse copy made whole or not at all,
// the numbered names, their thinning, and the backups of the earlier flat layout.
#include "savefile/backups.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

#include "savefile/data_folder.h"
#include "savefile/sha256.h"
#include "savefile/wide_text.h"

namespace tovarin {
namespace {

using Clock = std::chrono::system_clock;

// Each backup folder holds a file of this name with the savefile's canonical path; KeepSource
// writes it before any backup is made.
constexpr char kSourceName[] = "source";
constexpr char kBackupEnd[] = ".bak";
// A copy still being written carries this ending; it doesn't end in ".bak", so NumberedBackups
// never takes it for a whole backup and reports it apart.
constexpr char kPartialEnd[] = ".bak.partial";
// The longest canonical path a "source" file is read back with.
constexpr std::int64_t kLongestSource = 1 << 16;

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The parts of a UTC clock reading.
struct UtcParts {
  int year, month, day, hour, minute, second, millis;
};

// floor to whole days keeps the time of day non-negative even before the epoch: -1 ms gives day
// 1969-12-31 and time 23:59:59.999.
UtcParts PartsOf(std::int64_t milliseconds) {
  using namespace std::chrono;
  const sys_time<std::chrono::milliseconds> t{std::chrono::milliseconds(milliseconds)};
  const sys_days day = floor<days>(t);
  const year_month_day date(day);
  const auto inDay = t - day;
  const hh_mm_ss<std::chrono::milliseconds> time(inDay);
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(time.subseconds().count())};
}

std::int64_t MillisecondsOf(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

// "YYYYMMDDTHHMMSSmmmZ", as a backup's name holds it.
std::string NameTime(std::int64_t milliseconds) {
  // At 0 ms this gives "19700101T000000000Z".
  const UtcParts p = PartsOf(milliseconds);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d%03dZ", p.year, p.month, p.day, p.hour, p.minute, p.second,
                p.millis);
  return text;
}

// "YYYY-MM-DDTHH:MM:SS.mmmZ", as the listing shows it.
std::string IsoTime(std::int64_t milliseconds) {
  // At 0 ms this gives "1970-01-01T00:00:00.000Z".
  const UtcParts p = PartsOf(milliseconds);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.year, p.month, p.day, p.hour, p.minute,
                p.second, p.millis);
  return text;
}

// Reads `count` decimal digits at `at`; -1 when they are not all digits.
int Digits(const std::string& s, std::size_t at, std::size_t count) {
  // A run that reaches past the end also gives -1, so callers can read at any offset without their
  // own bounds check.
  if (at + count > s.size()) return -1;
  int value = 0;
  for (std::size_t k = at; k < at + count; ++k) {
    if (s[k] < '0' || s[k] > '9') return -1;
    value = value * 10 + (s[k] - '0');
  }
  return value;
}

// Checks each part against its own range only. millis needs no upper bound here, since its three
// digits cannot exceed 999.
bool ValidDate(int year, int month, int day, int hour, int minute, int second, int millis) {
  return year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 60 && millis >= 0;
}

// Parses "<sequence>-YYYYMMDDTHHMMSSmmmZ" followed by `end`: the sequence (6 digits or more) and
// the time. False for any other name.
bool ParseNumberedName(const std::string& name, const std::string& end, std::int64_t& sequence,
                       std::int64_t& milliseconds) {
  // Example: "000007-20261212T144205317Z.bak" leaves the stem "000007-20261212T144205317Z", with
  // its dash at 6 and a size of 6 + 1 + 19 = 26.
  if (!EndsWith(name, end)) return false;
  const std::string stem = name.substr(0, name.size() - end.size());
  const std::size_t dash = stem.find('-');
  constexpr std::size_t kTimeLength = 19;  // YYYYMMDDTHHMMSSmmmZ
  // Allowing 6 to 12 digits before the dash keeps the sequence well inside int64 and rejects names
  // with no sequence or only a short one.
  if (dash == std::string::npos || dash < 6 || dash > 12 || stem.size() != dash + 1 + kTimeLength) return false;
  sequence = 0;
  for (std::size_t k = 0; k < dash; ++k) {
    if (stem[k] < '0' || stem[k] > '9') return false;
    sequence = sequence * 10 + (stem[k] - '0');
  }
  // The time starts at t. Year is t..t+3, month t+4, day t+6, 'T' at t+8, hour t+9, minute t+11,
  // second t+13, millis t+15..t+17, and 'Z' at t+18.
  const std::size_t t = dash + 1;
  const int year = Digits(stem, t, 4), month = Digits(stem, t + 4, 2), day = Digits(stem, t + 6, 2);
  const int hour = Digits(stem, t + 9, 2), minute = Digits(stem, t + 11, 2), second = Digits(stem, t + 13, 2);
  const int millis = Digits(stem, t + 15, 3);
  if (stem[t + 8] != 'T' || stem[t + 18] != 'Z' || !ValidDate(year, month, day, hour, minute, second, millis)) {
    return false;
  }
  using namespace std::chrono;
  // The date becomes days since the epoch in milliseconds, plus the time of day. The 60LL keeps
  // the arithmetic in 64 bits.
  const sys_days date = year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                       std::chrono::day(static_cast<unsigned>(day)));
  milliseconds = duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count() +
                 ((hour * 60LL + minute) * 60 + second) * 1000 + millis;
  return true;
}

// Parses the earlier flat layout's "YYYYMMDD-HHMMSS-mmm[-N].bak" (local time) into the time and
// the "-N" of a name that was taken.
bool ParseLegacyStamp(const std::string& rest, std::int64_t& milliseconds, int& counter) {
  // 8 + 1 + 6 + 1 + 3 = 19 characters of time stamp.
  if (rest.size() < 19 + 4 || !EndsWith(rest, kBackupEnd)) return false;
  // In "YYYYMMDD-HHMMSS-mmm" the dashes sit at 8 and 15 and the milliseconds at 16..18.
  const int year = Digits(rest, 0, 4), month = Digits(rest, 4, 2), day = Digits(rest, 6, 2);
  const int hour = Digits(rest, 9, 2), minute = Digits(rest, 11, 2), second = Digits(rest, 13, 2);
  const int millis = Digits(rest, 16, 3);
  if (rest[8] != '-' || rest[15] != '-' || !ValidDate(year, month, day, hour, minute, second, millis)) return false;
  // What lies between the stamp and ".bak" must be empty or "-N". Example: "-2" gives counter 2,
  // while "-0" and "-x" are rejected. The 10-character limit keeps N to 9 digits, so it fits an
  // int.
  const std::string tail = rest.substr(19, rest.size() - 19 - 4);
  counter = 0;
  if (!tail.empty()) {
    if (tail[0] != '-' || tail.size() < 2 || tail.size() > 10) return false;
    counter = Digits(tail, 1, tail.size() - 1);
    if (counter < 1) return false;
  }
  // The legacy stamp is local time, so mktime converts it. tm_isdst = -1 lets mktime decide
  // whether daylight saving applied.
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&local);
  milliseconds = static_cast<std::int64_t>(seconds) * 1000 + millis;
  return true;
}

// One ".bak" or ".bak.partial" file found in a savefile's folder, with what its name parsed to and
// its size.
struct Numbered {
  std::string Name;
  std::int64_t Sequence = 0;
  std::int64_t Milliseconds = 0;
  std::int64_t Size = 0;
};

// The whole backups in `folder`, lowest sequence first; `partials` receives the names of copies
// cut short.
std::vector<Numbered> NumberedBackups(FileSystem& files, const std::string& folder,
                                      std::vector<Numbered>* partials = nullptr) {
  std::vector<Numbered> found;
  for (const FolderEntry& item : files.ListFolder(folder)) {
    if (!item.Regular) continue;
    Numbered n{item.Name, 0, 0, item.Size};
    if (ParseNumberedName(item.Name, kBackupEnd, n.Sequence, n.Milliseconds)) {
      found.push_back(std::move(n));
    } else if (partials && ParseNumberedName(item.Name, kPartialEnd, n.Sequence, n.Milliseconds)) {
      partials->push_back(std::move(n));
    }
  }
  // Ties on sequence are broken by name, so the order stays the same however the folder lists its
  // files.
  std::sort(found.begin(), found.end(), [](const Numbered& a, const Numbered& b) {
    return a.Sequence != b.Sequence ? a.Sequence < b.Sequence : a.Name < b.Name;
  });
  return found;
}

// Writes the "source" file, holding exactly the canonical path, unless it already does: through a
// copy renamed into place, so that it is never seen half written.
std::error_code KeepSource(FileSystem& files, const std::string& folder, const std::string& canonicalPath) {
  // The source file's path: the folder joined with kSourceName.
  const std::string source = PathText(NativePath(folder) / NativePath(kSourceName));
  std::vector<std::uint8_t> held;
  // When the file already holds exactly this path, nothing is written, so repeated backups leave
  // it untouched.
  if (ReadWholeFile(files, source, kLongestSource, held) &&
      std::equal(held.begin(), held.end(), canonicalPath.begin(), canonicalPath.end())) {
    return {};
  }
  const std::string partial = source + ".partial";
  (void)files.Remove(partial);
  std::error_code error;
  std::unique_ptr<NewFile> file = files.CreateNew(partial, error);
  if (!file) return error;
  // Each step runs only when every earlier step succeeded, and the first error is kept. Close runs
  // in every case, and the rename happens only after sync and close, so the source is replaced
  // whole.
  error = file->WriteAt(0, canonicalPath.data(), static_cast<std::int64_t>(canonicalPath.size()));
  if (!error) error = file->Sync();
  const std::error_code closed = file->Close();
  if (!error) error = closed;
  if (!error) error = files.Rename(partial, source);
  // On failure only the ".partial" goes; an existing source file stays as it was.
  if (error) (void)files.Remove(partial);
  return error;
}

// Keeps the first backup by sequence and the newest kNewestBackupsKept; removes the others.
void ThinBackups(FileSystem& files, const std::string& folder) {
  const std::vector<Numbered> backups = NumberedBackups(files, folder);
  // The first backup counts toward the kept number. With kNewestBackupsKept = 19, up to 20 files
  // stay.
  const std::size_t kept = 1 + static_cast<std::size_t>(kNewestBackupsKept);
  if (backups.size() <= kept) return;
  // Example: with 25 backups, k runs from 1 to 5, removing five files. Index 0 and the newest 19
  // (indexes 6..24) remain.
  for (std::size_t k = 1; k < backups.size() - kNewestBackupsKept; ++k) {
    (void)files.Remove(PathText(NativePath(folder) / NativePath(backups[k].Name)));
  }
  (void)files.SyncFolder(folder);
}

}  // namespace

// Empty when DataFolder gives no folder.
std::string BackupFolder() {
  const std::string data = DataFolder();
  if (data.empty()) return {};
  return PathText(NativePath(data) / "backups");
}

bool IsInBackupFolder(const std::string& path, const std::string& root, FileSystem& files) {
  if (path.empty() || root.empty()) return false;
  // Both paths are made canonical first, so links and ".." don't change the answer.
  const std::filesystem::path folder = NativePath(files.CanonicalPath(root));
  const std::filesystem::path file = NativePath(files.CanonicalPath(path));
  // Every element of the folder's path begins the file's, and the file's has more.
  auto f = file.begin();
  // The paths are compared element by element, not as text. Take a root of /a/b: /a/b/c is inside
  // it, /a/bc fails on "bc" against "b", and /a/b itself fails because nothing follows it.
  for (const std::filesystem::path& element : folder) {
    if (element.empty()) continue;  // the empty last element of a path that ends in a separator
    if (f == file.end() || *f != element) return false;
    ++f;
  }
  return f != file.end() && !f->empty();
}

std::string BackupFolderOf(const std::string& root, const std::string& canonicalPath) {
  // An empty file name becomes "savefile".
  std::string name = PathText(NativePath(canonicalPath).filename());
  if (name.empty()) name = "savefile";
  for (char& c : name) {
    // The replacement works per byte, so a character of several bytes becomes several "_".
    if (c < 0x20 || c > 0x7e) c = '_';
  }
  if (name.size() > kLongestFolderName) name.resize(kLongestFolderName);
  // The hash is taken over the whole canonical path, so two savefiles of the same name in
  // different places get different folders.
  const std::string hex = HexOf(Sha256Of(canonicalPath.data(), canonicalPath.size()));
  return PathText(NativePath(root) / NativePath(name + "-" + hex.substr(0, 8)));
}

BackupResult MakeBackup(FileDevice& file, const std::string& savefilePath, const std::string& root,
                        Clock::time_point now, FileSystem& files) {
  BackupResult result;
  // A negative size means the size is unknown, and no backup is made.
  const std::int64_t size = file.Size();
  if (size < 0) {
    result.Reason = "the size of the savefile is not known";
    return result;
  }
  const std::string canonicalPath = files.CanonicalPath(savefilePath);
  if (root.empty() || canonicalPath.empty()) {
    result.Reason = "there is no data folder to keep backups in (no home folder is known)";
    return result;
  }
  const std::string folder = BackupFolderOf(root, canonicalPath);
  if (const std::error_code error = files.MakeFolders(folder)) {
    result.Reason = error.message();
    return result;
  }
  if (const std::error_code error = KeepSource(files, folder, canonicalPath)) {
    result.Reason = error.message();
    return result;
  }
  // A copy cut short is never a backup: it goes, and its sequence is not used again.
  std::vector<Numbered> partials;
  // The new sequence must be above every whole backup and every partial, so a number used by a
  // copy cut short is never used again. Example: backups up to 000003 and a partial 000004 give
  // 000005.
  const std::vector<Numbered> backups = NumberedBackups(files, folder, &partials);
  std::int64_t highest = backups.empty() ? 0 : backups.back().Sequence;
  for (const Numbered& p : partials) {
    highest = std::max(highest, p.Sequence);
    (void)files.Remove(PathText(NativePath(folder) / NativePath(p.Name)));
  }
  char sequence[32];
  // "%06lld" pads to at least six digits; 1000000 takes seven, which ParseNumberedName still
  // accepts.
  std::snprintf(sequence, sizeof sequence, "%06lld", static_cast<long long>(highest + 1));
  // Example at the epoch with sequence 5: "000005-19700101T000000000Z.bak", written first as that
  // name plus ".partial".
  const std::string path =
      PathText(NativePath(folder) / NativePath(sequence + ("-" + NameTime(MillisecondsOf(now))) + kBackupEnd));
  const std::string partial = path + ".partial";

  std::error_code error;
  std::unique_ptr<NewFile> copy = files.CreateNew(partial, error);
  if (!copy) {
    result.Reason = error.message();
    return result;
  }
  // CopyFileData gives an empty text on success; any text is the reason the copy failed.
  std::string failure = CopyFileData(file, size, *copy, kBackupChunkSize);
  if (failure.empty()) {
    if (const std::error_code synced = copy->Sync()) failure = synced.message();
  }
  // Close runs even after a failed copy or sync, but its error replaces no earlier one.
  if (const std::error_code closed = copy->Close(); closed && failure.empty()) failure = closed.message();
  if (failure.empty()) {
    if (const std::error_code renamed = files.Rename(partial, path)) failure = renamed.message();
  }
  // The partial copy is removed, so no file under the final name appears for a failed copy.
  if (!failure.empty()) {
    (void)files.Remove(partial);
    result.Reason = failure;
    return result;
  }
  // The rename lasts only once the folder itself is synced. A failure here returns Made false with
  // the system's reason.
  if (const std::error_code synced = files.SyncFolder(folder)) {
    result.Reason = synced.message();
    return result;
  }
  result.Made = true;
  result.Path = path;
  // Thinning happens only after a backup is made, and errors from its removals are ignored.
  ThinBackups(files, folder);
  return result;
}

std::vector<BackupEntry> ListBackups(const std::string& root, const std::string& savefilePath, FileSystem& files) {
  std::vector<BackupEntry> entries;
  const std::string canonicalPath = files.CanonicalPath(savefilePath);
  if (root.empty() || canonicalPath.empty()) return entries;
  const std::string folder = BackupFolderOf(root, canonicalPath);
  std::vector<Numbered> own = NumberedBackups(files, folder);
  // NumberedBackups gives the lowest sequence first, so walking in reverse lists the newest first.
  for (auto it = own.rbegin(); it != own.rend(); ++it) {
    entries.push_back({PathText(NativePath(folder) / NativePath(it->Name)), it->Sequence, IsoTime(it->Milliseconds),
                       it->Size, false});
  }

  // The earlier flat layout, named by the file name alone.
  const std::string name = PathText(NativePath(canonicalPath).filename());
  // With no file name there is nothing to match legacy backups against, so only the numbered
  // backups are returned.
  if (name.empty()) return entries;
  struct Legacy {
    BackupEntry Entry;
    std::int64_t Milliseconds = 0;
    int Counter = 0;
  };
  std::vector<Legacy> legacy;
  const std::string prefix = name + ".";
  for (const FolderEntry& item : files.ListFolder(root)) {
    if (!item.Regular || item.Name.size() <= prefix.size() || item.Name.compare(0, prefix.size(), prefix) != 0) {
      continue;
    }
    Legacy l;
    // The text after the prefix must be a full legacy stamp ending in ".bak". Such an entry has no
    // sequence and is marked Legacy.
    if (!ParseLegacyStamp(item.Name.substr(prefix.size()), l.Milliseconds, l.Counter)) continue;
    l.Entry = {PathText(NativePath(root) / NativePath(item.Name)), std::nullopt, IsoTime(l.Milliseconds), item.Size,
               true};
    legacy.push_back(std::move(l));
  }
  // Newest time first, then the higher "-N" first, then by path descending, so equal stamps still
  // get a fixed order.
  std::sort(legacy.begin(), legacy.end(), [](const Legacy& a, const Legacy& b) {
    if (a.Milliseconds != b.Milliseconds) return a.Milliseconds > b.Milliseconds;
    if (a.Counter != b.Counter) return a.Counter > b.Counter;
    return a.Entry.Path > b.Entry.Path;
  });
  // Legacy entries always follow every numbered backup, whatever their times.
  for (Legacy& l : legacy) entries.push_back(std::move(l.Entry));
  return entries;
}

}  // namespace tovarin
