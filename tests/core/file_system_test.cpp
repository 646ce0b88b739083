// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The system's file system as the save uses it: folders made for the owner alone, files created
// only where no name is taken, renames, removals, canonical paths, and the identity and room of a
// held savefile.
#include "savefile/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/testing/home_folders.h"
#include "tests/testing/temp_file.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;
using test::TempFile;

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Home() { return test::FreshHomeFolders::Current(); }

TEST(FileSystem, FoldersAndNewFilesForTheOwnerAlone) {
  FileSystem& files = SystemFileSystem();
  const std::string folder = Home() + "/a/b/c";
  ASSERT_FALSE(files.MakeFolders(folder));
  for (const std::string& made : {Home() + "/a", Home() + "/a/b", folder}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
  EXPECT_FALSE(files.MakeFolders(folder)) << "a folder that exists is fine";
  EXPECT_FALSE(files.SyncFolder(folder));

  std::error_code error;
  const std::string path = folder + "/new.bin";
  auto file = files.CreateNew(path, error);
  ASSERT_TRUE(file) << error.message();
  const std::uint8_t bytes[] = {1, 2, 3, 4, 5};
  EXPECT_FALSE(file->WriteAt(0, bytes, 5));
  EXPECT_FALSE(file->WriteAt(10, bytes, 2));  // grows, with a gap of zeros
  EXPECT_FALSE(file->SetSize(16));
  EXPECT_FALSE(file->Sync());
  EXPECT_FALSE(file->Close());
  EXPECT_TRUE(file->WriteAt(0, bytes, 1)) << "a closed file takes no writes";
  EXPECT_EQ(ReadFile(path), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0}));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // A name that is taken is never overwritten, not even through a link.
  EXPECT_FALSE(files.CreateNew(path, error));
  EXPECT_EQ(error, std::errc::file_exists);
  const std::string target = Home() + "/target";
  const std::string link = folder + "/link";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_FALSE(files.CreateNew(link, error));
  EXPECT_FALSE(fs::exists(target));

  // A file where a folder should be.
  EXPECT_EQ(files.MakeFolders(path + "/under"), std::errc::not_a_directory);
  EXPECT_TRUE(files.MakeFolders(""));

  // Listed, renamed, removed.
  auto names = [&] {
    std::vector<std::string> found;
    for (const FolderEntry& e : files.ListFolder(folder)) found.push_back(e.Name + (e.Regular ? "" : "/other"));
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"link/other", "new.bin"}));
  const std::vector<FolderEntry> listed = files.ListFolder(folder);
  const auto entry = std::find_if(listed.begin(), listed.end(), [](const FolderEntry& e) { return e.Regular; });
  ASSERT_NE(entry, listed.end());
  EXPECT_EQ(entry->Size, 16);
  EXPECT_FALSE(files.Rename(path, folder + "/renamed.bin"));
  EXPECT_EQ(names(), (std::vector<std::string>{"link/other", "renamed.bin"}));
  EXPECT_FALSE(files.Remove(folder + "/renamed.bin"));
  EXPECT_EQ(files.Remove(folder + "/renamed.bin"), std::errc::no_such_file_or_directory);
  EXPECT_TRUE(files.ListFolder(folder + "/missing").empty());

  std::vector<std::uint8_t> read;
  ASSERT_EQ(::symlink(path.c_str(), (folder + "/x").c_str()), 0);
  EXPECT_FALSE(ReadWholeFile(files, folder + "/x", 100, read)) << "the file is gone";
}

TEST(FileSystem, CanonicalPathsResolveLinksAndKeepWhatDoesNotExist) {
  FileSystem& files = SystemFileSystem();
  const std::string real = Home() + "/saves";
  ASSERT_FALSE(files.MakeFolders(real));
  const std::string link = Home() + "/linked";
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  const std::string home = fs::canonical(Home()).string();
  const std::pair<std::string, std::string> cases[] = {
      {link + "/hero.svg", home + "/saves/hero.svg"},
      {real + "/./x/../hero.svg", home + "/saves/hero.svg"},
      {link + "/missing/deeper/hero.svg", home + "/saves/missing/deeper/hero.svg"},
      {"", ""},
  };
  for (const auto& [given, canonical] : cases) EXPECT_EQ(files.CanonicalPath(given), canonical) << given;

  // A relative path is taken from the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(link);
  EXPECT_EQ(files.CanonicalPath("hero.svg"), home + "/saves/hero.svg");
  fs::current_path(before);
}

TEST(FileSystem, AHeldFilesIdentityAndRoomForItsWrites) {
  TempFile file(std::vector<std::uint8_t>(100, 7));
  auto held = SystemFileSystem().OpenExclusiveReadWrite(file.Path());
  ASSERT_TRUE(held);
  const std::optional<FileIdentity> identity = held->Identity();
  ASSERT_TRUE(identity);
  struct stat st {};
  ASSERT_EQ(::stat(file.Path().c_str(), &st), 0);
  EXPECT_EQ(identity->Device, static_cast<std::uint64_t>(st.st_dev));
  EXPECT_EQ(identity->Inode, static_cast<std::uint64_t>(st.st_ino));
  EXPECT_EQ(identity->Size, 100);
  EXPECT_EQ(identity->Links, 1u);
  EXPECT_FALSE(MemoryDevice({}).Identity());

  // The same file through a read-only open; removed, it has no name left and is at no path.
  auto reader = SystemFileSystem().OpenReadOnly(file.Path());
  ASSERT_TRUE(reader);
  EXPECT_TRUE(reader->Identity()->SameFileAs(*identity));
  ASSERT_EQ(::unlink(file.Path().c_str()), 0);
  EXPECT_EQ(held->Identity()->Links, 0u);
  const std::string& again = file.Path();
  std::ofstream(again) << "new";
  EXPECT_FALSE(held->IsFileAt(again));

  // A sparse file gets room for a range in its hole; its size stays.
  const std::string sparse = Home() + "/sparse.bin";
  std::ofstream(sparse).put('\1');
  ASSERT_EQ(::truncate(sparse.c_str(), 1 << 22), 0);
  auto device = SystemFileSystem().OpenExclusiveReadWrite(sparse);
  ASSERT_TRUE(device);
  ASSERT_EQ(::stat(sparse.c_str(), &st), 0);
  const auto blocksBefore = st.st_blocks;
  EXPECT_FALSE(device->Reserve(1 << 21, 1 << 20));
  EXPECT_FALSE(device->Reserve(0, 1)) << "data needs no room";
  ASSERT_EQ(::stat(sparse.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 1 << 22);
  EXPECT_GE(st.st_blocks - blocksBefore, (1 << 20) / 512) << "the range's blocks are allocated";
}

TEST(FileSystem, AFailedWriteGivesTheSystemsReason) {
  TempFile file(std::vector<std::uint8_t>(10, 1));
  auto reader = SystemFileSystem().OpenReadOnly(file.Path());
  ASSERT_TRUE(reader);
  std::uint8_t b = 0;
  EXPECT_EQ(reader->WriteAt(0, &b, 1), -1);
  EXPECT_EQ(reader->LastError(), std::errc::bad_file_descriptor);
  EXPECT_EQ(reader->ReadAt(0, &b, 1), 1);
  EXPECT_FALSE(reader->LastError()) << "a transfer that worked leaves no error";
}

}  // namespace
}  // namespace tovarin
