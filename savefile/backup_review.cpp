// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/backup_review.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "savefile/differences.h"
#include "savefile/edit_session.h"
#include "savefile/lifecycle.h"
#include "savefile/tables.h"

namespace tovarin {
namespace {

class ReadingDevice : public FileDevice {
 public:
  explicit ReadingDevice(FileDevice& held) : held_(held) {}
  std::int64_t Seek(std::int64_t offset) override {
    if (offset < 0) return -1;
    position_ = offset;
    return position_;
  }
  std::int64_t Read(void* buffer, std::int64_t n) override {
    const std::int64_t read = held_.ReadAt(position_, buffer, n);
    if (read > 0) position_ += read;
    return read;
  }
  std::int64_t Write(const void* /*buffer*/, std::int64_t /*n*/) override { return -1; }
  bool Sync() override { return false; }
  std::int64_t Size() const override { return held_.Size(); }
  std::int64_t DataAt(std::int64_t offset) const override { return held_.DataAt(offset); }
  std::int64_t HoleAt(std::int64_t offset) const override { return held_.HoleAt(offset); }
  std::error_code LastError() const override { return held_.LastError(); }
  std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t n) override {
    return held_.ReadAt(offset, buffer, n);
  }

 private:
  FileDevice& held_;
  std::int64_t position_ = 0;
};

// Parses "YYYY-MM-DDTHH:MM:SS.mmmZ" into seconds since 1970; false for anything else.
bool SecondsOf(const std::string& iso, std::int64_t& seconds) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0;
  char t = 0, z = 0;
  if (iso.size() != 24 || std::sscanf(iso.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d.%3d%c", &year, &month, &day, &t, &hour,
                                      &minute, &second, &millis, &z) != 9) {
    return false;
  }
  if (t != 'T' || z != 'Z' || month < 1 || month > 12 || day < 1 || day > 31) return false;
  using namespace std::chrono;
  const sys_days date = year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                       std::chrono::day(static_cast<unsigned>(day)));
  seconds = duration_cast<std::chrono::seconds>(date.time_since_epoch()).count() + (hour * 60LL + minute) * 60 + second;
  return true;
}

}  // namespace

bool LoadToCompare(std::unique_ptr<FileDevice> file, const std::string& name, SavefileState& state,
                   MessageSink& messages) {
  state.File = std::move(file);
  state.FileName = name;
  if (!state.File) {
    messages.Show(texts::OpenFailed(name));
    return false;
  }
  if (!CheckVersion(state, messages)) return false;
  NullWindowSteps window;
  ReadAll(state, window, messages);
  if (state.SkillsLoaded()) ExpandSkills(state.SkillsTable());
  return true;
}

std::unique_ptr<FileDevice> ReadThrough(FileDevice& held) { return std::make_unique<ReadingDevice>(held); }

BackupComparison CompareWithBackup(FileDevice& now, const std::string& savefileName, const std::string& backupPath,
                                   FileSystem& files) {
  BackupComparison result;
  SavefileState backup, current;
  MessageRecorder quiet;
  if (!LoadToCompare(files.OpenReadOnly(backupPath), backupPath, backup, quiet) ||
      !LoadToCompare(ReadThrough(now), savefileName, current, quiet)) {
    return result;
  }
  const EditSession modelBackup(backup), modelNow(current);
  const Differences differences = CompareSavefiles(modelBackup, modelNow);
  if (!differences.Unreadable.empty()) return result;
  result.Rows = DifferenceRows(differences, backup, current);
  result.Compared = true;
  return result;
}

std::vector<BackupReview> ReviewBackups(FileDevice& now, const std::string& savefilePath, const std::string& root,
                                        FileSystem& files) {
  std::vector<BackupReview> reviews;
  const std::int64_t size = now.Size();
  const bool count = size >= 0 && size <= kLargestCountedSavefile;
  for (BackupEntry& entry : ListBackups(root, savefilePath, files)) {
    BackupReview review;
    review.Entry = std::move(entry);
    if (count) {
      review.Counted = true;
      const BackupComparison comparison = CompareWithBackup(now, savefilePath, review.Entry.Path, files);
      if (comparison.Compared) review.Differing = static_cast<int>(comparison.Rows.size());
    }
    reviews.push_back(std::move(review));
  }
  return reviews;
}

std::string BackupLocalTime(const std::string& isoUtc) {
  std::int64_t seconds = 0;
  if (!SecondsOf(isoUtc, seconds)) return isoUtc;
  const auto when = static_cast<std::time_t>(seconds);
  std::tm local{};
#ifdef _WIN32
  if (::localtime_s(&local, &when) != 0) return isoUtc;
#else
  if (::localtime_r(&when, &local) == nullptr) return isoUtc;
#endif
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return isoUtc;
  return text;
}

std::string SizeText(std::int64_t bytes) { return std::to_string(bytes) + " bytes"; }

std::string DifferingText(const BackupReview& review) {
  if (!review.Differing) return review.Counted ? "cannot be compared" : "";
  const int count = *review.Differing;
  if (count == 0) return "the same as now";
  if (count == 1) return "1 value differs";
  return std::to_string(count) + " values differ";
}

}  // namespace tovarin
