// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The list of a savefile's backups as the backups dialog shows it: each counted against the file
// as it is now, read through the handle the editor holds; a savefile over 16 MiB counted only for
// the backup chosen; and the texts of a row.
#include <gtest/gtest.h>

#include "savefile/backup_review.h"
#include "savefile/backups.h"
#include "savefile/le.h"
#include "tests/testing/memory_file_system.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

using test::MemoryFileSystem;

constexpr char kPath[] = "/saves/hero.svg";
constexpr std::int64_t kLevel = 14816;

// Backups of `older` states of the file, oldest first; then the file holds `now`.
std::unique_ptr<FileDevice> WithBackups(MemoryFileSystem& memory, const std::vector<std::vector<std::uint8_t>>& older,
                                        const std::vector<std::uint8_t>& now) {
  for (const std::vector<std::uint8_t>& bytes : older) {
    MemoryDevice copy(bytes);
    EXPECT_TRUE(MakeBackup(copy, kPath, BackupFolder(), std::chrono::system_clock::now(), memory).Made);
  }
  memory.PutFile(kPath, now);
  return memory.OpenExclusiveReadWrite(kPath);
}

std::vector<std::uint8_t> WithLevel(std::vector<std::uint8_t> bytes, std::int32_t level) {
  PutI32(bytes.data() + kLevel, level);
  return bytes;
}

TEST(BackupReview, EachBackupIsCountedAgainstTheHeldFileNewestFirst) {
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  MemoryFileSystem memory;
  std::vector<std::uint8_t> twoValues = WithLevel(original, 7);
  PutI32(twoValues.data() + 40000, 0x01020304);  // a byte run no value holds
  const std::unique_ptr<FileDevice> held = WithBackups(
      memory, {original, WithLevel(original, 7), twoValues, WithLevel(original, 9)}, WithLevel(original, 9));
  const std::vector<BackupReview> reviews = ReviewBackups(*held, kPath, BackupFolder(), memory);
  ASSERT_EQ(reviews.size(), 4u);
  std::vector<std::string> texts;
  for (const BackupReview& review : reviews) texts.push_back(DifferingText(review));
  EXPECT_EQ(texts,
            (std::vector<std::string>{"the same as now", "2 values differ", "1 value differs", "1 value differs"}));
  EXPECT_EQ(reviews[3].Entry.Sequence, 1);
  const BackupComparison first = CompareWithBackup(*held, kPath, reviews[3].Entry.Path, memory);
  ASSERT_TRUE(first.Compared);
  ASSERT_EQ(first.Rows.size(), 1u);
  EXPECT_EQ(first.Rows[0].Name, "Stats.Level");
  EXPECT_EQ(first.Rows[0].B, "9");
}

TEST(BackupReview, ASavefileOver16MiBIsCountedOnlyForTheBackupChosen) {
  std::vector<std::uint8_t> big = test::TypicalSavefile().Build();
  big.resize(static_cast<std::size_t>(kLargestCountedSavefile) + 1, 0);
  MemoryFileSystem memory;
  const std::unique_ptr<FileDevice> held = WithBackups(memory, {big}, WithLevel(big, 9));
  const std::vector<BackupReview> reviews = ReviewBackups(*held, kPath, BackupFolder(), memory);
  ASSERT_EQ(reviews.size(), 1u);
  EXPECT_FALSE(reviews[0].Counted);
  EXPECT_EQ(DifferingText(reviews[0]), "");
  EXPECT_EQ(CompareWithBackup(*held, kPath, reviews[0].Entry.Path, memory).Rows.size(), 1u);
}

TEST(BackupReview, TheTextsOfARow) {
  struct Case {
    std::optional<int> differing;
    bool counted;
    const char* text;
  };
  for (const Case& c :
       {Case{0, true, "the same as now"}, Case{1, true, "1 value differs"}, Case{3, true, "3 values differ"},
        Case{std::nullopt, true, "cannot be compared"}, Case{std::nullopt, false, ""}}) {
    BackupReview review;
    review.Differing = c.differing;
    review.Counted = c.counted;
    EXPECT_EQ(DifferingText(review), c.text);
  }
  EXPECT_EQ(SizeText(200000), "200000 bytes");
  EXPECT_EQ(BackupLocalTime("not a time"), "not a time");
  // Local time as "yyyy-MM-dd HH:mm:ss", whatever the machine's zone (which moves the seconds never).
  const std::string local = BackupLocalTime("2026-12-12T14:42:05.317Z");
  ASSERT_EQ(local.size(), 19u) << local;
  EXPECT_EQ(local[4], '-');
  EXPECT_EQ(local[10], ' ');
  EXPECT_EQ(local.substr(16), ":05");
}

}  // namespace
}  // namespace tovarin
