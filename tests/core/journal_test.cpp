// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The save journal: its file holds every write whole or is no journal at all, it lives where the
// player's data does, readable by the player alone, and recovery acts on it only when it names
// the file at hand and the file holds nothing but the save's bytes.
#include "savefile/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "savefile/data_folder.h"
#include "savefile/sha256.h"
#include "savefile/wide_text.h"
#include "tests/testing/home_folders.h"
#include "tests/testing/memory_file_system.h"
#include "tests/testing/platform.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;
using test::MemoryFileSystem;

constexpr char kSavefile[] = "/saves/hero.svg";

std::vector<std::uint8_t> Counting(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(k * 7 + 3);
  return bytes;
}

// Two writes that overlap, as a block and a table may: the second puts its own byte at 12.
std::vector<SaveWrite> TwoWrites(const std::vector<std::uint8_t>& file) {
  auto slice = [&](std::int64_t at, std::size_t n) {
    return std::vector<std::uint8_t>(file.begin() + at, file.begin() + at + static_cast<std::int64_t>(n));
  };
  return {{10, slice(10, 4), {0xA0, 0xA1, 0xA2, 0xA3}}, {12, slice(12, 3), {0xB0, 0xB1, 0xB2}}};
}

TEST(Journal, WholeOrNoJournalAtAll) {
  Journal journal{"/saves/hero.svg", {7, 42, 1000, 1}, TwoWrites(Counting(100))};
  const std::vector<std::uint8_t> bytes = EncodeJournal(journal);
  const std::optional<Journal> back = DecodeJournal(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->CanonicalPath, journal.CanonicalPath);
  EXPECT_EQ(back->File.Device, 7u);
  EXPECT_EQ(back->File.Inode, 42u);
  EXPECT_EQ(back->File.Size, 1000);
  ASSERT_EQ(back->Writes.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(back->Writes[k].Offset, journal.Writes[k].Offset);
    EXPECT_EQ(back->Writes[k].Before, journal.Writes[k].Before);
    EXPECT_EQ(back->Writes[k].After, journal.Writes[k].After);
  }
  // The checksum is SHA-256 over everything before it.
  const Sha256Digest digest = Sha256Of(bytes.data(), bytes.size() - 32);
  EXPECT_TRUE(std::equal(digest.begin(), digest.end(), bytes.end() - 32));

  // Cut anywhere, or with any byte changed, it is no journal.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(DecodeJournal(std::span(bytes).first(length))) << "cut to " << length;
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::vector<std::uint8_t> changed = bytes;
    changed[at] ^= 0x20;
    EXPECT_FALSE(DecodeJournal(changed)) << "byte " << at;
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(DecodeJournal(longer));
}

TEST(Journal, KeptInTheDataFolderForThePlayerAlone) {
  EXPECT_EQ(NativePath(JournalFolder()), NativePath(DataFolder()) / "journals");
  const std::string canonical = "/home/p/saves/hero.svg";
  EXPECT_EQ(NativePath(JournalPath("/j", canonical)),
            NativePath("/j/" + HexOf(Sha256Of(canonical.data(), canonical.size())).substr(0, 16) + ".journal"));
  EXPECT_NE(JournalPath("/j", canonical), JournalPath("/j", "/home/p/other/hero.svg"));

  // Made with its folder on the real disk: 0700 and 0600 (on Windows the rights of the account's
  // own folder it is in); never over a journal that is there.
  FileSystem& files = SystemFileSystem();
  const std::string path = JournalPath(JournalFolder(), canonical);
  const Journal journal{canonical, {1, 2, 3, 1}, {}};
  ASSERT_FALSE(WriteJournal(files, path, journal));
  if (!test::kOnWindows) {
    EXPECT_EQ(fs::status(JournalFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_EQ(WriteJournal(files, path, journal), std::errc::file_exists);
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(files, path, 1 << 20, bytes));
  EXPECT_EQ(bytes, EncodeJournal(journal));
  EXPECT_FALSE(RemoveJournal(files, path));
  EXPECT_FALSE(fs::exists(path));
}

// What recovery does with each kind of journal it may find, on a file system in memory.
TEST(Journal, RecoveryActsOnlyOnAJournalOfThisFileAndItsBytes) {
  const std::vector<std::uint8_t> before = Counting(100);
  const std::vector<SaveWrite> writes = TwoWrites(before);
  std::vector<std::uint8_t> after = before;
  for (const SaveWrite& w : writes) std::copy(w.After.begin(), w.After.end(), after.begin() + w.Offset);
  std::vector<std::uint8_t> firstOnly = before;  // cut after the first write
  for (std::size_t k = 0; k < writes[0].After.size(); ++k) {
    firstOnly[static_cast<std::size_t>(writes[0].Offset) + k] = writes[0].After[k];
  }
  std::vector<std::uint8_t> byAnother = firstOnly;  // then another program wrote into a range
  byAnother[11] = 0x77;

  struct Case {
    const char* what;
    std::vector<std::uint8_t> file;
    bool torn, earlierFile, otherPath, otherSize;
    Recovery outcome;
    std::vector<std::uint8_t> fileAfter;
    bool journalKept;
  };
  const Case cases[] = {
      {"cut before the first write", before, false, false, false, false, Recovery::PutBack, before, false},
      {"cut after the first write", firstOnly, false, false, false, false, Recovery::PutBack, before, false},
      {"cut after the last write", after, false, false, false, false, Recovery::PutBack, before, false},
      {"the journal was cut short", firstOnly, true, false, false, false, Recovery::TornJournal, firstOnly, false},
      {"another file was at the path", firstOnly, false, true, false, false, Recovery::EarlierFile, firstOnly, false},
      {"the journal names another path", firstOnly, false, false, true, false, Recovery::EarlierFile, firstOnly, false},
      {"another program wrote a byte since", byAnother, false, false, false, false, Recovery::OtherWrites, byAnother,
       true},
      {"another program changed the size since", firstOnly, false, false, false, true, Recovery::OtherWrites, firstOnly,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.PutFile(kSavefile, c.file);
    auto held = files.OpenExclusiveReadWrite(kSavefile);
    EXPECT_TRUE(held);
    if (!held) continue;
    Journal journal{c.otherPath ? "/saves/other.svg" : kSavefile, *held->Identity(), writes};
    if (c.earlierFile) ++journal.File.Inode;
    if (c.otherSize) journal.File.Size += 1;
    std::vector<std::uint8_t> bytes = EncodeJournal(journal);
    if (c.torn) bytes.resize(bytes.size() - 5);
    const std::string path = JournalPath("/data/journals", kSavefile);
    files.PutFile(path, bytes);

    EXPECT_TRUE(HasUnfinishedSave(files, *held, kSavefile, "/data/journals") ==
                (c.outcome == Recovery::PutBack || c.outcome == Recovery::OtherWrites));
    EXPECT_EQ(files.Bytes(path), bytes) << "looking changes nothing";

    const RecoveryResult result = RecoverUnfinishedSave(files, *held, kSavefile, "/data/journals");
    EXPECT_EQ(result.Outcome, c.outcome);
    EXPECT_EQ(files.Bytes(kSavefile), c.fileAfter);
    EXPECT_EQ(files.Bytes(path).has_value(), c.journalKept);
  }

  // No journal: nothing to do.
  MemoryFileSystem files;
  files.PutFile(kSavefile, before);
  auto held = files.OpenExclusiveReadWrite(kSavefile);
  EXPECT_EQ(RecoverUnfinishedSave(files, *held, kSavefile, "/data/journals").Outcome, Recovery::NoJournal);
  EXPECT_FALSE(HasUnfinishedSave(files, *held, kSavefile, "/data/journals"));
}

}  // namespace
}  // namespace tovarin
