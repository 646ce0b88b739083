// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The system's file system as the save uses it: folders made for the owner alone, files created
// only where no name is taken, renames, removals, canonical paths, and the identity and room of a
// held savefile.
#include "savefile/file_system.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "savefile/wide_text.h"
#include "tests/testing/home_folders.h"
#include "tests/testing/other_program.h"
#include "tests/testing/platform.h"
#include "tests/testing/temp_file.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;
using test::TempFile;

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Home() { return test::FreshHomeFolders::Current(); }

TEST(FileSystem, FoldersAndNewFilesForTheOwnerAlone) {
  FileSystem& files = SystemFileSystem();
  const std::string folder = Home() + "/a/b/c";
  ASSERT_FALSE(files.MakeFolders(folder));
  for (const std::string& made : {Home() + "/a", Home() + "/a/b", folder}) {
    EXPECT_TRUE(fs::is_directory(NativePath(made))) << made;
    // Windows gives a new folder the rights of the one it is in (the account's own).
    if (!test::kOnWindows) {
      EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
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
  if (!test::kOnWindows) {
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }

  // A name that is taken is never overwritten, not even through a link.
  EXPECT_FALSE(files.CreateNew(path, error));
  EXPECT_EQ(error, std::errc::file_exists);
#ifndef _WIN32
  const std::string target = Home() + "/target";
  const std::string link = folder + "/link";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_FALSE(files.CreateNew(link, error));
  EXPECT_FALSE(fs::exists(target));
#else
  // A folder of that name is taken as well.
  EXPECT_FALSE(files.CreateNew(folder, error));
  EXPECT_TRUE(error);
  ASSERT_FALSE(files.MakeFolders(folder + "/link"));  // listed as what is no file, as a link is elsewhere
#endif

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
  EXPECT_FALSE(ReadWholeFile(files, path, 100, read)) << "the file is gone";
#ifndef _WIN32
  ASSERT_EQ(::symlink(path.c_str(), (folder + "/x").c_str()), 0);
  EXPECT_FALSE(ReadWholeFile(files, folder + "/x", 100, read)) << "a link to nothing";
#endif
}

TEST(FileSystem, CanonicalPathsResolveLinksAndKeepWhatDoesNotExist) {
  FileSystem& files = SystemFileSystem();
  const std::string real = Home() + "/saves";
  ASSERT_FALSE(files.MakeFolders(real));
#ifdef _WIN32
  // No links here (they need an administrator); a name in other letter cases leads to the same
  // folder, and the canonical path spells it as the folder does.
  const std::string link = Home() + "/SAVES";
  const std::string home = files.CanonicalPath(Home());
  ASSERT_TRUE(NativePath(home).is_absolute()) << home;
#else
  const std::string link = Home() + "/linked";
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  const std::string home = fs::canonical(Home()).string();
#endif
  // The system's own separator throughout.
  const auto inHome = [&](const std::string& below) {
    return PathText(NativePath(home) / NativePath(below).make_preferred());
  };
  const std::pair<std::string, std::string> cases[] = {
      {link + "/hero.svg", "saves/hero.svg"},
      {real + "/./x/../hero.svg", "saves/hero.svg"},
      {link + "/missing/deeper/hero.svg", "saves/missing/deeper/hero.svg"},
  };
  for (const auto& [given, canonical] : cases) {
    EXPECT_EQ(files.CanonicalPath(given), inHome(canonical)) << given;
  }
  EXPECT_EQ(files.CanonicalPath(""), "");

  // A relative path is taken from the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(NativePath(link));
  EXPECT_EQ(files.CanonicalPath("hero.svg"), inHome("saves/hero.svg"));
  fs::current_path(before);
}

TEST(FileSystem, AHeldFilesIdentityAndRoomForItsWrites) {
  TempFile file(std::vector<std::uint8_t>(100, 7));
  const fs::path dir = NativePath(file.Path()).parent_path();
  const std::string otherName = PathText(dir / "other name.svg");
  fs::create_hard_link(NativePath(file.Path()), NativePath(otherName));
  const std::string copy = PathText(dir / "copy.svg");
  fs::copy_file(NativePath(file.Path()), NativePath(copy));
  FileSystem& files = SystemFileSystem();
  std::optional<FileIdentity> identity;
  {
    auto held = files.OpenExclusiveReadWrite(file.Path());
    ASSERT_TRUE(held);
    identity = held->Identity();
  }
  ASSERT_TRUE(identity);
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::stat(file.Path().c_str(), &st), 0);
  EXPECT_EQ(identity->Device, static_cast<std::uint64_t>(st.st_dev));
  EXPECT_EQ(identity->Inode, static_cast<std::uint64_t>(st.st_ino));
#endif
  EXPECT_EQ(identity->Size, 100);
  EXPECT_EQ(identity->Links, 2u);
  EXPECT_FALSE(MemoryDevice({}).Identity());

  // The same file through a read-only open of either name, another file through its copy.
  EXPECT_TRUE(files.OpenReadOnly(file.Path())->Identity()->SameFileAs(*identity));
  EXPECT_TRUE(files.OpenReadOnly(otherName)->Identity()->SameFileAs(*identity));
  EXPECT_FALSE(files.OpenReadOnly(copy)->Identity()->SameFileAs(*identity));

  auto held = files.OpenExclusiveReadWrite(file.Path());
  ASSERT_TRUE(held);
  // Removed, it has no name left and is at no path; where the hold keeps others out, it cannot
  // be removed.
  const bool removed = test::RemoveAsAnotherProgram(file.Path()) && test::RemoveAsAnotherProgram(otherName);
  if (test::kHeldFilesKeepOthersOut) {
    EXPECT_FALSE(removed);
    EXPECT_EQ(held->Identity()->Links, 2u);
    EXPECT_TRUE(held->IsFileAt(file.Path()));
    return;  // and no hole needs room: a backup copies every byte there
  }
  ASSERT_TRUE(removed);
  EXPECT_EQ(held->Identity()->Links, 0u);
  const std::string& again = file.Path();
  std::ofstream(again) << "new";
  EXPECT_FALSE(held->IsFileAt(again));

#ifndef _WIN32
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
#endif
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
