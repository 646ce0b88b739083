// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/file_device.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>

#include "savefile/wide_text.h"
#include "tests/testing/in_time.h"
#include "tests/testing/other_program.h"
#include "tests/testing/temp_file.h"

namespace tovarin {
namespace {

namespace fs = std::filesystem;
using test::TempFile;

std::vector<std::uint8_t> Counting(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<std::uint8_t>(k * 7 + 1);
  return bytes;
}

TEST(FileDevice, SeeksReadsAndWritesInPlace) {
  const auto original = Counting(1000);
  TempFile file(original);
  auto device = OpenExclusiveReadWrite(file.Path());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Seek(990), 990);
  std::uint8_t buffer[20] = {};
  EXPECT_EQ(device->Read(buffer, 20), 10);  // a short read at the end
  EXPECT_EQ(buffer[0], original[990]);
  EXPECT_EQ(device->Seek(5000), 5000);  // beyond the end: allowed, reads nothing
  EXPECT_EQ(device->Read(buffer, 20), 0);
  EXPECT_EQ(device->Seek(-1), -1);

  const std::uint8_t patch[20] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                                  0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
  EXPECT_EQ(device->Seek(100), 100);
  EXPECT_EQ(device->Write(patch, 20), 20);
  EXPECT_EQ(device->Seek(995), 995);
  EXPECT_EQ(device->Write(patch, 20), 5);  // never past the end
  EXPECT_EQ(device->Seek(2000), 2000);
  EXPECT_EQ(device->Write(patch, 20), 0);
  EXPECT_TRUE(device->Sync());
  device.reset();

  auto expected = original;
  std::fill(expected.begin() + 100, expected.begin() + 120, 0xAA);
  std::fill(expected.begin() + 995, expected.end(), 0xAA);
  EXPECT_EQ(file.Read(), expected);
}

// Resize, a restore's one change of size, on the held file, a read-only one and one in memory.
TEST(FileDevice, ResizeGrowsWithZerosAndCutsTheTail) {
  const auto original = Counting(1000);
  for (const std::int64_t size : {std::int64_t{1000}, std::int64_t{1500}, std::int64_t{10}, std::int64_t{0}}) {
    auto expected = original;
    expected.resize(static_cast<std::size_t>(size), 0);
    TempFile file(original);
    auto device = OpenExclusiveReadWrite(file.Path());
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->Resize(size)) << size;
    EXPECT_EQ(device->Size(), size);
    EXPECT_TRUE(device->Sync());
    device.reset();
    EXPECT_EQ(file.Read(), expected) << size;
    MemoryDevice memory(original);
    EXPECT_FALSE(memory.Resize(size));
    EXPECT_EQ(memory.Bytes(), expected) << size;
  }
  TempFile file(original);
  auto reader = OpenReadOnly(file.Path());
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(reader->Resize(10)) << "a file opened for reading keeps its size";
  reader.reset();
  EXPECT_EQ(file.Read(), original);
}

TEST(FileDevice, HoldsTheFileExclusively) {
  TempFile file(Counting(100));
  auto first = OpenExclusiveReadWrite(file.Path());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(OpenExclusiveReadWrite(file.Path()), nullptr);
  // Through a link the same file is still held.
  const std::string link = file.Path() + ".link";
  test::MakeLink(file.Path(), link);
  EXPECT_EQ(OpenExclusiveReadWrite(link), nullptr);
  first.reset();
  auto viaLink = OpenExclusiveReadWrite(link);
  ASSERT_NE(viaLink, nullptr);
  std::uint8_t b = 0;
  EXPECT_EQ(viaLink->Seek(1), 1);
  EXPECT_EQ(viaLink->Read(&b, 1), 1);
  EXPECT_EQ(b, 8);
}

TEST(FileDevice, RefusesWhatIsNotAWritableRegularFileWithoutBlocking) {
  TempFile file(Counting(100));
  const fs::path dir = fs::path(file.Path()).parent_path();
  const std::string readOnly = (dir / "readonly.svg").string();
  fs::copy_file(file.Path(), readOnly);
  fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
#ifdef _WIN32
  // A pipe with a server waiting, and the devices every folder has.
  const std::string fifo = "\\\\.\\pipe\\" + fs::path(dir).filename().string();
  const HANDLE pipe =
      ::CreateNamedPipeW(NativePath(fifo).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 4, 0, 0, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  const std::string devices[] = {"NUL", "CON", (dir / "NUL").string()};
  const std::string dangling = (dir / "missing" / "character.svg").string();
#else
  const std::string fifo = (dir / "pipe.svg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string devices[] = {"/dev/null", "/dev/zero", "/dev/tty"};
  const std::string dangling = (dir / "dangling.svg").string();
  ASSERT_EQ(::symlink((dir / "missing").c_str(), dangling.c_str()), 0);
#endif

  std::vector<std::string> paths = {dir.string(), fifo, (dir / "missing.svg").string(), dangling, readOnly, ""};
  paths.insert(paths.end(), std::begin(devices), std::end(devices));
  for (const std::string& path : paths) {
    auto refused = std::make_shared<bool>(false);
    if (!test::FinishesInTime([path, refused] { *refused = OpenExclusiveReadWrite(path) == nullptr; })) {
      ADD_FAILURE() << path << ": still waiting after a minute";
      continue;
    }
    EXPECT_TRUE(*refused) << path;
  }
  std::vector<std::string> notFiles = {dir.string(), fifo};
  notFiles.insert(notFiles.end(), std::begin(devices), std::end(devices));
  for (const std::string& path : notFiles) {
    auto refused = std::make_shared<bool>(false);
    if (!test::FinishesInTime([path, refused] { *refused = OpenReadOnly(path) == nullptr; })) {
      ADD_FAILURE() << path << ": still waiting after a minute";
      continue;
    }
    EXPECT_TRUE(*refused) << path;
  }
  // A read-only file can still be inspected, but not written.
  auto inspect = OpenReadOnly(readOnly);
  ASSERT_NE(inspect, nullptr);
  std::uint8_t b = 0;
  EXPECT_EQ(inspect->Read(&b, 1), 1);
  EXPECT_EQ(inspect->Write(&b, 1), -1);
  EXPECT_FALSE(inspect->Sync());
#ifdef _WIN32
  ::CloseHandle(pipe);
#endif
}

// What another program can do to a file the editor holds. On Windows nothing: the file is opened
// without sharing, and every other open for reading, writing, renaming or removing it is refused
// until the editor lets it go. Elsewhere the hold is a lock only the editor's own programs heed:
// they are kept out, but anybody else reads and writes as before.
TEST(FileDevice, TheHoldKeepsOutWhatTheSystemLetsItKeepOut) {
#ifdef _WIN32
  constexpr bool kOthersKeptOut = true;
#else
  constexpr bool kOthersKeptOut = false;
#endif
  TempFile file(Counting(100));
  const fs::path path = NativePath(file.Path());
  const fs::path moved = NativePath(file.Path() + ".moved");
  struct Other {
    const char* what;
    bool keptOut;  // while the editor holds the file
    std::function<bool()> succeeds;
  };
  const Other others[] = {
      {"the editor again", true, [&] { return OpenExclusiveReadWrite(file.Path()) != nullptr; }},
      {"the inspector", kOthersKeptOut, [&] { return OpenReadOnly(file.Path()) != nullptr; }},
      {"a reader", kOthersKeptOut, [&] { return std::ifstream(path, std::ios::binary).is_open(); }},
      {"a writer", kOthersKeptOut,
       [&] { return std::fstream(path, std::ios::binary | std::ios::in | std::ios::out).is_open(); }},
      {"a rename", kOthersKeptOut,
       [&] {
         std::error_code error;
         fs::rename(path, moved, error);
         if (!error) fs::rename(moved, path, error);
         return !error;
       }},
      {"a copy", kOthersKeptOut,
       [&] {
         std::error_code error;
         fs::copy_file(path, moved, error);
         if (!error) fs::remove(moved, error);
         return !error;
       }},
  };
  for (const Other& other : others) {
    SCOPED_TRACE(other.what);
    auto held = OpenExclusiveReadWrite(file.Path());
    EXPECT_NE(held, nullptr);
    if (held == nullptr) continue;
    EXPECT_EQ(other.succeeds(), !other.keptOut);
    held.reset();
    EXPECT_TRUE(other.succeeds()) << "once the file is let go";
  }
  // Not shortened, not removed.
  auto held = OpenExclusiveReadWrite(file.Path());
  ASSERT_NE(held, nullptr);
  std::error_code error;
  if (kOthersKeptOut) {
    fs::resize_file(path, 50, error);
    EXPECT_TRUE(error);
    EXPECT_FALSE(fs::remove(path, error));
    EXPECT_TRUE(error);
    EXPECT_EQ(held->Size(), 100);
    EXPECT_TRUE(held->IsFileAt(file.Path()));
  }
  held.reset();
  EXPECT_EQ(file.Read(), Counting(100));
}

TEST(FileDevice, FileShortenedWhileOpenIsNeverExtended) {
#ifdef _WIN32
  GTEST_SKIP() << "no other program can shorten a file held here (TheHoldKeepsOutWhatTheSystemLetsItKeepOut)";
#endif
  TempFile file(Counting(1000));
  auto device = OpenExclusiveReadWrite(file.Path());
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->Size(), 1000);
  fs::resize_file(file.Path(), 500);
  EXPECT_EQ(device->Size(), 500);
  const std::uint8_t patch[20] = {};
  EXPECT_EQ(device->Seek(490), 490);
  EXPECT_EQ(device->Write(patch, 20), 10);
  EXPECT_EQ(device->Seek(700), 700);
  EXPECT_EQ(device->Write(patch, 20), 0);
  std::uint8_t buffer[20];
  EXPECT_EQ(device->Seek(700), 700);
  EXPECT_EQ(device->Read(buffer, 20), 0);
  EXPECT_EQ(std::filesystem::file_size(file.Path()), 500u);
}

// Whether a path still leads to the file a device holds: through links yes, once another program
// has put a new file in its place or removed it no.
TEST(FileDevice, KnowsWhetherAPathStillLeadsToItsFile) {
  TempFile file(Counting(100));
  const fs::path dir = fs::path(file.Path()).parent_path();
  const std::string link = (dir / "link.svg").string();
  test::MakeLink(file.Path(), link);
  const std::string hardLink = (dir / "hardlink.svg").string();
  fs::create_hard_link(file.Path(), hardLink);
  const std::string other = (dir / "other.svg").string();
  fs::copy_file(file.Path(), other);

  auto device = OpenExclusiveReadWrite(link);
  ASSERT_NE(device, nullptr);
  const std::pair<std::string, bool> cases[] = {
      {file.Path(), true},   {link, true}, {hardLink, true}, {other, false}, {(dir / "missing.svg").string(), false},
      {dir.string(), false}, {"", false},
  };
  for (const auto& [path, same] : cases) EXPECT_EQ(device->IsFileAt(path), same) << path;
  EXPECT_TRUE(MemoryDevice(Counting(10)).IsFileAt("anything.svg"));

#ifndef _WIN32
  // Replaced by renaming another file over it, then removed (which the hold keeps from happening on
  // Windows).
  const std::string moved = (dir / "moved.svg").string();
  ASSERT_EQ(::rename(file.Path().c_str(), moved.c_str()), 0);
  ASSERT_EQ(::rename(other.c_str(), file.Path().c_str()), 0);
  EXPECT_FALSE(device->IsFileAt(file.Path()));
  EXPECT_FALSE(device->IsFileAt(link));
  EXPECT_TRUE(device->IsFileAt(moved));
  ASSERT_EQ(::unlink(moved.c_str()), 0);
  ASSERT_EQ(::unlink(hardLink.c_str()), 0);
  EXPECT_FALSE(device->IsFileAt(moved));
  EXPECT_FALSE(device->IsFileAt(hardLink));
#endif
}

// A device that moves at most one byte per call and whose seeks miss where asked.
class TrickleDevice : public MemoryDevice {
 public:
  using MemoryDevice::MemoryDevice;
  std::int64_t Seek(std::int64_t offset) override { return offset == MissAt ? offset + 1 : MemoryDevice::Seek(offset); }
  std::int64_t Read(void* buffer, std::int64_t n) override {
    return MemoryDevice::Read(buffer, std::min<std::int64_t>(n, 1));
  }
  std::int64_t Write(const void* buffer, std::int64_t n) override {
    return MemoryDevice::Write(buffer, std::min<std::int64_t>(n, 1));
  }
  std::int64_t MissAt = -2;
};

// Positional reads and writes go on through short transfers, stop at the end of the file, and
// move nothing when the seek does not land.
TEST(FileDevice, PositionalReadsAndWritesCompleteOrSayHowFarTheyGot) {
  struct Case {
    std::int64_t offset;
    std::int64_t n;
    std::int64_t expected;
  };
  const Case cases[] = {{0, 10, 10}, {95, 10, 5}, {100, 10, 0}, {200, 10, 0}, {50, 0, 0}, {-1, 4, -1}, {7, 4, -1}};
  for (const Case& c : cases) {
    TrickleDevice device(Counting(100));
    device.MissAt = 7;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(c.n), 0xEE);
    EXPECT_EQ(device.ReadAt(c.offset, buffer.data(), c.n), c.expected) << c.offset;
    for (std::int64_t k = 0; k < c.expected; ++k) {
      EXPECT_EQ(buffer[static_cast<std::size_t>(k)], Counting(100)[static_cast<std::size_t>(c.offset + k)]);
    }
    const std::vector<std::uint8_t> patch(static_cast<std::size_t>(c.n), 0xAB);
    EXPECT_EQ(device.WriteAt(c.offset, patch.data(), c.n), c.expected) << c.offset;
    auto expected = Counting(100);
    for (std::int64_t k = 0; k < c.expected; ++k) expected[static_cast<std::size_t>(c.offset + k)] = 0xAB;
    EXPECT_EQ(device.Bytes(), expected) << c.offset;
  }
}

// A file on disk reads at an offset without seeking first, with the rules of every other device: a
// read across the end is short, one at or past the end yields nothing, a negative offset fails,
// and the device's own position follows the read (as a seek and a read would leave it).
TEST(FileDevice, ReadsAtAnOffsetOnDiskByTheSameRules) {
  const auto original = Counting(1000);
  TempFile file(original);
  struct Case {
    std::int64_t offset;
    std::int64_t n;
    std::int64_t expected;
  };
  const Case cases[] = {{0, 1000, 1000}, {0, 4000, 1000}, {990, 20, 10}, {999, 1, 1},   {1000, 4, 0},
                        {5000, 4, 0},    {300, 0, 0},     {-1, 4, -1},   {-4096, 8, -1}};
  for (const bool writable : {false, true}) {
    auto device = writable ? OpenExclusiveReadWrite(file.Path()) : OpenReadOnly(file.Path());
    ASSERT_NE(device, nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (writable ? "read-write" : "read-only") << ", " << c.n << " at " << c.offset);
      std::vector<std::uint8_t> buffer(static_cast<std::size_t>(c.n) + 1, 0xEE);
      EXPECT_EQ(device->ReadAt(c.offset, buffer.data(), c.n), c.expected);
      for (std::int64_t k = 0; k < c.expected; ++k)
        EXPECT_EQ(buffer[static_cast<std::size_t>(k)], original[static_cast<std::size_t>(c.offset + k)]);
      EXPECT_EQ(buffer[static_cast<std::size_t>(std::max<std::int64_t>(c.expected, 0))], 0xEE) << "beyond the count";
    }
    // The position after a read at an offset is where that read ended.
    std::uint8_t b = 0;
    ASSERT_EQ(device->ReadAt(500, &b, 1), 1);
    EXPECT_EQ(device->Read(&b, 1), 1);
    EXPECT_EQ(b, original[501]);
  }
  EXPECT_EQ(file.Read(), original);
}

TEST(MemoryDevice, FollowsTheSameRules) {
  MemoryDevice device(Counting(10));
  std::uint8_t buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(device.Seek(6), 6);
  EXPECT_EQ(device.Write(buffer, 8), 4);
  EXPECT_EQ(device.Bytes().size(), 10u);
  EXPECT_EQ(device.Size(), 10);
  EXPECT_EQ(device.Bytes()[9], 4);
  EXPECT_EQ(device.Seek(20), 20);
  EXPECT_EQ(device.Read(buffer, 8), 0);
  EXPECT_EQ(device.Write(buffer, 8), 0);
  EXPECT_EQ(device.Seek(-5), -1);
  EXPECT_EQ(device.Seek(2), 2);
  EXPECT_EQ(device.Read(buffer, 8), 8);
  EXPECT_EQ(buffer[0], Counting(10)[2]);
}

}  // namespace
}  // namespace tovarin
