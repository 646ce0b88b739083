// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Throughput of the table searches over a large file without a match, each next to the plain
// cost of reading that file through the same windows; a full load of that file next to reading it
// once; and the cost of a load and a save.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "savefile/equipment.h"
#include "savefile/file_device.h"
#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/state.h"
#include "savefile/tables.h"
#include "tests/testing/savefile_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kLargeFileSize = std::int64_t{64} << 20;
constexpr std::int64_t kSavefileSize = std::int64_t{1} << 20;
// At 14820; occurs nowhere else in the large files, so the Equipment search never matches.
constexpr std::int32_t kLonelyTurnCounter = 0x7A5C3E1F;

enum Content : int { kZeros = 0, kRandom = 1 };

// A directory of its own for the files of this run, removed at exit.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "tovarin-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

ScratchDir& Scratch() {
  static ScratchDir dir;
  return dir;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// A 64 MiB savefile in which no table can be found: zeros, or bytes from a fixed-seed generator.
// Read once after writing so that it is in the page cache.
const std::string& LargeFile(Content content) {
  static std::string paths[2];
  std::string& path = paths[content];
  if (path.empty()) {
    tovarin::test::SavefileBuilder builder(static_cast<std::size_t>(kLargeFileSize));
    if (content == kRandom) {
      std::mt19937_64 generator(20240601);
      auto& bytes = builder.Data();
      for (std::size_t i = 4096; i + 8 <= bytes.size(); i += 8) {
        const std::uint64_t word = generator();
        for (int b = 0; b < 8; ++b) bytes[i + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(word >> (8 * b));
      }
    }
    builder.TurnCounter(kLonelyTurnCounter);
    path = (Scratch().Path() / (content == kZeros ? "zeros.svg" : "random.svg")).string();
    WriteFile(path, builder.Build());
    std::vector<char> sink(1 << 20);
    std::ifstream in(path, std::ios::binary);
    while (in.read(sink.data(), static_cast<std::streamsize>(sink.size())) || in.gcount() > 0) {
    }
  }
  return path;
}

std::unique_ptr<tovarin::FileDevice> OpenOrSkip(benchmark::State& state, const std::string& path) {
  auto file = tovarin::OpenReadOnly(path);
  if (!file) state.SkipWithError(("cannot open " + path).c_str());
  return file;
}

// Reads from `start` to the end of the file through one 65534-byte buffer in windows 61438 bytes
// apart, one read per window of the searches' grid; returns the bytes read.
std::int64_t ReadThroughWindows(tovarin::FileDevice& file, std::int64_t start) {
  std::vector<std::uint8_t> window(tovarin::kScanWindowSize);
  std::int64_t total = 0;
  for (std::int64_t at = start;; at += tovarin::kScanWindowStep) {
    const std::int64_t n = file.ReadAt(at, window.data(), tovarin::kScanWindowSize);
    if (n <= 0) break;
    benchmark::DoNotOptimize(window.data());
    total += n;
  }
  return total;
}

// Reads the whole file front to back in pieces of 128 KiB, as cat does; returns the bytes read.
std::int64_t ReadLikeCat(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::vector<std::uint8_t> buffer(std::size_t{128} << 10);
  std::int64_t total = 0;
  while (true) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n <= 0) break;
    benchmark::DoNotOptimize(buffer.data());
    total += n;
  }
  ::close(fd);
  return total;
}

// The bytes a scan from `start` examines: the file from there on.
std::int64_t ScannedBytes(std::int64_t start) { return kLargeFileSize - start; }

void BM_Baseline_WindowReads(benchmark::State& state) {
  const auto content = static_cast<Content>(state.range(0));
  auto file = OpenOrSkip(state, LargeFile(content));
  if (!file) return;
  for (auto _ : state) benchmark::DoNotOptimize(ReadThroughWindows(*file, 0));
  state.SetBytesProcessed(state.iterations() * ScannedBytes(0));
}

void BM_FindSkillsPattern(benchmark::State& state) {
  const auto content = static_cast<Content>(state.range(0));
  auto file = OpenOrSkip(state, LargeFile(content));
  if (!file) return;
  for (auto _ : state) {
    if (tovarin::FindSkillsPattern(*file) != -1) {
      state.SkipWithError("unexpected match");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * ScannedBytes(tovarin::kSkillsSearchStart));
}

void BM_FindWeaponSkillsPattern(benchmark::State& state) {
  const auto content = static_cast<Content>(state.range(0));
  auto file = OpenOrSkip(state, LargeFile(content));
  if (!file) return;
  for (auto _ : state) {
    if (tovarin::FindWeaponSkillsPattern(*file) != -1) {
      state.SkipWithError("unexpected match");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * ScannedBytes(tovarin::kWeaponSkillsSearchStart));
}

void BM_LocateEquipmentTable(benchmark::State& state) {
  const auto content = static_cast<Content>(state.range(0));
  auto file = OpenOrSkip(state, LargeFile(content));
  if (!file) return;
  tovarin::SavefileState savefile;
  savefile.SkillsOffset() = tovarin::kLargestOffset;  // no bound on the search
  tovarin::MessageRecorder messages;
  for (auto _ : state) {
    if (tovarin::LocateEquipmentTable(*file, savefile, messages)) {
      state.SkipWithError("unexpected match");
      return;
    }
  }
  if (savefile.TurnCounter != kLonelyTurnCounter) state.SkipWithError("turn counter not read");
  state.SetBytesProcessed(state.iterations() * ScannedBytes(tovarin::kEquipmentSearchStart));
}

// The baseline of a full load: reading the file once with nothing done to the bytes.
void BM_Baseline_ReadFileOnce(benchmark::State& state) {
  const std::string& path = LargeFile(static_cast<Content>(state.range(0)));
  for (auto _ : state) {
    if (ReadLikeCat(path) != kLargeFileSize) {
      state.SkipWithError("cannot read the file");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * kLargeFileSize);
}

// Everything a load does (ReadAll) to a 64 MiB savefile without tables: the fixed blocks, and the
// Skills and Weapon Skills searches over the whole file, which share one read of it (the Equipment
// search takes part in its first MiB and, without a Skills table, goes no further).
void BM_FullLoad(benchmark::State& state) {
  tovarin::SavefileState savefile;
  savefile.File = OpenOrSkip(state, LargeFile(static_cast<Content>(state.range(0))));
  if (!savefile.File) return;
  tovarin::NullWindowSteps window;
  tovarin::MessageRecorder messages;
  for (auto _ : state) {
    messages.Messages.clear();
    tovarin::ReadAll(savefile, window, messages);
  }
  if (savefile.SkillsLoaded() || savefile.WeaponSkillsLoaded() || savefile.EquipmentLoaded())
    state.SkipWithError("a table was found");
  state.SetBytesProcessed(state.iterations() * kLargeFileSize);
}

// A 1 MiB savefile with every block and table: the tables where the typical savefile has them,
// or near the end so that every search crosses almost the whole file.
const std::string& Savefile(bool tablesNearEnd) {
  static std::string paths[2];
  std::string& path = paths[tablesNearEnd ? 1 : 0];
  if (path.empty()) {
    const auto bytes = tablesNearEnd ? tovarin::bench::SavefileWithTablesNearEnd(kSavefileSize)
                                     : tovarin::bench::TypicalSavefileOfSize(kSavefileSize);
    path = (Scratch().Path() / (tablesNearEnd ? "far.svg" : "near.svg")).string();
    WriteFile(path, bytes);
  }
  return path;
}

bool LoadedEverything(const tovarin::SavefileState& s) {
  return s.SkillsLoaded() && s.WeaponSkillsLoaded() && s.SpellsLoaded() && s.EquipmentLoaded();
}

void BM_Baseline_ReadSavefileOnce(benchmark::State& state) {
  auto file = OpenOrSkip(state, Savefile(state.range(0) != 0));
  if (!file) return;
  for (auto _ : state) benchmark::DoNotOptimize(ReadThroughWindows(*file, 0));
  state.SetBytesProcessed(state.iterations() * kSavefileSize);
}

void BM_LoadAndSave(benchmark::State& state) {
  const std::string& path = Savefile(state.range(0) != 0);
  tovarin::SavefileState savefile;
  savefile.File = tovarin::OpenExclusiveReadWrite(path);
  if (!savefile.File) {
    state.SkipWithError("cannot open the savefile");
    return;
  }
  savefile.FileName = path;
  tovarin::NullWindowSteps window;
  tovarin::MessageRecorder messages;
  for (auto _ : state) {
    savefile.ReleaseTables();
    tovarin::ReadAll(savefile, window, messages);
    if (!tovarin::WriteAll(savefile)) {
      state.SkipWithError("save failed");
      return;
    }
  }
  if (!LoadedEverything(savefile) || !messages.Messages.empty())
    state.SkipWithError("the savefile did not load in full");
  state.SetBytesProcessed(state.iterations() * kSavefileSize);
}

void BM_Load(benchmark::State& state) {
  const std::string& path = Savefile(state.range(0) != 0);
  tovarin::SavefileState savefile;
  savefile.File = tovarin::OpenReadOnly(path);
  if (!savefile.File) {
    state.SkipWithError("cannot open the savefile");
    return;
  }
  savefile.FileName = path;
  tovarin::NullWindowSteps window;
  tovarin::MessageRecorder messages;
  for (auto _ : state) {
    savefile.ReleaseTables();
    tovarin::ReadAll(savefile, window, messages);
  }
  if (!LoadedEverything(savefile) || !messages.Messages.empty())
    state.SkipWithError("the savefile did not load in full");
  state.SetBytesProcessed(state.iterations() * kSavefileSize);
}

// One save of an edit into the loaded 1 MiB savefile, alternating between two values of the level
// and of a skill so that every save writes: `WriteAll`, the writes and the sync with nothing
// around them, or the window's save (`Lifecycle::SaveFile`, no backup), which also compares the
// owned bytes with the file, checks the path twice, writes and syncs the journal and its folder
// before the writes, and removes it after them. The journals go to the scratch folder.
void Save(benchmark::State& state, bool journal) {
  const std::string& path = Savefile(false);
  ::setenv("XDG_DATA_HOME", Scratch().Path().c_str(), 1);
  tovarin::SavefileState savefile;
  tovarin::NullWindowSteps window;
  tovarin::MessageRecorder messages;
  tovarin::Lifecycle lifecycle(savefile, window, messages);
  lifecycle.SetMakeBackups(false);
  lifecycle.FormCreate({path});
  if (!savefile.IsOpen() || !LoadedEverything(savefile)) {
    state.SkipWithError("cannot open and load the savefile");
    return;
  }
  std::int32_t level = 1;
  for (auto _ : state) {
    level = 3 - level;
    savefile.Stats.Level = level;
    savefile.SkillsTable()[16] = static_cast<std::uint8_t>(level);
    if (journal) {
      lifecycle.SaveFile();
    } else if (!tovarin::WriteAll(savefile)) {
      state.SkipWithError("save failed");
      return;
    }
  }
  if (!messages.Messages.empty()) state.SkipWithError("the save showed a message");
  lifecycle.FormClose();
}

void BM_SaveWithoutJournal(benchmark::State& state) { Save(state, false); }
void BM_SaveWithJournal(benchmark::State& state) { Save(state, true); }

// Arg: 0 zero bytes, 1 random bytes.
BENCHMARK(BM_Baseline_WindowReads)->Arg(kZeros)->Arg(kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindSkillsPattern)->Arg(kZeros)->Arg(kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindWeaponSkillsPattern)->Arg(kZeros)->Arg(kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocateEquipmentTable)->Arg(kZeros)->Arg(kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_ReadFileOnce)->Arg(kZeros)->Arg(kRandom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullLoad)->Arg(kZeros)->Arg(kRandom)->Unit(benchmark::kMillisecond);
// Arg: 0 tables where the typical savefile has them, 1 tables near the end of the file.
BENCHMARK(BM_Baseline_ReadSavefileOnce)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveWithoutJournal)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveWithJournal)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
