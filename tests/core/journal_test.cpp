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

// A restore journal, and what the next open does with it for each state a restore cut short (or
// the recovery of one, cut short in turn) leaves the file in, and for another program's writes.
// A write cut short leaves each page as it was or as written; a file grows with zeros first.
TEST(Journal, ARestoreIsPutBackOnlyFromTheBytesItOrItsRecoveryWrote) {
  const auto pattern = [](std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(k * 13 + seed + k / 251);
    return bytes;
  };
  // The first `n` bytes of `front`, then `back`'s (zeros past its end), as long as `size`.
  const auto joined = [](const std::vector<std::uint8_t>& front, std::size_t n, const std::vector<std::uint8_t>& back,
                         std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    for (std::size_t k = 0; k < size; ++k) {
      if (k < n) {
        bytes[k] = front[k];
      } else if (k < back.size()) {
        bytes[k] = back[k];
      }
    }
    return bytes;
  };
  const auto changed = [](std::vector<std::uint8_t> bytes, std::size_t at) {
    bytes[at] ^= 0x5A;
    return bytes;
  };
  constexpr std::size_t kSmall = 10000, kLarge = 13000;  // neither is whole pages
  const std::vector<std::uint8_t> small = pattern(kSmall, 1), large = pattern(kLarge, 2);

  struct Case {
    const char* what;
    const std::vector<std::uint8_t>& before;  // the file before the restore
    const std::vector<std::uint8_t>& restored;
    std::vector<std::uint8_t> file;
    Recovery outcome;
  };
  const Case cases[] = {
      // A larger backup restored.
      {"cut before the restore wrote", small, large, small, Recovery::PutBack},
      {"cut after the file grew", small, large, joined(small, kSmall, {}, kLarge), Recovery::PutBack},
      {"cut after two pages", small, large, joined(large, 8192, small, kLarge), Recovery::PutBack},
      {"cut after every write", small, large, large, Recovery::PutBack},
      {"a written page changed since", small, large, changed(joined(large, 8192, small, kLarge), 5000),
       Recovery::OtherWrites},
      {"a page not yet written changed since", small, large, changed(joined(large, 8192, small, kLarge), 9000),
       Recovery::OtherWrites},
      {"the grown end changed since", small, large, changed(joined(large, 8192, small, kLarge), 12000),
       Recovery::OtherWrites},
      {"written anew at the restored size", small, large, pattern(kLarge, 3), Recovery::OtherWrites},
      // A smaller backup restored.
      {"cut before the file shrank", large, small, joined(small, kSmall, large, kLarge), Recovery::PutBack},
      {"cut after the file shrank", large, small, small, Recovery::PutBack},
      {"its recovery cut after the file grew back", large, small, joined(small, kSmall, {}, kLarge), Recovery::PutBack},
      {"its recovery cut after one page", large, small, joined(large, 4096, small, kLarge), Recovery::PutBack},
      {"a byte past the restored size changed since", large, small,
       changed(joined(small, kSmall, large, kLarge), 11000), Recovery::OtherWrites},
      {"written anew at the restored size", large, small, pattern(kSmall, 3), Recovery::OtherWrites},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.PutFile(kSavefile, c.file);
    files.PutFile("/data/backups/hero/before.svg", c.before);
    files.PutFile("/data/backups/hero/chosen.svg", c.restored);
    auto held = files.OpenExclusiveReadWrite(kSavefile);
    auto chosen = files.OpenReadOnly("/data/backups/hero/chosen.svg");
    ASSERT_TRUE(held && chosen);
    std::error_code error;
    std::optional<std::vector<std::uint64_t>> pages = PageFingerprints(*chosen, error);
    ASSERT_TRUE(pages) << error.message();
    EXPECT_EQ(pages->size(), (c.restored.size() + 4095) / 4096);
    FileIdentity identity = *held->Identity();
    identity.Size = static_cast<std::int64_t>(c.before.size());
    const RestoreJournal journal{kSavefile, identity, "/data/backups/hero/before.svg",
                                 static_cast<std::int64_t>(c.restored.size()), *pages};
    const std::vector<std::uint8_t> bytes = EncodeRestoreJournal(journal);
    const std::optional<RestoreJournal> back = DecodeRestoreJournal(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Copy, journal.Copy);
    EXPECT_EQ(back->RestoredSize, journal.RestoredSize);
    EXPECT_EQ(back->Pages, journal.Pages);
    EXPECT_FALSE(DecodeRestoreJournal(std::span(bytes).first(bytes.size() - 1)));
    const std::string path = JournalPath("/data/journals", kSavefile);
    files.PutFile(path, bytes);

    const RecoveryResult result = RecoverUnfinishedSave(files, *held, kSavefile, "/data/journals");
    EXPECT_EQ(result.Outcome, c.outcome);
    EXPECT_TRUE(result.Restore);
    if (c.outcome == Recovery::PutBack) {
      EXPECT_EQ(files.Bytes(kSavefile), c.before);
      EXPECT_FALSE(files.Bytes(path)) << "the journal is gone";
    } else {
      EXPECT_EQ(files.Bytes(kSavefile), c.file) << "another program's bytes are kept";
      EXPECT_EQ(files.Bytes(path), bytes) << "the journal is kept";
    }
  }
}

}  // namespace
}  // namespace tovarin
