// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What players feed the editor besides good savefiles: things that are not files, files reached
// through links or by unusual names, files beyond 2 GiB, and files that another program shortens
// or lengthens while the editor holds them.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "savefile/equipment.h"
#include "savefile/le.h"
#include "savefile/lifecycle.h"
#include "savefile/tables.h"
#include "savefile/wide_text.h"
#include "tests/testing/in_time.h"
#include "tests/testing/lifecycle_session.h"
#include "tests/testing/other_program.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

using test::SavefileBuilder;
using test::TempFile;
using test::TypicalSavefile;
namespace typical = test::typical;

constexpr std::int64_t kHpOffset = 14736;
constexpr std::int64_t kTwoGiB = std::int64_t{1} << 31;

// The Open dialog answers with a preset path.
class DialogWindow : public NullWindowSteps {
 public:
  std::optional<std::string> ChooseFileToOpen() override { return Chosen; }
  std::optional<std::string> Chosen;
};

using Session = test::LifecycleSession<DialogWindow>;

std::int64_t FileSize(const std::string& path) { return test::FileSizeOf(path); }

#ifdef _WIN32
// A named pipe with a server waiting; closed with the object.
class NamedPipe {
 public:
  explicit NamedPipe(const std::string& path)
      : handle_(::CreateNamedPipeW(NativePath(path).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 4, 0, 0, 0, nullptr)) {
  }
  ~NamedPipe() {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;
  bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};
#else
// A listening Unix socket at path; closed with the object.
class UnixSocket {
 public:
  explicit UnixSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && path.size() < sizeof address.sun_path &&
             ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 1) == 0;
  }
  ~UnixSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  UnixSocket(const UnixSocket&) = delete;
  UnixSocket& operator=(const UnixSocket&) = delete;
  bool Bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};
#endif

TEST(Robustness, WhatIsNotARegularFileIsRefusedAtOnceWithTheOpenMessage) {
  TempFile file(TypicalSavefile().Build());
  const std::filesystem::path dir = std::filesystem::path(file.Path()).parent_path();
  const std::string tooLong = (dir / std::string(300, 'x')).string() + ".svg";
#ifdef _WIN32
  // A pipe with a server waiting, and the devices every folder has, by their names alone or with
  // an extension.
  const std::string fifo = "\\\\.\\pipe\\" + dir.filename().string() + ".svg";
  NamedPipe pipe(fifo);
  ASSERT_TRUE(pipe.Open());
  const std::string paths[] = {dir.string(), fifo,   "NUL",  "CON", (dir / "NUL").string(), (dir / "con.svg").string(),
                               "COM1",       "LPT1", tooLong};
#else
  const std::string fifo = (dir / "pipe.svg").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = (dir / "socket.svg").string();
  UnixSocket socket(socketPath);
  ASSERT_TRUE(socket.Bound());
  const std::string linkToDir = (dir / "folder.svg").string();
  ASSERT_EQ(::symlink(dir.c_str(), linkToDir.c_str()), 0);
  const std::string loop = (dir / "loop.svg").string();
  ASSERT_EQ(::symlink(loop.c_str(), loop.c_str()), 0);
  const std::string paths[] = {dir.string(), fifo, socketPath, "/dev/zero", "/dev/null", linkToDir, loop, tooLong};
#endif
  for (const std::string& path : paths) {
    for (const bool throughDialog : {false, true}) {
      SCOPED_TRACE(path + (throughDialog ? " (Open dialog)" : " (command line)"));
      // A failed step ends this case only; the other cases run all the same.
      [&] {
        auto s = std::make_shared<Session>();
        s->window.Chosen = path;
        ASSERT_TRUE(test::FinishesInTime([s, path, throughDialog] {
          if (throughDialog) {
            s->lifecycle.MenuItemOpenClick();
          } else {
            s->lifecycle.FormCreate({path});
          }
        }));
        EXPECT_FALSE(s->state.IsOpen());
        EXPECT_EQ(s->state.FileName, "");
        ASSERT_EQ(s->messages.Messages.size(), 1u);
        const Message& m = s->messages.Messages[0];
        EXPECT_EQ(m.Text, "I couldn't open the file " + path);
        EXPECT_EQ(m.Kind, MessageKind::Error);
        EXPECT_EQ(m.Buttons, ButtonAbort);
      }();
    }
  }
  // Nothing was read from the FIFO and nothing was created or changed.
#ifndef _WIN32
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
#endif
  std::error_code error;
  EXPECT_FALSE(std::filesystem::exists(tooLong, error));
  EXPECT_EQ(file.Read(), TypicalSavefile().Build());
}

TEST(Robustness, LinksAndUnusualNamesOpenAndSaveTheirFile) {
  const auto original = TypicalSavefile().Build();
  const char* const names[] = {
      "my character.svg",                           // a blank
      "\xC3\x85sa's s\xC3\xA4ve \xE2\x98\x85.svg",  // UTF-8 letters and a symbol
      "latin1 \xE5\xE4\xF6.svg",                    // bytes that are no UTF-8 at all
      "-starts with a dash.svg",
      "  .svg",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Windows names its files in UTF-16: bytes that are no UTF-8 name no file there.
    if (NativePath(name).empty()) continue;
    TempFile file(original, name);
    for (const bool throughDialog : {false, true}) {
      // A failed step ends this case only; the other cases run all the same.
      [&] {
        Session s;
        if (throughDialog) {
          s.window.Chosen = file.Path();
          s.lifecycle.MenuItemOpenClick();
        } else {
          s.lifecycle.FormCreate({file.Path()});
        }
        ASSERT_TRUE(s.state.IsOpen());
        EXPECT_EQ(s.state.FileName, file.Path());
        EXPECT_TRUE(s.messages.Messages.empty());
        EXPECT_TRUE(s.state.EquipmentLoaded());
        s.state.Stats.HP = throughDialog ? 77 : 66;
        s.lifecycle.SaveFile();
        EXPECT_TRUE(s.messages.Messages.empty());
        s.messages.Answer = ButtonNo;
        s.lifecycle.FormClose();
        EXPECT_EQ(s.Texts(), std::vector<std::string>{"Do you want to save the file " + file.Path()});
        EXPECT_EQ(GetI32(file.Read(s.state.File.get()).data() + kHpOffset), throughDialog ? 77 : 66);
      }();
    }
  }

  // The version message names an unusual path byte for byte.
  TempFile wrong(std::vector<std::uint8_t>{0x00, 0x09, 0x08}, "\xC3\x85sa old.svg");
  Session refused;
  refused.lifecycle.FormCreate({wrong.Path()});
  EXPECT_EQ(refused.Texts(), std::vector<std::string>{"The file " + wrong.Path() + " is not an Ulvane 0.9.9 savefile"});

  // A link, and a link to a link, open the file they lead to; the save goes into that file and
  // the links stay links.
  TempFile target(original);
  const std::string link = target.Path() + ".link.svg";
  const std::string linkToLink = target.Path() + ".link2.svg";
  test::MakeLink(target.Path(), link);
  test::MakeLink(link, linkToLink);
  for (const std::string& path : {link, linkToLink}) {
    Session s;
    s.lifecycle.FormCreate({path});
    ASSERT_TRUE(s.state.IsOpen()) << path;
    EXPECT_EQ(s.state.FileName, path);
    EXPECT_EQ(s.state.CharacterName(), "Ab");
    s.state.Stats.HP = path == link ? 11 : 22;
    s.lifecycle.SaveFile();
    EXPECT_TRUE(s.messages.Messages.empty()) << path;
    EXPECT_EQ(GetI32(target.Read(s.state.File.get()).data() + kHpOffset), path == link ? 11 : 22);
#ifndef _WIN32
    EXPECT_TRUE(std::filesystem::is_symlink(path));
#endif
  }
  EXPECT_EQ(FileSize(target.Path()), static_cast<std::int64_t>(original.size()));
}

// A savefile of any size that costs nothing: every byte reads as zero except the bytes placed
// in it. Writes land in place (never beyond the end) and are logged.
class HugeDevice : public FileDevice {
 public:
  explicit HugeDevice(std::int64_t size) : size_(size) {}
  void Place(std::int64_t at, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t k = 0; k < bytes.size(); ++k) placed_[at + static_cast<std::int64_t>(k)] = bytes[k];
  }
  std::uint8_t At(std::int64_t at) const {
    const auto it = placed_.find(at);
    return it == placed_.end() ? 0 : it->second;
  }
  std::int64_t Seek(std::int64_t offset) override { return offset < 0 ? -1 : (position_ = offset); }
  std::int64_t Read(void* buffer, std::int64_t n) override {
    const std::int64_t count = std::max<std::int64_t>(0, std::min(n, size_ - position_));
    auto* out = static_cast<std::uint8_t*>(buffer);
    const auto first = placed_.lower_bound(position_);
    const auto last = placed_.lower_bound(position_ + count);
    std::memset(out, 0, static_cast<std::size_t>(count));
    for (auto it = first; it != last; ++it) out[it->first - position_] = it->second;
    position_ += count;
    return count;
  }
  std::int64_t Write(const void* buffer, std::int64_t n) override {
    const std::int64_t count = std::max<std::int64_t>(0, std::min(n, size_ - position_));
    const auto* in = static_cast<const std::uint8_t*>(buffer);
    for (std::int64_t k = 0; k < count; ++k) {
      if (in[k] != At(position_ + k)) changed_.push_back(position_ + k);
      placed_[position_ + k] = in[k];
    }
    writes_.push_back({position_, count});
    position_ += count;
    return count;
  }
  bool Sync() override { return true; }
  std::int64_t Size() const override { return size_; }
  // Only the placed bytes are data; everything else is a hole.
  std::int64_t DataAt(std::int64_t offset) const override {
    const auto it = placed_.lower_bound(offset);
    return it == placed_.end() ? -1 : it->first;
  }
  std::int64_t HoleAt(std::int64_t offset) const override {
    std::int64_t at = offset;
    while (placed_.count(at)) ++at;
    return at;
  }

  std::vector<std::pair<std::int64_t, std::int64_t>> writes_;  // offset, length
  std::vector<std::int64_t> changed_;                          // offsets whose byte a write changed

 private:
  std::int64_t size_;
  std::int64_t position_ = 0;
  std::map<std::int64_t, std::uint8_t> placed_;
};

std::vector<std::uint8_t> SkillsMarks() {
  // FF 00 at X - 20, FF 00 A0 01 at X.
  std::vector<std::uint8_t> bytes(24, 0);
  bytes[0] = 0xFF;
  bytes[20] = 0xFF;
  bytes[22] = 0xA0;
  bytes[23] = 0x01;
  return bytes;
}

std::vector<std::uint8_t> WeaponSkillsMarks(int row) {
  // The first six thresholds of the row at X and at X + 72.
  std::vector<std::uint8_t> bytes(96, 0);
  for (int copy = 0; copy < 2; ++copy) {
    for (int k = 0; k < 6; ++k) {
      PutI32(bytes.data() + 72 * copy + 4 * k,
             kThresholdRows[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)]);
    }
  }
  return bytes;
}

// Each search crosses some 35000 windows to reach 2 GiB; the Weapon Skills search, the costly
// one, does so only once.
TEST(Robustness, TablesNearTheLargestOffsetOfAHugeFile) {
  const std::int64_t largest = kLargestOffset;  // 2147483647
  struct Case {
    const char* what;
    std::int64_t skillsX;  // where FF 00 A0 01 starts
    bool skillsFound;
    bool weaponSkillsAtTheBound;
  };
  const Case cases[] = {
      {"Skills marks straddling the largest offset", largest, true, false},
      {"Skills marks one past it", largest + 1, false, false},
      // A row 1 pair at the largest offset and, just past it in the same window, a row 0 pair,
      // which would win if it were looked at.
      {"Weapon Skills pair at the largest offset", largest + 212, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto owned = std::make_unique<HugeDevice>(std::int64_t{3} << 30);
    HugeDevice& device = *owned;
    const auto typicalBytes = TypicalSavefile().Build();
    // The fixed blocks and turn counter of the typical savefile, nothing else below 2 GiB but,
    // unless the case places its own near the bound, the Weapon Skills table.
    device.Place(0, std::vector<std::uint8_t>(typicalBytes.begin(), typicalBytes.begin() + 34200));
    std::int64_t weaponSkills = typical::kWeaponSkills;
    if (c.weaponSkillsAtTheBound) {
      device.Place(largest, WeaponSkillsMarks(1));
      device.Place(largest + 96, WeaponSkillsMarks(0));
      weaponSkills = largest - 8;
    } else {
      device.Place(typical::kWeaponSkills,
                   std::vector<std::uint8_t>(typicalBytes.begin() + typical::kWeaponSkills,
                                             typicalBytes.begin() + typical::kWeaponSkills + 1440));
    }
    device.Place(c.skillsX - 20, SkillsMarks());
    // Five items whose stamps lie in a window that starts below the Skills table.
    const std::int64_t items = c.skillsX - 818 - 756 - 20000;
    for (int k = 0; k < 5; ++k) {
      std::vector<std::uint8_t> record(kItemRecordSize, static_cast<std::uint8_t>(0x30 + k));
      PutI32(record.data() + 140, typical::kTurnCounter);
      device.Place(items + k * kItemRecordSize, record);
    }

    Session s;
    s.state.File = std::move(owned);
    s.state.FileName = "huge.svg";
    s.lifecycle.LoadFile();
    EXPECT_TRUE(s.state.StatsLoaded());
    EXPECT_EQ(s.state.SkillsLoaded(), c.skillsFound);
    EXPECT_EQ(s.state.SkillsOffset(), c.skillsFound ? c.skillsX - 818 : -1);
    EXPECT_EQ(s.state.SpellsOffset(), c.skillsFound ? c.skillsX - 818 - 756 : -1);
    EXPECT_TRUE(s.state.WeaponSkillsLoaded());
    EXPECT_EQ(s.state.WeaponSkillsOffset(), weaponSkills);
    EXPECT_EQ(s.state.EquipmentLoaded(), c.skillsFound);
    if (c.skillsFound) {
      EXPECT_EQ(s.state.EquipmentOffset(), items);
      EXPECT_EQ(s.state.EquipmentCount, 5);
      // The table's last slot reads back from beyond 2 GiB.
      EXPECT_EQ(s.state.SkillsTable()[820], 0xA0);
    }
    if (c.weaponSkillsAtTheBound) {
      EXPECT_EQ(WeaponSkill(s.state.WeaponSkillsTable(), 1).Threshold(5), 95);
    }

    // A save writes what was read at the offsets it was read from, and nothing else changes.
    s.messages.Messages.clear();
    s.lifecycle.SaveFile();
    EXPECT_TRUE(s.messages.Messages.empty());
    EXPECT_TRUE(device.changed_.empty());
    for (const auto& [at, length] : device.writes_) {
      const bool inBlocks = at + length <= 34128;
      const bool inSkillsOrSpells =
          c.skillsFound && at >= c.skillsX - 818 - 756 && at + length <= c.skillsX - 818 + 840;
      const bool inWeaponSkills = at >= weaponSkills && at + length <= weaponSkills + 1440;
      const bool inEquipment = c.skillsFound && at >= items && at + length <= items + 5 * kItemRecordSize;
      EXPECT_TRUE(inBlocks || inSkillsOrSpells || inWeaponSkills || inEquipment) << "write at " << at;
    }
  }
}

// A real file of a little over 2 GiB, sparse, so it costs no disk: its tables lie early and are
// found at once; the bytes beyond 2 GiB are neither read as tables nor written.
TEST(Robustness, SavefileLargerThanTwoGiB) {
  const auto typicalBytes = TypicalSavefile().Build();
  TempFile file(typicalBytes);
  const std::int64_t size = kTwoGiB + 4096;
  if (!test::ResizeAsAnotherProgram(file.Path(), size)) GTEST_SKIP() << "no room for a sparse file of 2 GiB";
  // A marker straddling 2 GiB and one beyond it.
  ASSERT_TRUE(test::WriteAsAnotherProgram(file.Path(), kTwoGiB - 2, {1, 2, 3, 4}));
  ASSERT_TRUE(test::WriteAsAnotherProgram(file.Path(), size - 4, {1, 2, 3, 4}));

  Session s;
  s.lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(s.state.IsOpen());
  EXPECT_TRUE(s.messages.Messages.empty());
  EXPECT_TRUE(s.state.EquipmentLoaded());
  EXPECT_EQ(s.state.SkillsOffset(), typical::kSkills);

  // Positions beyond 2 GiB work both ways; a write never lengthens the file.
  FileDevice& device = *s.state.File;
  std::uint8_t read[4] = {};
  EXPECT_EQ(device.Seek(kTwoGiB - 2), kTwoGiB - 2);
  EXPECT_EQ(device.Read(read, 4), 4);
  EXPECT_EQ(std::vector<std::uint8_t>(read, read + 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  const std::uint8_t past[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(device.Seek(size - 2), size - 2);
  EXPECT_EQ(device.Write(past, 8), 2);
  EXPECT_EQ(device.Seek(size + 10), size + 10);
  EXPECT_EQ(device.Write(past, 8), 0);
  EXPECT_EQ(FileSize(file.Path()), size);
#ifdef _WIN32
  // A save backs the file up first, and backups copy every byte here: 2 GiB of them.
  return;
#endif

  s.state.Stats.HP = 4321;
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  s.lifecycle.FormClose();
  EXPECT_EQ(FileSize(file.Path()), size);
  auto reader = OpenReadOnly(file.Path());
  ASSERT_NE(reader, nullptr);
  std::vector<std::uint8_t> head(typicalBytes.size());
  ASSERT_EQ(reader->ReadAt(0, head.data(), static_cast<std::int64_t>(head.size())),
            static_cast<std::int64_t>(head.size()));
  std::uint8_t tail[4] = {};
  ASSERT_EQ(reader->ReadAt(size - 4, tail, 4), 4);
  auto expected = typicalBytes;
  PutI32(expected.data() + kHpOffset, 4321);
  EXPECT_EQ(head, expected);
  EXPECT_EQ(std::vector<std::uint8_t>(tail, tail + 4), (std::vector<std::uint8_t>{1, 2, 9, 9}));
}

// Another program shortens or lengthens the file (through its own descriptor) between the load
// and the save. The save never changes the size; when a part no longer fits it writes nothing and
// says so; the edits stay in memory.
TEST(Robustness, FileResizedByAnotherProgramBetweenLoadAndSave) {
  const auto original = TypicalSavefile().Build();
  const std::int64_t skillsValue = typical::kSkills + 16;               // slot 0's value
  const std::int64_t itemCharge = typical::kEquipment + 5 * 152 + 104;  // the wand's charges
  struct Case {
    const char* what;
    std::int64_t newSize;
    bool failed;  // some part no longer fits
  };
  const Case cases[] = {
      {"emptied", 0, true},
      {"only the signature left", 3, true},
      {"cut inside the Stats block's pieces", 14800, true},
      {"cut inside the Equipment table", itemCharge + 2, true},
      {"cut inside the Skills table", typical::kSkills + 400, true},
      {"cut one byte short, after the last table", static_cast<std::int64_t>(original.size()) - 1, false},
      {"lengthened", static_cast<std::int64_t>(original.size()) + 5000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A failed step ends this case only; the other cases run all the same.
    [&] {
      TempFile file(original);
      Session s;
      s.lifecycle.FormCreate({file.Path()});
      ASSERT_TRUE(s.state.IsOpen());
      ASSERT_TRUE(s.messages.Messages.empty());

      const bool resized = test::ResizeAsAnotherProgram(file.Path(), c.newSize);
      s.state.Stats.HP = 1234;
      s.state.SkillsTable()[16] = 99;
      PutI32(s.state.EquipmentTable().data() + 5 * 152 + 104, 42);
      if (test::kHeldFilesKeepOthersOut) {
        // Refused: the file keeps its size, and the save has nobody's change to ask about.
        EXPECT_FALSE(resized);
        s.lifecycle.SaveFile();
        EXPECT_TRUE(s.messages.Messages.empty());
        EXPECT_EQ(FileSize(file.Path()), static_cast<std::int64_t>(original.size()));
        EXPECT_EQ(GetI32(file.Read(s.state.File.get()).data() + kHpOffset), 1234);
        return;
      }
      ASSERT_TRUE(resized);
      if (c.newSize > static_cast<std::int64_t>(original.size())) {
        // The other program wrote its own bytes after the end.
        ASSERT_TRUE(test::WriteAsAnotherProgram(file.Path(), static_cast<std::int64_t>(original.size()),
                                                std::vector<std::uint8_t>(5000, 0x77)));
      }
      // The save asks first, as the size changed; the player tells it to go on.
      s.messages.Answer = ButtonYes;
      s.lifecycle.SaveFile();
      s.messages.Answer = ButtonNo;
      std::vector<std::string> expectedTexts = {
          texts::ChangedByAnotherProgram(
              file.Path(), false, {"Size: " + std::to_string(original.size()) + " \u2192 " + std::to_string(c.newSize)})
              .Text};
      if (c.failed) {
        expectedTexts.push_back(
            texts::SaveFailed(file.Path(), texts::kFileCutShort, texts::FileAfterFailure::AsBefore).Text);
      }
      EXPECT_EQ(s.Texts(), expectedTexts);
      EXPECT_EQ(s.state.Stats.HP, 1234);
      EXPECT_EQ(FileSize(file.Path()), c.newSize);

      // Byte for byte: the edits when every part still fits, else nothing; the rest as it was.
      std::vector<std::uint8_t> expected = original;
      if (!c.failed) {
        PutI32(expected.data() + kHpOffset, 1234);
        expected[static_cast<std::size_t>(skillsValue)] = 99;
        PutI32(expected.data() + itemCharge, 42);
      }
      expected.resize(static_cast<std::size_t>(c.newSize), 0x77);
      EXPECT_EQ(file.Read(s.state.File.get()), expected);

      // The editor goes on: a reload reads what is left, and the file closes cleanly.
      s.messages.Messages.clear();
      s.lifecycle.Reload();
      EXPECT_EQ(s.state.StatsLoaded(), c.newSize >= 34084);  // Speed, the last piece, at 34080
      s.lifecycle.FormClose();
      EXPECT_FALSE(s.state.IsOpen());
      EXPECT_EQ(FileSize(file.Path()), c.newSize);
    }();
  }
}

// The file shrinks while the load itself is running: the reads that come back short leave their
// part unloaded, and nothing is written where nothing was read.
class ShrinkingDevice : public MemoryDevice {
 public:
  ShrinkingDevice(std::vector<std::uint8_t> bytes, std::int64_t trigger, std::int64_t newSize)
      : MemoryDevice(std::move(bytes)), trigger_(trigger), newSize_(newSize) {}
  std::int64_t Seek(std::int64_t offset) override {
    if (offset == trigger_) Bytes().resize(static_cast<std::size_t>(newSize_));
    return MemoryDevice::Seek(offset);
  }

 private:
  std::int64_t trigger_, newSize_;
};

TEST(Robustness, FileShrinksDuringTheLoad) {
  const auto original = TypicalSavefile().Build();
  struct Case {
    const char* what;
    std::int64_t trigger, newSize;
    bool skills, weaponSkills, spells, equipment;
    bool saved;
  };
  const Case cases[] = {
      // The Skills table was located and is cut before its read; the Weapon Skills search then
      // finds nothing.
      {"cut inside the Skills table", typical::kSkills, typical::kSkills + 100, false, false, true, false, true},
      // The Equipment table was located and counted, the other tables read; it is cut before its
      // read, and the save can no longer reach the tables beyond the cut: it writes nothing.
      {"cut inside the Equipment table", typical::kEquipment, typical::kEquipment + 1000, true, true, true, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    auto device = std::make_unique<ShrinkingDevice>(original, c.trigger, c.newSize);
    ShrinkingDevice& file = *device;
    s.state.File = std::move(device);
    s.state.FileName = "shrinking.svg";
    s.lifecycle.LoadFile();
    EXPECT_EQ(s.state.SkillsLoaded(), c.skills);
    EXPECT_EQ(s.state.SpellsLoaded(), c.spells);
    EXPECT_EQ(s.state.EquipmentLoaded(), c.equipment);
    EXPECT_EQ(s.state.WeaponSkillsLoaded(), c.weaponSkills);
    EXPECT_TRUE(s.state.StatsLoaded());
    EXPECT_EQ(s.Texts().back(), texts::PartNotLoaded().Text);

    s.messages.Messages.clear();
    s.state.Stats.HP = 555;
    s.lifecycle.SaveFile();
    EXPECT_EQ(file.Bytes().size(), static_cast<std::size_t>(c.newSize));
    std::vector<std::uint8_t> expected(original.begin(), original.begin() + c.newSize);
    if (c.saved) PutI32(expected.data() + kHpOffset, 555);
    EXPECT_EQ(file.Bytes(), expected);
    EXPECT_EQ(s.lifecycle.LastSave().Result, c.saved ? SaveResult::Saved : SaveResult::Failed);
  }
}

// In a file where the Equipment locator takes three stamps among the fixed blocks (the search
// starts at 32768, the blocks end at 34128), the Equipment table overlaps them. The save writes
// the blocks first and then only the table bytes that changed, so an edit of an overlapped field
// (Age at 33404 here) is not undone by the bytes the table merely read.
TEST(Robustness, EditOfABlockThatTheEquipmentTableOverlapsIsSaved) {
  SavefileBuilder b = TypicalSavefile();
  b.Equipment(33100, typical::kTurnCounter, std::vector<test::ItemSpec>(10));  // 33100 to 34620, over the blocks
  TempFile file(b.Build());
  Session s;
  s.lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(s.state.EquipmentLoaded());
  ASSERT_EQ(s.state.EquipmentOffset(), 33100);
  ASSERT_TRUE(s.state.BackgroundLoaded());
  s.state.Background.Age = 99;
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  EXPECT_EQ(GetI32(file.Read(s.state.File.get()).data() + 33404), 99);
}

// Tables overlap each other the same way: here the Equipment table lies over part of the Spells
// table. An edit on either side of the overlap is saved, whichever table is written later, and a
// second save changes nothing.
TEST(Robustness, EditsOfTablesThatOverlapEachOtherAreSaved) {
  constexpr std::int64_t kItems = typical::kSpells - 2 * 152;  // five items, 44458 to 45218
  SavefileBuilder b = TypicalSavefile();
  b.Bytes(typical::kEquipment, std::vector<std::uint8_t>(typical::kItemCount * 152, 0));  // the typical items go
  b.Equipment(kItems, typical::kTurnCounter, std::vector<test::ItemSpec>(5));
  TempFile file(b.Build());
  Session s;
  s.lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(s.messages.Messages.empty());
  ASSERT_EQ(s.state.EquipmentOffset(), kItems);
  ASSERT_EQ(s.state.EquipmentCount, 5);
  ASSERT_TRUE(s.state.SpellsLoaded());

  Spell(s.state.SpellsTable(), 10).SetKnowledge(777);              // inside item 3
  Item(s.state.EquipmentTable(), 4).Set(ItemField::Instances, 5);  // inside spell 26
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  const auto saved = file.Read(s.state.File.get());
  EXPECT_EQ(GetI32(saved.data() + typical::kSpells + 10 * 16 + 8), 777);
  EXPECT_EQ(GetI32(saved.data() + kItems + 4 * 152 + 116), 5);

  s.lifecycle.SaveFile();
  EXPECT_EQ(file.Read(s.state.File.get()), saved);
}

// Another program (the game saving again) writes a new file and renames it over the path while
// the editor holds the old one. A save there would go into the old file, which no path leads to
// any more: instead it says "I couldn't save the file ..." with the reason, leaves the new file
// alone and keeps the edits in memory.
TEST(Robustness, SaveIntoAFileReplacedByAnotherProgramIsReported) {
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  Session s;
  s.lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(s.state.IsOpen());

  auto newer = TypicalSavefile().Name("Newer").Build();
  const bool replaced = test::ReplaceAsAnotherProgram(file.Path(), newer);
  s.state.Stats.HP = 999;
  if (test::kHeldFilesKeepOthersOut) {
    // The game cannot put its file in the place of one the editor holds: the save goes into the
    // file that is still there.
    EXPECT_FALSE(replaced);
    s.lifecycle.SaveFile();
    EXPECT_TRUE(s.messages.Messages.empty());
    EXPECT_EQ(GetI32(file.Read(s.state.File.get()).data() + kHpOffset), 999);
    return;
  }
  ASSERT_TRUE(replaced);

  s.lifecycle.SaveFile();
  EXPECT_EQ(
      s.Texts(),
      std::vector<std::string>{
          texts::SaveFailed(file.Path(), texts::kFileReplacedDuringSave, texts::FileAfterFailure::AsBefore).Text});
  EXPECT_EQ(file.Read(), newer);
  EXPECT_EQ(s.state.Stats.HP, 999);
}

}  // namespace
}  // namespace tovarin
