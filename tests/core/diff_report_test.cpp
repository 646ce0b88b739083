// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// tovarin-inspect --diff: equal files give {}, one difference of each kind is reported by its name
// or as bytes, any changed byte is reported, and a pair of 2 GiB files is compared in flat memory.
#include "cli/json_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "savefile/blocks.h"
#include "savefile/le.h"
#include "tests/testing/command_run.h"
#include "tests/testing/environment.h"
#include "tests/testing/generated_savefile.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

using Json = nlohmann::ordered_json;
using test::RunResult;
using test::SavefileBuilder;
using test::TempFile;
namespace typical = test::typical;

RunResult RunInspect(const std::vector<std::string>& arguments) { return test::RunCommand(inspect::Run, arguments); }

// The diff of two savefiles given as bytes; fails the test when it does not run.
Json Diff(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  TempFile fa(a), fb(b);
  const RunResult r = RunInspect({"--diff", fa.Path(), fb.Path()});
  EXPECT_EQ(r.exitCode, inspect::kExitOk) << r.err;
  return r.exitCode == inspect::kExitOk ? Json::parse(r.out) : Json();
}

Json Pair(Json a, Json b) { return {{"a", std::move(a)}, {"b", std::move(b)}}; }

TEST(DiffTest, IdenticalFilesHaveNoDifferences) {
  std::vector<std::vector<std::uint8_t>> files = {test::TypicalSavefile().Build()};
  test::SavefileGenerator generator(21);
  for (int k = 0; k < 4; ++k) files.push_back(generator.Next().bytes);
  for (const auto& bytes : files) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(Diff(bytes, bytes), Json::object());
  }
}

TEST(DiffTest, OneChangedValueOfEachKindIsReportedByItsName) {
  struct Case {
    const char* what;
    std::function<void(SavefileBuilder&)> change;
    Json expected;
  };
  auto int32 = [](std::int64_t offset, std::int32_t value) {
    return [=](SavefileBuilder& b) { b.Int32(offset, value); };
  };
  const Case cases[] = {
      {"a statistic", int32(14816, 9), {{"Stats.Level", {{"a", 7}, {"b", 9}}}}},
      {"a list value", int32(20, 5), {{"Background.Race", {{"a", 1}, {"b", 5}}}}},
      {"the birthday", int32(34016, 100), {{"Background.Birthday", {{"a", 45}, {"b", 100}}}}},
      {"a maximum", int32(14928 + 32, 50), {{"MaxAttributes.Perception", {{"a", 23}, {"b", 50}}}}},
      {"a history stage", int32(14888, 9), {{"History.YoungAdulthood", {{"a", 4}, {"b", 9}}}}},
      {"an intrinsic", int32(33384, 1 | 16 | 131072 | 512), {{"Intrinsics.Doomed", {{"a", 0}, {"b", 1}}}}},
      {"an unshown bit",
       int32(33384, 1 | 16 | 131072 | (1 << 30)),
       {{"Intrinsics.IntrinsicFlags", {{"a", 1 | 16 | 131072}, {"b", 1 | 16 | 131072 | (1 << 30)}}}}},
      {"an achievement", int32(33444, 1), {{"Achievements.WonGame", {{"a", 0}, {"b", 1}}}}},
      {"a condition", int32(15108, -1), {{"NonIntrinsics.Blessed", {{"a", 20}, {"b", -1}}}}},
      {"a skill",
       [](SavefileBuilder& b) {
         b.Skills(typical::kSkills, {{2, 15}, {5, 41}, {11, 7}, {23, 90}, {40, 3}});
       },
       {{"Skills.Backstabbing", {{"a", 40}, {"b", 41}}}}},
      {"a weapon skill", int32(typical::kWeaponSkills + 6 * 72, 3), {{"WeaponSkills.Whips", {{"a", 2}, {"b", 3}}}}},
      {"a spell", int32(typical::kSpells + 3 * 16 + 8, 5), {{"Spells.Light.Knowledge", {{"a", 103}, {"b", 5}}}}},
      {"an item word", int32(typical::kEquipment + 2 * 152 + 80, 11), {{"Items[2].MeleeAux1", {{"a", 10}, {"b", 11}}}}},
      {"a weapon skill's progress",
       int32(typical::kWeaponSkills + 6 * 72 + 4, 17),
       {{"WeaponSkills.Whips.Progress", {{"a", 0}, {"b", 17}}}}},
      {"a weapon skill's threshold",
       int32(typical::kWeaponSkills + 2 * 72 + 8 + 3 * 4, 81),
       {{"WeaponSkills.Clubs & hammers.Thresholds[3]", {{"a", 80}, {"b", 81}}}}},
  };
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SavefileBuilder changed = test::TypicalSavefile();
    c.change(changed);
    EXPECT_EQ(Diff(original, changed.Build()), c.expected);
  }
}

// What no named value holds: the size, and every other byte that differs, in runs.
TEST(DiffTest, EveryOtherDifferenceIsReportedAsTheSizeOrAsBytes) {
  struct Case {
    const char* what;
    std::function<void(SavefileBuilder&)> change;
    Json expected;
  };
  auto bytes = [](std::int64_t offset, const std::vector<std::uint8_t>& values) {
    return [=](SavefileBuilder& b) { b.Bytes(offset, values); };
  };
  auto resize = [](std::size_t size) { return [=](SavefileBuilder& b) { b.Data().resize(size); }; };
  const std::string zeros32 =
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
  const std::string ones32 =
      "11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11 11";
  const std::int64_t skillSlot0 = typical::kSkills;
  const Case cases[] = {
      {"a longer file", resize(typical::kSize + 10), {{"Size", Pair(typical::kSize, typical::kSize + 10)}}},
      {"a shorter file", resize(typical::kSize - 10), {{"Size", Pair(typical::kSize, typical::kSize - 10)}}},
      {"a byte no part holds", bytes(30000, {0xAB}), {{"Bytes[30000..30000]", Pair("00", "ab")}}},
      {"a run longer than is shown",
       bytes(30000, std::vector<std::uint8_t>(40, 0x11)),
       {{"Bytes[30000..30039]", Pair(zeros32 + " \u2026", ones32 + " \u2026")}}},
      {"bytes beside a value: the value by its name, the rest as bytes",
       bytes(14812, {1, 2, 3, 4, 9, 0, 0, 0}),
       {{"Stats.Level", Pair(7, 9)}, {"Bytes[14812..14815]", Pair("00 00 00 00", "01 02 03 04")}}},
      {"a word of an item record no name stands for",
       bytes(typical::kEquipment + 2 * 152 + 12, {0x05}),
       {{"Bytes[40316..40316]", Pair("03", "05")}}},
      {"game data in a skill's slot", bytes(skillSlot0 + 8, {0x04}), {{"Bytes[45526..45526]", Pair("03", "04")}}},
      {"the same skills in other slots",
       [](SavefileBuilder& b) {
         b.Skills(typical::kSkills, {{5, 40}, {2, 15}, {11, 7}, {23, 90}, {40, 3}});
       },
       {{"Bytes[45518..45518]", Pair("02", "05")},
        {"Bytes[45534..45534]", Pair("0f", "28")},
        {"Bytes[45538..45538]", Pair("05", "02")},
        {"Bytes[45554..45554]", Pair("28", "0f")}}},
  };
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SavefileBuilder changed = test::TypicalSavefile();
    c.change(changed);
    EXPECT_EQ(Diff(original, changed.Build()), c.expected);
  }
}

TEST(DiffTest, ItemsOnlyOneFileHasAreListedWholeAndMissingPartsByName) {
  SavefileBuilder more = test::TypicalSavefile();
  std::vector<test::ItemSpec> items(18);
  items[17].ObjectCode = 0x16E;
  items[17].CustomName = "Zap";
  more.Equipment(typical::kEquipment, typical::kTurnCounter, items);
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  TempFile a(original), b(more.Build());
  const Json diff = Json::parse(RunInspect({"--diff", a.Path(), b.Path()}).out);
  ASSERT_TRUE(diff.contains("Items[17]"));
  EXPECT_EQ(diff["Items[17]"]["a"], nullptr);
  EXPECT_EQ(diff["Items[17]"]["b"]["object"], "wand of fire");
  EXPECT_EQ(diff["Items[17]"]["b"]["CustomName"], "Zap");

  // A file that ends before the Weapon Skills table: that part differs, not each of its values.
  std::vector<std::uint8_t> cut = original;
  cut.resize(90000);
  TempFile c(cut);
  const Json partly = Json::parse(RunInspect({"--diff", a.Path(), c.Path()}).out);
  EXPECT_EQ(partly, Json({{"WeaponSkills", {{"a", true}, {"b", false}}}, {"Size", {{"a", 200000}, {"b", 90000}}}}));

  // A part one file cannot load because a byte of it differs: the part, and the byte.
  SavefileBuilder broken = test::TypicalSavefile();
  broken.Bytes(typical::kSkills + 41 * 20, std::vector<std::uint8_t>{0xA1});
  const Json noSkills = Diff(original, broken.Build());
  EXPECT_EQ(noSkills["Skills"], Pair(true, false));
  EXPECT_EQ(noSkills["Bytes[46338..46338]"], Pair("a0", "a1"));
}

// A skill the character gains is stored in the slot of the next one, which moves up: the new
// skill by its name, the slots that moved as bytes.
TEST(DiffTest, ASkillGainedNamesTheSkillAndTheSlotsThatMovedAsBytes) {
  SavefileBuilder gained = test::TypicalSavefile();
  gained.Skills(typical::kSkills, {{2, 15}, {3, 20}, {5, 40}, {11, 7}, {23, 90}, {40, 3}});
  const Json diff = Diff(test::TypicalSavefile().Build(), gained.Build());
  EXPECT_EQ(diff["Skills.Archery"], Pair(0, 20));
  const std::int64_t firstMoved = typical::kSkills + 20, lastMoved = typical::kSkills + 6 * 20 - 1;
  int runs = 0;
  for (const auto& [key, value] : diff.items()) {
    if (key.rfind("Bytes[", 0) != 0) continue;
    ++runs;
    const std::int64_t first = std::stoll(key.substr(6));
    EXPECT_GE(first, firstMoved) << key;
    EXPECT_LE(first, lastMoved) << key;
  }
  EXPECT_GT(runs, 0);
}

// At most 100 runs are shown; the rest are counted.
TEST(DiffTest, RunsBeyondTheHundredthAreCounted) {
  SavefileBuilder scattered = test::TypicalSavefile();
  for (int k = 0; k < 150; ++k) scattered.Bytes(30000 + 2 * k, std::vector<std::uint8_t>{0x7F});
  const Json diff = Diff(test::TypicalSavefile().Build(), scattered.Build());
  ASSERT_EQ(diff.size(), 101u);
  EXPECT_EQ(diff.begin().key(), "Bytes[30000..30000]");
  EXPECT_EQ(diff["Bytes[30198..30198]"], Pair("00", "7f"));
  EXPECT_FALSE(diff.contains("Bytes[30200..30200]"));
  EXPECT_EQ(diff["Bytes\u2026"], 50);
}

// Whatever byte differs, the files are never reported as the same: the byte is in a run, or a
// value, an item, a part or the size is named. The full run tries many more bytes
// (TOVARIN_DIFF_BYTES).
TEST(DiffTest, AnyChangedByteIsReported) {
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  // Where to change: anywhere, or in what the editor reads (every block, every table).
  std::vector<std::pair<std::int64_t, std::int64_t>> regions = {{0, typical::kSize}};
  auto add = [&](const auto& block) {
    for (const Piece& p : block.Pieces) regions.emplace_back(p.FileOffset, p.Length);
  };
  add(ElapsedTimeBlock{});
  add(BackgroundBlock{});
  add(HistoryBlock{});
  add(StatsBlock{});
  add(AttributesBlock{});
  add(IntrinsicsBlock{});
  add(NonIntrinsicsBlock{});
  add(CorruptionEffectsBlock{});
  add(AchievementsBlock{});
  add(ExplorationBlock{});
  regions.emplace_back(typical::kSkills, kSkillsTableSize);
  regions.emplace_back(typical::kSpells, kSpellsTableSize);
  regions.emplace_back(typical::kWeaponSkills, kWeaponSkillsTableSize);
  regions.emplace_back(typical::kEquipment, typical::kItemCount * kItemRecordSize);

  const std::optional<std::string> count = test::Variable("TOVARIN_DIFF_BYTES");
  const int tries = count ? std::stoi(*count) : 48;
  std::mt19937 random(2126);
  TempFile a(original);
  for (int k = 0; k < tries; ++k) {
    const auto& [start, length] = regions[random() % regions.size()];
    const std::int64_t at = start + static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(length));
    std::vector<std::uint8_t> changed = original;
    changed[static_cast<std::size_t>(at)] ^= static_cast<std::uint8_t>(1 + random() % 255);
    SCOPED_TRACE(at);
    TempFile b(changed);
    const RunResult r = RunInspect({"--diff", a.Path(), b.Path()});
    if (at < 3) {
      EXPECT_EQ(r.exitCode, inspect::kExitNotLoaded);  // no savefile any more
      continue;
    }
    EXPECT_EQ(r.exitCode, inspect::kExitOk) << r.err;
    if (r.exitCode != inspect::kExitOk) continue;
    const Json diff = Json::parse(r.out);
    EXPECT_FALSE(diff.empty());
    bool onlyBytes = true, inARun = false;
    for (const auto& [key, value] : diff.items()) {
      if (key.rfind("Bytes[", 0) != 0) {
        onlyBytes = false;
        continue;
      }
      const std::size_t dots = key.find("..");
      const std::int64_t first = std::stoll(key.substr(6, dots - 6)), last = std::stoll(key.substr(dots + 2));
      inARun = inARun || (first <= at && at <= last);
    }
    EXPECT_TRUE(!onlyBytes || inARun) << diff.dump();
  }
}

#if !defined(_WIN32)
// Runs the tovarin-inspect program on `arguments`, its output into `out`; gives its peak resident
// set in KiB, or -1 when it did not end with exit code 0. The peak a program's wait reports counts
// the memory of the process it was started from as well: a forked copy of this process, which
// holds what this one holds now (a spawn that shares this process's memory would count its peak).
long PeakMemoryOfInspect(const std::vector<std::string>& arguments, const std::string& out) {
  std::vector<std::string> copies = {TOVARIN_INSPECT_PROGRAM};
  copies.insert(copies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::dup2(fd, 1) < 0) ::_exit(127);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

// A file of `size` bytes with holes, holding `bytes` at its start and `changes` written over it.
bool WriteSparse(const std::string& path, const std::vector<std::uint8_t>& bytes, std::int64_t size,
                 const std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>>& changes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  bool ok =
      ::ftruncate(fd, size) == 0 && ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  for (const auto& [at, data] : changes) {
    ok = ok && ::pwrite(fd, data.data(), data.size(), at) == static_cast<ssize_t>(data.size());
  }
  return ::close(fd) == 0 && ok;
}

// Two 2 GiB savefiles that differ far apart, in size too, with 64 MiB of data both hold alike in
// the middle: the diff finds every difference, and its peak memory is that of a diff of two small
// files. A spawned program's peak counts this process's memory at the moment it started too, so
// the test holds nothing large while the programs run.
TEST(DiffTest, TwoGibibyteFilesAreComparedInFlatMemory) {
  const std::string folder = test::MakeTempFolder("tovarin-diff-");
  const std::string a = folder + "/a.svg", b = folder + "/b.svg", small = folder + "/small.svg";
  const std::string out = folder + "/out.json";
  const std::int64_t size = std::int64_t{2} << 30, middle = std::int64_t{1} << 30;
  {
    const std::vector<std::uint8_t> start = test::TypicalSavefile().Build();
    const std::vector<std::uint8_t> data(std::size_t{64} << 20, 0x5A);
    ASSERT_TRUE(WriteSparse(a, start, size, {{middle, data}}));
    ASSERT_TRUE(WriteSparse(b, start, size + 1,
                            {{middle, data}, {middle + 1000, {0x00}}, {size - 5, {0x01, 0x02}}, {size, {0x03}}}));
    ASSERT_TRUE(WriteSparse(small, start, static_cast<std::int64_t>(start.size()), {}));
  }
  struct stat st {};
  if (::stat(b.c_str(), &st) != 0 || st.st_blocks * 512 > (std::int64_t{256} << 20)) {
    std::filesystem::remove_all(folder);
    GTEST_SKIP() << "the temporary folder's file system does not keep holes";
  }

  const long large = PeakMemoryOfInspect({"--diff", a, b}, out);
  Json diff;
  {
    std::ifstream in(out);
    diff = Json::parse(in, nullptr, false);
  }
  const long baseline = PeakMemoryOfInspect({"--diff", small, small}, out);
  std::filesystem::remove_all(folder);

  ASSERT_GT(large, 0);
  ASSERT_GT(baseline, 0);
  EXPECT_EQ(diff, Json({{"Size", Pair(size, size + 1)},
                        {"Bytes[1073742824..1073742824]", Pair("5a", "00")},
                        {"Bytes[2147483643..2147483644]", Pair("00 00", "01 02")}}));
  // Read in chunks of a mebibyte: the 64 MiB alike, let alone 2 GiB, would show if they were held.
  EXPECT_LT(large - baseline, 16 * 1024) << "peak KiB: " << large << " against " << baseline;
}
#endif

TEST(DiffTest, FilesThatDoNotLoadAndBadUsage) {
  const std::vector<std::uint8_t> bytes = test::TypicalSavefile().Build();
  TempFile good(bytes);
  TempFile bad(std::vector<std::uint8_t>(100, 0x41));
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
  } cases[] = {
      {{"--diff", good.Path(), bad.Path()}, inspect::kExitNotLoaded},
      {{"--diff", good.Path() + ".missing", good.Path()}, inspect::kExitNotLoaded},
      {{"--diff", good.Path()}, inspect::kExitUsage},
      {{"--diff", good.Path(), good.Path(), good.Path()}, inspect::kExitUsage},
  };
  for (const auto& c : cases) {
    const RunResult r = RunInspect(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.arguments);
    EXPECT_EQ(r.out, "") << testing::PrintToString(c.arguments);
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_NE(RunInspect({"--help"}).out.find("--diff A.svg B.svg"), std::string::npos);
}

}  // namespace
}  // namespace tovarin
