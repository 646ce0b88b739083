// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Backups of the savefile: their folder, names, contents, holes and thinning.
#include "savefile/backups.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/testing/home_folders.h"
#include "tests/testing/temp_file.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;
using test::TempFile;
using namespace std::chrono_literals;

std::vector<std::uint8_t> Counting(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(k * 13 + 5);
  return bytes;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets or unsets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A local time as a clock reading.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second,
                                                int millis) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(millis);
}

TEST(Backups, FolderFollowsXdgDataHomeOrHome) {
  struct Case {
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string expected;
  };
  const Case cases[] = {
      {"/data/x", "/home/p", "/data/x/tovarin32/backups"},
      {"relative/x", "/home/p", "/home/p/.local/share/tovarin32/backups"},
      {"", "/home/p", "/home/p/.local/share/tovarin32/backups"},
      {std::nullopt, "/home/p", "/home/p/.local/share/tovarin32/backups"},
  };
  for (const Case& c : cases) {
    ScopedVariable data("XDG_DATA_HOME", c.dataHome);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(BackupFolder(), c.expected) << c.dataHome.value_or("(unset)");
  }
  // The tests themselves never reach a real home folder.
  EXPECT_EQ(BackupFolder(), (fs::path(test::FreshHomeFolders::Current()) / ".local/share/tovarin32/backups").string());
}

TEST(Backups, ACopyOfEveryByteNamedByTheLocalTime) {
  const auto bytes = Counting(5000);
  TempFile file(bytes, "hero.svg");
  auto device = OpenExclusiveReadWrite(file.Path());
  ASSERT_NE(device, nullptr);
  const std::string folder = BackupFolder();
  ASSERT_FALSE(fs::exists(folder));
  const auto when = LocalTime(2026, 3, 4, 5, 6, 7, 89);

  const BackupResult first = MakeBackup(*device, file.Path(), folder, when);
  ASSERT_TRUE(first.Made) << first.Reason;
  EXPECT_EQ(first.Path, folder + "/hero.svg.20260304-050607-089.bak");
  EXPECT_EQ(ReadFile(first.Path), bytes);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  // The same moment again: the name taken is never overwritten.
  const BackupResult second = MakeBackup(*device, file.Path(), folder, when);
  const BackupResult third = MakeBackup(*device, file.Path(), folder, when);
  EXPECT_EQ(second.Path, folder + "/hero.svg.20260304-050607-089-1.bak");
  EXPECT_EQ(third.Path, folder + "/hero.svg.20260304-050607-089-2.bak");
  EXPECT_EQ(ReadFile(third.Path), bytes);

  const std::vector<BackupEntry> listed = ListBackups(folder, "hero.svg");
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].Path, first.Path);
  EXPECT_EQ(listed[2].Path, third.Path);
  EXPECT_EQ(listed[0].Size, 5000);
  EXPECT_EQ(listed[0].Time.substr(0, 23), "2026-03-04T05:06:07.089");
  EXPECT_EQ(listed[0].Time.size(), 29u);  // "+HH:MM"
}

TEST(Backups, OnlyFilesNamedLikeBackupsOfThatNameCount) {
  const std::string folder = BackupFolder();
  fs::create_directories(folder);
  const char* names[] = {
      "hero.svg.20260304-050607-089.bak",    // counts
      "hero.svg.20260304-050607-089-3.bak",  // counts
      "hero.svg.20260304-050607-08.bak",    "hero.svg.20261304-050607-089.bak",   "hero.svg.20260304-050607-089.bak~",
      "hero.svg.20260304-050607-089-.bak",  "hero.svg.20260304-050607-089-x.bak", "ahero.svg.20260304-050607-089.bak",
      "hero.svg.x.20260304-050607-089.bak", "hero.sv.20260304-050607-089.bak",    "hero.svg.20260304_050607-089.bak",
  };
  for (const char* name : names) std::ofstream(fs::path(folder) / name) << "x";
  fs::create_directory(fs::path(folder) / "hero.svg.20260304-050607-090.bak");  // a folder
  const auto listed = ListBackups(folder, "hero.svg");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(fs::path(listed[0].Path).filename(), names[0]);
  EXPECT_EQ(fs::path(listed[1].Path).filename(), names[1]);
  EXPECT_TRUE(ListBackups(folder + "/missing", "hero.svg").empty());
}

TEST(Backups, EachNameKeepsItsOldestAndItsNewestNineteen) {
  const std::string folder = BackupFolder();
  MemoryDevice device(Counting(100));
  MemoryDevice other(Counting(10));
  const auto start = LocalTime(2026, 1, 1, 12, 0, 0, 0);
  std::vector<std::string> made;
  for (int k = 0; k < 25; ++k) {
    const BackupResult r = MakeBackup(device, "/saves/hero.svg", folder, start + k * 1s);
    ASSERT_TRUE(r.Made) << r.Reason;
    made.push_back(r.Path);
    // Another savefile's group is never thinned by this one's.
    if (k < 3) {
      ASSERT_TRUE(MakeBackup(other, "/saves/villain.svg", folder, start + k * 1s).Made);
    }
  }
  std::vector<std::string> expected = {made[0]};
  expected.insert(expected.end(), made.end() - kNewestBackupsKept, made.end());
  std::vector<std::string> kept;
  for (const BackupEntry& e : ListBackups(folder, "hero.svg")) kept.push_back(e.Path);
  EXPECT_EQ(kept, expected);
  for (const std::string& path : made)
    EXPECT_EQ(fs::exists(path), std::find(expected.begin(), expected.end(), path) != expected.end());
  EXPECT_EQ(ListBackups(folder, "villain.svg").size(), 3u);
}

TEST(Backups, HolesStayHoles) {
  TempFile file(std::vector<std::uint8_t>{0x00, 0x09, 0x09, 0x41}, "sparse.svg");
  constexpr std::int64_t kSize = std::int64_t{16} << 20;
  {
    const int fd = ::open(file.Path().c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kSize), 0);
    ASSERT_EQ(::pwrite(fd, "middle", 6, kSize / 2), 6);
    ::close(fd);
  }
  struct stat source {};
  ASSERT_EQ(::stat(file.Path().c_str(), &source), 0);
  if (source.st_blocks * 512 > kSize / 2) GTEST_SKIP() << "this file system does not keep holes";

  auto device = OpenExclusiveReadWrite(file.Path());
  ASSERT_NE(device, nullptr);
  const BackupResult r = MakeBackup(*device, file.Path(), BackupFolder());
  ASSERT_TRUE(r.Made) << r.Reason;
  struct stat copy {};
  ASSERT_EQ(::stat(r.Path.c_str(), &copy), 0);
  EXPECT_EQ(copy.st_size, kSize);
  EXPECT_LE(copy.st_blocks * 512, std::int64_t{1} << 20);
  EXPECT_EQ(ReadFile(r.Path), ReadFile(file.Path()));
}

// A device that remembers the largest read it was asked for.
class RecordingDevice : public MemoryDevice {
 public:
  using MemoryDevice::MemoryDevice;
  std::int64_t Read(void* buffer, std::int64_t n) override {
    Largest = std::max(Largest, n);
    return MemoryDevice::Read(buffer, n);
  }
  std::int64_t Largest = 0;
};

TEST(Backups, ReadsTheSavefileInBoundedPieces) {
  const auto bytes = Counting(static_cast<std::size_t>(3 * kBackupChunkSize + 17));
  RecordingDevice device(bytes);
  const BackupResult r = MakeBackup(device, "big.svg", BackupFolder());
  ASSERT_TRUE(r.Made) << r.Reason;
  EXPECT_EQ(device.Largest, kBackupChunkSize);
  EXPECT_EQ(ReadFile(r.Path), bytes);
}

TEST(Backups, AFolderThatCannotBeMadeGivesTheSystemsReason) {
  const std::string blocked = test::FreshHomeFolders::Current() + "/blocked";
  std::ofstream(blocked) << "a file, not a folder";
  MemoryDevice device(Counting(10));
  const BackupResult r = MakeBackup(device, "hero.svg", blocked + "/tovarin32/backups");
  EXPECT_FALSE(r.Made);
  EXPECT_EQ(r.Reason, "Not a directory");
  EXPECT_EQ(r.Path, "");
}

}  // namespace
}  // namespace tovarin
