// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Backups of the savefile: their folders, names and order, contents, holes, thinning, copies cut
// short, and the backups of the earlier flat layout.
#include "savefile/backups.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/wide_text.h"
#include "tests/testing/environment.h"
#include "tests/testing/faulty_file_system.h"
#include "tests/testing/home_folders.h"
#include "tests/testing/memory_file_system.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;
using test::FaultyFileSystem;
using test::MemoryFileSystem;
using test::ScopedVariable;
using test::TempFile;
using test::TypicalSavefile;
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

// `name` in `folder`, joined as the system joins paths.
std::string In(const std::string& folder, const std::string& name) {
  return PathText(NativePath(folder) / NativePath(name));
}

// A UTC time as a clock reading.
std::chrono::system_clock::time_point Utc(int year, int month, int day, int hour, int minute, int second, int millis) {
  using namespace std::chrono;
  const sys_days date = year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                       std::chrono::day(static_cast<unsigned>(day)));
  return system_clock::time_point(date.time_since_epoch()) + hours(hour) + minutes(minute) + seconds(second) +
         milliseconds(millis);
}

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

// A clock reading as the listing gives it: "2025-03-02T07:00:00.000Z".
std::string UtcText(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const sys_days days = floor<std::chrono::days>(when);
  const year_month_day date(days);
  const hh_mm_ss time(floor<milliseconds>(when - days));
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
  return text;
}

std::vector<std::string> PathsOf(const std::vector<BackupEntry>& entries) {
  std::vector<std::string> paths;
  for (const BackupEntry& e : entries) paths.push_back(e.Path);
  return paths;
}

TEST(Backups, FolderFollowsXdgDataHomeOrTheSystemsDataHome) {
  struct Case {
    std::optional<std::string> dataHome;
    std::string expected;
  };
#ifdef _WIN32
  // Without an absolute XDG_DATA_HOME, the account's local application data folder.
  const std::string local = test::Variable("LOCALAPPDATA").value_or("");
  ASSERT_FALSE(local.empty());
  const std::string system = In(local, "tovarin32\\backups");
  const Case cases[] = {
      {"C:\\data\\x", "C:\\data\\x\\tovarin32\\backups"},
      {"C:/data/x", "C:/data/x\\tovarin32\\backups"},
      {"relative\\x", system},
      {"\\data\\x", system},  // no drive: not absolute on Windows
      {std::nullopt, system},
  };
  for (const Case& c : cases) {
    ScopedVariable data("XDG_DATA_HOME", c.dataHome);
    EXPECT_EQ(NativePath(BackupFolder()), NativePath(c.expected)) << c.dataHome.value_or("(unset)");
  }
#else
  const Case cases[] = {
      {"/data/x", "/data/x/tovarin32/backups"},
      {"relative/x", "/home/p/.local/share/tovarin32/backups"},
      {"", "/home/p/.local/share/tovarin32/backups"},
      {std::nullopt, "/home/p/.local/share/tovarin32/backups"},
  };
  for (const Case& c : cases) {
    ScopedVariable data("XDG_DATA_HOME", c.dataHome);
    ScopedVariable home("HOME", "/home/p");
    EXPECT_EQ(BackupFolder(), c.expected) << c.dataHome.value_or("(unset)");
  }
#endif
  // The tests themselves never reach the player's own folders.
  EXPECT_EQ(NativePath(BackupFolder()),
            NativePath(test::FreshHomeFolders::Current()) / ".local" / "share" / "tovarin32" / "backups");
}

// MakeBackup on a real file: checks the per-savefile folder under the root, the numbered backup
// names, the source file beside them and the order the listing gives.
TEST(Backups, AWholeCopyInTheSavefilesOwnFolderNumberedInTurn) {
  // 5000 bytes, so the listing's Size below can be checked against a known count.
  const auto bytes = Counting(5000);
  TempFile file(bytes, "hero.svg");
  auto device = OpenExclusiveReadWrite(file.Path());
  ASSERT_NE(device, nullptr);
  const std::string root = BackupFolder();
  // The root does not exist yet, so the first backup must create it, and that is what the
  // permission checks below look at.
  ASSERT_FALSE(fs::exists(root));
  // The folder is derived from the canonical path, so the link used further down must lead to this
  // same folder.
  const std::string canonical = fs::canonical(file.Path()).string();
  const std::string folder = BackupFolderOf(root, canonical);
  EXPECT_EQ(fs::path(folder).parent_path().string(), root);
  // A folder name is the file name, a dash and eight more characters: 9 + 8 = 17 for hero.svg.
  EXPECT_EQ(fs::path(folder).filename().string().substr(0, 9), "hero.svg-");
  EXPECT_EQ(fs::path(folder).filename().string().size(), 9u + 8u);

  const auto when = Utc(2026, 12, 12, 14, 42, 5, 317);
  // A backup name is a six-digit sequence, a dash, the UTC time to the millisecond and .bak:
  // 2026-12-12 14:42:05.317 gives 20261212T144205317Z.
  const BackupResult first = MakeBackup(*device, file.Path(), root, when);
  ASSERT_TRUE(first.Made) << first.Reason;
  EXPECT_EQ(first.Path, In(folder, "000001-20261212T144205317Z.bak"));
  EXPECT_EQ(ReadFile(first.Path), bytes);
  // Beside the backups, a file named source holds the canonical path, byte for byte, with no
  // newline after it.
  EXPECT_EQ(ReadFile(In(folder, "source")), std::vector<std::uint8_t>(canonical.begin(), canonical.end()));
#ifndef _WIN32
  // Only the owner may read, write or enter the root and the savefile's folder.
  EXPECT_EQ(fs::status(root).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
  // The same moment again: the sequence tells them apart; nothing is overwritten.
  const BackupResult second = MakeBackup(*device, file.Path(), root, when);
  EXPECT_EQ(second.Path, In(folder, "000002-20261212T144205317Z.bak"));
  EXPECT_EQ(ReadFile(second.Path), bytes);

  // A link to the savefile is the same savefile. Windows lets only some accounts make links:
  // there the savefile's own path stands in when none can be made.
  std::string link = In(test::FreshHomeFolders::Current(), "link.svg");
  std::error_code linkError;
  // The error_code form does not throw, so a link that cannot be made only switches the test to
  // the plain path.
  fs::create_symlink(NativePath(file.Path()), NativePath(link), linkError);
  if (linkError) link = file.Path();
  // One second later, so the name carries 144206317 and the sequence goes on to 3.
  const BackupResult third = MakeBackup(*device, link, root, when + 1s);
  EXPECT_EQ(third.Path, In(folder, "000003-20261212T144206317Z.bak"));

  // Listing by the link still finds the three backups made under the real path.
  const std::vector<BackupEntry> listed = ListBackups(root, link);
  ASSERT_EQ(listed.size(), 3u);
  // Newest first by sequence, so the first backup is last.
  EXPECT_EQ(PathsOf(listed), (std::vector<std::string>{third.Path, second.Path, first.Path}));
  EXPECT_EQ(listed[2].Sequence, 1);
  EXPECT_EQ(listed[0].Sequence, 3);
  // Time is the time from the name, rewritten with dashes, colons and a dot.
  EXPECT_EQ(listed[2].Time, "2026-12-12T14:42:05.317Z");
  EXPECT_EQ(listed[2].Size, 5000);
  EXPECT_FALSE(listed[2].Legacy);
  // A savefile that is not there any more still has its backups.
  device.reset();
  fs::remove(file.Path());
  // The canonical path still finds the folder with no file behind it; a different path leads to
  // another folder and lists nothing.
  EXPECT_EQ(ListBackups(root, canonical).size(), 3u);
  EXPECT_TRUE(ListBackups(root, canonical + ".other").empty());
}

// Backup folder names are built from any path, for which the tests check length, replacement and
// the hex tail.
TEST(Backups, FolderNamesArePlainTextOfBoundedLength) {
  struct Case {
    std::string path;
    std::string name;  // the folder name before "-<8 digits>"
  };
  // In the second case each byte outside printable ASCII becomes one underscore: two for the
  // two-byte sequence, one for the control byte. A 304-character name is cut to 200, and 150 b's
  // with 60 high bytes give 150 b's and 50 underscores, a cut of the replaced text.
  const Case cases[] = {
      {"/saves/hero.svg", "hero.svg"},
      {"/saves/h\xc3\xa9ros \x01!.svg", "h__ros _!.svg"},
      {"/saves/" + std::string(300, 'a') + ".svg", std::string(200, 'a')},
#ifndef _WIN32
      // A name that is not UTF-8: a POSIX file name is bytes (a Windows one is always UTF-16).
      {"/saves/" + std::string(150, 'b') + std::string(60, '\xff'), std::string(150, 'b') + std::string(50, '_')},
#endif
  };
  for (const Case& c : cases) {
    const std::string folder = fs::path(BackupFolderOf("/root", c.path)).filename().string();
    // Each folder name is the cleaned name plus 9 characters: the dash and eight digits.
    EXPECT_EQ(folder.size(), c.name.size() + 9) << c.path;
    EXPECT_EQ(folder.substr(0, c.name.size() + 1), c.name + "-") << c.path;
    // Searching from just past the dash, only lowercase hex digits may follow.
    EXPECT_EQ(folder.find_first_not_of("0123456789abcdef", c.name.size() + 1), std::string::npos) << folder;
  }
  // The same name in two folders: two folders.
  EXPECT_NE(BackupFolderOf("/root", "/a/x.svg"), BackupFolderOf("/root", "/b/x.svg"));
}

// ListBackups lists only backups with correctly formed names, newest first by sequence.
TEST(Backups, OnlyWholeBackupsNamedInTurnAreListed) {
  const std::string root = BackupFolder();
  const std::string savefile = "/saves/hero.svg";
  // The folder comes from the canonical path the system gives, which is the folder ListBackups
  // looks in for the same savefile.
  const std::string folder = BackupFolderOf(root, SystemFileSystem().CanonicalPath(savefile));
  fs::create_directories(NativePath(folder));
  // The unlisted names fail by a suffix after .bak, a five-digit sequence, month 13, a missing Z,
  // a dash in place of T, a trailing tilde or a letter in the sequence; source is the path file. A
  // seven-digit sequence is listed.
  const char* names[] = {
      "000002-20260304T050607089Z.bak",   // listed
      "000010-20260304T050607089Z.bak",   // listed
      "1000000-20260304T050607089Z.bak",  // listed
      "000011-20260304T050607089Z.bak.partial", "00003-20260304T050607089Z.bak",
      "000004-20261304T050607089Z.bak",         "000005-20260304T050607089.bak",
      "000006-20260304-050607089Z.bak",         "000007-20260304T050607089Z.bak~",
      "x00008-20260304T050607089Z.bak",         "source",
  };
  for (const char* name : names) std::ofstream(fs::path(folder) / name) << "x";
  // A folder with a correct backup name is not listed.
  fs::create_directory(fs::path(folder) / "000009-20260304T050607089Z.bak");  // a folder
  // Sequences are compared as numbers: 1000000, then 000010, then 000002.
  EXPECT_EQ(PathsOf(ListBackups(root, savefile)),
            (std::vector<std::string>{In(folder, names[2]), In(folder, names[1]), In(folder, names[0])}));
  // A root that does not exist gives an empty listing, not an error.
  EXPECT_TRUE(ListBackups(In(root, "missing"), savefile).empty());
}

// Two savefiles of the same name in two folders; one saved 25 times. Each keeps its own first
// backup, and neither lists the other's.
TEST(Backups, SameNamedSavefilesKeepTheirOwnOriginals) {
  MemoryFileSystem files;
  const std::string root = "/data/backups";
  MemoryDevice a(Counting(100));
  MemoryDevice b(Counting(200));
  const auto start = Utc(2026, 1, 1, 12, 0, 0, 0);
  // a is backed up once and never again, so its only backup must survive b's thinning.
  ASSERT_TRUE(MakeBackup(a, "/one/x.svg", root, start, files).Made);
  std::vector<std::string> made;
  for (int k = 0; k < 25; ++k) {
    // Save k sets byte k of b to k, so no two backups of b hold the same bytes; the first save
    // turns byte 0 from 5 to 0.
    b.Seek(k);
    const std::uint8_t mark = static_cast<std::uint8_t>(k);
    b.Write(&mark, 1);
    const BackupResult r = MakeBackup(b, "/two/x.svg", root, start + k * 1s, files);
    ASSERT_TRUE(r.Made) << r.Reason;
    made.push_back(r.Path);
  }
  const std::vector<BackupEntry> listedA = ListBackups(root, "/one/x.svg", files);
  ASSERT_EQ(listedA.size(), 1u);
  EXPECT_EQ(files.Bytes(listedA[0].Path), Counting(100));
  // What survives thinning is the newest kNewestBackupsKept backups, newest first, and then the
  // very first one.
  std::vector<std::string> expected(made.rbegin(), made.rbegin() + kNewestBackupsKept);
  expected.push_back(made[0]);
  const std::vector<BackupEntry> listedB = ListBackups(root, "/two/x.svg", files);
  EXPECT_EQ(PathsOf(listedB), expected);
  std::vector<std::uint8_t> original = Counting(200);
  original[0] = 0;
  EXPECT_EQ(files.Bytes(listedB.back().Path), original) << "b's original";
  EXPECT_EQ(listedB.back().Sequence, 1);
}

// The clock only names backups. Going back an hour (the end of summer time) and standing still,
// the original stays, and every backup a save names is there after it.
TEST(Backups, TheClockGoingBackOrStandingStillLosesNothing) {
  MemoryFileSystem files;
  const std::string path = "/saves/hero.svg";
  files.PutFile(path, TypicalSavefile().Build());
  // Eight readings a minute apart from 00:30 UTC, then the same eight an hour earlier, then
  // fourteen readings that all stay at 23:30 of the day before: 30 in all.
  const auto start = Utc(2026, 10, 25, 0, 30, 0, 0);
  std::vector<std::chrono::system_clock::time_point> clock;
  for (int k = 0; k < 8; ++k) clock.push_back(start + k * 1min);
  for (int k = 0; k < 8; ++k) clock.push_back(start + k * 1min - 1h);  // an hour back
  for (int k = 0; k < 14; ++k) clock.push_back(start - 1h);            // standing still
  std::size_t tick = 0;

  SavefileState state;
  NullWindowSteps window;
  MessageRecorder messages;
  Lifecycle lifecycle(state, window, messages, nullptr, files);
  // The clock reads the entry at tick, which the save loop moves on; at() throws if a save asks
  // for a reading past the 30.
  lifecycle.SetClock([&] { return clock.at(tick); });
  lifecycle.FormCreate({path});
  ASSERT_TRUE(state.IsOpen());
  // The bytes as opened, which the oldest backup must still hold after all 30 saves.
  const std::vector<std::uint8_t> original = *files.Bytes(path);
  std::vector<std::string> named;
  for (tick = 0; tick < clock.size(); ++tick) {
    // Each save writes a different level, so no save leaves the file as it was.
    state.Stats.Level = static_cast<std::int32_t>(tick) + 2;
    lifecycle.SaveFile();
    ASSERT_EQ(lifecycle.LastSave().Result, SaveResult::Saved) << tick;
    ASSERT_FALSE(lifecycle.LastBackup().empty()) << tick;
    // The backup a save names must exist right after it, even though the same save may have
    // thinned the folder.
    EXPECT_TRUE(files.Bytes(lifecycle.LastBackup())) << "named, then removed: " << lifecycle.LastBackup();
    named.push_back(lifecycle.LastBackup());
    lifecycle.Reload();  // the next save backs the file up again
  }
  EXPECT_TRUE(messages.Messages.empty());
  const std::vector<BackupEntry> listed = ListBackups(BackupFolder(), path, files);
  // 30 saves leave the first backup and the newest kNewestBackupsKept.
  ASSERT_EQ(listed.size(), 1u + kNewestBackupsKept);
  EXPECT_EQ(listed.back().Path, named.front());
  EXPECT_EQ(files.Bytes(listed.back().Path), original);
  std::vector<std::string> expected(named.rbegin(), named.rbegin() + kNewestBackupsKept);
  expected.push_back(named.front());
  EXPECT_EQ(PathsOf(listed), expected);
}

// A backup copy stopped at any of its writes, syncs and renames, by a crash or a power cut: no
// copy cut short is ever listed, the first backup stays the oldest, and the next backup removes
// what was left.
TEST(Backups, ACopyCutShortIsNeverABackup) {
  const std::string root = "/data/backups";
  const std::string path = "/saves/hero.svg";
  const std::vector<std::uint8_t> original = Counting(3000), later = Counting(4000);
  // How many file system operations a second backup takes, counted once on a run with no faults;
  // each one becomes a point at which a copy is cut short.
  int operations = 0;
  {
    MemoryFileSystem memory;
    FaultyFileSystem files(memory);
    MemoryDevice first(original), second(later);
    ASSERT_TRUE(MakeBackup(first, path, root, Utc(2026, 1, 1, 0, 0, 0, 0), files).Made);
    const int start = files.Count();
    ASSERT_TRUE(MakeBackup(second, path, root, Utc(2026, 1, 1, 0, 0, 1, 0), files).Made);
    // Only the operations after the first backup are counted.
    operations = files.Count() - start;
  }
  // Too few operations would mean the loop cannot reach the copy, its sync and its rename.
  ASSERT_GT(operations, 3);
  for (int k = 1; k <= operations; ++k) {
    for (const bool powerCut : {false, true}) {
      const std::string what =
          (powerCut ? "power cut before operation " : "killed before operation ") + std::to_string(k);
      // A failed step ends this case only; the other cases run all the same.
      [&] {
        MemoryFileSystem memory;
        FaultyFileSystem files(memory);
        // third holds 10 bytes, unlike both the 3000-byte original and the 4000-byte later copy,
        // so each listed file can be told apart by its bytes.
        MemoryDevice first(original), second(later), third(Counting(10));
        ASSERT_TRUE(MakeBackup(first, path, root, Utc(2026, 1, 1, 0, 0, 0, 0), files).Made);
        // Arms the crash for the k-th operation after this point, the one the message names.
        files.CrashAt(files.Count() + k);
        const BackupResult cut = MakeBackup(second, path, root, Utc(2026, 1, 1, 0, 0, 1, 0), files);
        if (powerCut) memory.PowerCut();
        // With the faults cleared, the listing and the next backup run on the files as the cut
        // left them.
        files.ClearFaults();
        // Whatever the cut: something is listed, the oldest is sequence 1 with the original bytes,
        // nothing listed is a .partial file, and every listed file holds one of the three whole
        // contents.
        const auto check = [&](const std::vector<BackupEntry>& listed) {
          ASSERT_FALSE(listed.empty()) << what;
          EXPECT_EQ(listed.back().Sequence, 1) << what;
          EXPECT_EQ(memory.Bytes(listed.back().Path), original) << what;
          for (const BackupEntry& e : listed) {
            EXPECT_EQ(e.Path.find(".partial"), std::string::npos) << what;
            const auto bytes = memory.Bytes(e.Path);
            EXPECT_TRUE(bytes == original || bytes == later || bytes == Counting(10)) << what << ": " << e.Path;
          }
        };
        const std::vector<BackupEntry> listed = ListBackups(root, path, memory);
        check(listed);
        // A backup that reported success must be the newest, but only when no power cut followed
        // it.
        if (cut.Made && !powerCut) {
          EXPECT_EQ(listed.front().Path, cut.Path) << what;
        }
        // The next backup runs on the memory files directly, with no faults, and must succeed from
        // any state the cut left.
        const BackupResult next = MakeBackup(third, path, root, Utc(2026, 1, 1, 0, 0, 2, 0), memory);
        ASSERT_TRUE(next.Made) << what << ": " << next.Reason;
        check(ListBackups(root, path, memory));
        // Once the next backup is made, no .partial file is left anywhere in the savefile's
        // folder.
        for (const std::string& name : memory.Names(BackupFolderOf(root, path))) {
          EXPECT_EQ(name.find(".partial"), std::string::npos) << what << ": " << name << " left";
        }
      }();
    }
  }
}

// Backups of the earlier flat layout, named by the file name alone, are listed after the file's
// own, newest first, and a save never moves, thins or removes them.
TEST(Backups, EarlierFlatBackupsAreListedLastAndKept) {
  const std::string root = BackupFolder();
  fs::create_directories(root);
  // Flat names are the file name, a dot, the local date and time with milliseconds, an optional -1
  // and .bak.
  const std::vector<std::string> legacy = {
      In(root, "hero.svg.20250101-120000-001.bak"),
      In(root, "hero.svg.20250101-120000-001-1.bak"),
      In(root, "hero.svg.20250302-080000-000.bak"),
  };
  for (const std::string& p : legacy) std::ofstream(NativePath(p)) << "legacy";
  // A flat backup of another name must be neither listed nor touched.
  const std::string otherName = In(root, "villain.svg.20250101-120000-001.bak");
  std::ofstream(NativePath(otherName)) << "another name";
  TempFile file(Counting(50), "hero.svg");
  auto device = OpenExclusiveReadWrite(file.Path());
  ASSERT_NE(device, nullptr);
  // 25 backups one second apart are enough to make thinning remove some of the file's own backups.
  for (int k = 0; k < 25; ++k) ASSERT_TRUE(MakeBackup(*device, file.Path(), root, Utc(2026, 1, 1, 0, 0, k, 0)).Made);

  const std::vector<BackupEntry> listed = ListBackups(root, file.Path());
  // The file's own thinned backups come first, then the three flat ones.
  ASSERT_EQ(listed.size(), 1u + kNewestBackupsKept + legacy.size());
  for (std::size_t k = 0; k < 1u + kNewestBackupsKept; ++k) EXPECT_FALSE(listed[k].Legacy);
  const std::vector<BackupEntry> old(listed.end() - 3, listed.end());
  // Flat backups are ordered newest first by the time in their name; of the two at 12:00:00.001,
  // the one ending -1 comes first.
  EXPECT_EQ(PathsOf(old), (std::vector<std::string>{legacy[2], legacy[1], legacy[0]}));
  for (const BackupEntry& e : old) {
    EXPECT_TRUE(e.Legacy);
    // A flat backup has no sequence number.
    EXPECT_FALSE(e.Sequence);
    // 6 bytes: the word written into each flat file.
    EXPECT_EQ(e.Size, 6);
    // The same 24-character form as the file's own backups, such as 2025-03-02T07:00:00.000Z.
    EXPECT_EQ(e.Time.size(), 24u) << e.Time;
    EXPECT_TRUE(e.Time.ends_with('Z')) << e.Time;
  }
  // The local time of the name, given in UTC.
  EXPECT_EQ(old[0].Time, UtcText(LocalTime(2025, 3, 2, 8, 0, 0, 0)));
  // After 25 backups and thinning, every flat backup is still there.
  for (const std::string& p : legacy) EXPECT_TRUE(fs::exists(NativePath(p))) << p;
  EXPECT_TRUE(fs::exists(NativePath(otherName)));
}

#ifndef _WIN32
// Windows backups copy every byte; elsewhere a sparse savefile's holes stay holes.
TEST(Backups, HolesStayHoles) {
  TempFile file(std::vector<std::uint8_t>{0x00, 0x09, 0x09, 0x41}, "sparse.svg");
  // 16 MiB: 16 shifted left by 20 bits.
  constexpr std::int64_t kSize = std::int64_t{16} << 20;
  {
    // ftruncate extends the file with a hole; pwrite then puts 6 bytes at 8 MiB, so the file is a
    // 4-byte head, a hole, 6 bytes and a hole.
    const int fd = ::open(file.Path().c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, kSize), 0);
    ASSERT_EQ(::pwrite(fd, "middle", 6, kSize / 2), 6);
    ::close(fd);
  }
  struct stat source {};
  ASSERT_EQ(::stat(file.Path().c_str(), &source), 0);
  // st_blocks counts 512-byte units; more than 8 MiB allocated means the holes were filled, so
  // there is nothing to test here.
  if (source.st_blocks * 512 > kSize / 2) GTEST_SKIP() << "this file system does not keep holes";

  auto device = OpenExclusiveReadWrite(file.Path());
  ASSERT_NE(device, nullptr);
  const BackupResult r = MakeBackup(*device, file.Path(), BackupFolder());
  ASSERT_TRUE(r.Made) << r.Reason;
  struct stat copy {};
  ASSERT_EQ(::stat(r.Path.c_str(), &copy), 0);
  EXPECT_EQ(copy.st_size, kSize);
  // The copy may allocate at most 1 MiB of its 16 MiB.
  EXPECT_LE(copy.st_blocks * 512, std::int64_t{1} << 20);
  // Holes read as zeros, so the contents must still match byte for byte.
  EXPECT_EQ(ReadFile(r.Path), ReadFile(file.Path()));
}

#endif

// A device that remembers the largest read it was asked for.
class RecordingDevice : public MemoryDevice {
 public:
  using MemoryDevice::MemoryDevice;
  // Notes the size asked for before reading, so the test sees the largest request even when less
  // was read.
  std::int64_t Read(void* buffer, std::int64_t n) override {
    Largest = std::max(Largest, n);
    return MemoryDevice::Read(buffer, n);
  }
  std::int64_t Largest = 0;
};

TEST(Backups, ReadsTheSavefileInBoundedPieces) {
  // Three chunks and 17 bytes, so the copy ends on a short read.
  const auto bytes = Counting(static_cast<std::size_t>(3 * kBackupChunkSize + 17));
  RecordingDevice device(bytes);
  const BackupResult r = MakeBackup(device, "/saves/big.svg", BackupFolder());
  ASSERT_TRUE(r.Made) << r.Reason;
  // The largest request equals the chunk size: none larger, and at least one full chunk asked for.
  EXPECT_EQ(device.Largest, kBackupChunkSize);
  EXPECT_EQ(ReadFile(r.Path), bytes);
}

TEST(Backups, AFolderThatCannotBeMadeGivesTheSystemsReason) {
  const std::string blocked = In(test::FreshHomeFolders::Current(), "blocked");
  // A file where a folder is needed, so creating the backup folder beneath it fails.
  std::ofstream(NativePath(blocked)) << "a file, not a folder";
  MemoryDevice device(Counting(10));
  // The root is blocked/tovarin32/backups, two levels below the file.
  const BackupResult r = MakeBackup(device, "/saves/hero.svg", In(In(blocked, "tovarin32"), "backups"));
  EXPECT_FALSE(r.Made);
#ifdef _WIN32
  EXPECT_FALSE(r.Reason.empty());
#else
  // On POSIX the reason is the system's message for a path part that is not a folder.
  EXPECT_EQ(r.Reason, "Not a directory");
#endif
  // A failed backup names no path.
  EXPECT_EQ(r.Path, "");
}

}  // namespace
}  // namespace tovarin
