// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Peak memory of a load: the resident set (ru_maxrss) of a process that opens a savefile and
// reads it as the editor does, for a 1 MiB and a 64 MiB file with every table near the end, next
// to a process that only opens the file and checks its signature, and to one that holds the whole
// file in memory (which shows what a load that grew with the file would cost). Beside them, the
// backup a save makes first: a process that opens the file and copies it into a backup folder,
// which reads in bounded pieces and so should cost no more than a load.
//
//   tovarin_load_memory            builds both files in a scratch directory and prints the table
//   tovarin_load_memory make FILE MIB | open FILE | load FILE | hold FILE | backup FILE FOLDER
//                                  one step, in its own process
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "savefile/backups.h"
#include "savefile/file_device.h"
#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/state.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int Make(const std::string& path, std::int64_t mebibytes) {
  const auto bytes = tovarin::bench::SavefileWithTablesNearEnd(mebibytes << 20);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}

// Opens and checks the signature; with `load`, reads everything as the editor's load does.
// Exit 0 only when everything the file holds was loaded without a message.
int OpenAndLoad(const std::string& path, bool load) {
  tovarin::SavefileState state;
  tovarin::MessageRecorder messages;
  state.File = tovarin::OpenReadOnly(path);
  if (!state.File) return 2;
  state.FileName = path;
  if (!tovarin::CheckVersion(state, messages)) return 2;
  if (!load) return 0;
  tovarin::NullWindowSteps window;
  tovarin::ReadAll(state, window, messages);
  const bool all =
      state.SkillsLoaded() && state.WeaponSkillsLoaded() && state.SpellsLoaded() && state.EquipmentLoaded();
  return all && messages.Messages.empty() ? 0 : 3;
}

// Reads the whole file into memory.
int Hold(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes(static_cast<std::size_t>(fs::file_size(path)));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return in && bytes.front() == 0 ? 0 : 1;
}

// Copies the file into a backup in `folder`, as a save does before its first write.
int Backup(const std::string& path, const std::string& folder) {
  auto file = tovarin::OpenReadOnly(path);
  if (!file) return 2;
  return tovarin::MakeBackup(*file, path, folder).Made ? 0 : 1;
}

// Runs this program again with `arguments`; returns the child's peak resident set in KiB, or -1
// when it failed.
long RunChild(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  std::string self = "/proc/self/exe";
  argv.push_back(self.data());
  std::vector<std::string> copies = arguments;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

int Report() {
  char pattern[] = "/tmp/tovarin-memory-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (dir == nullptr) return 1;
  int failures = 0;
  std::printf("%-8s %16s %16s %12s %20s %14s\n", "file", "open only (KiB)", "full load (KiB)", "difference",
              "whole file (KiB)", "backup (KiB)");
  for (std::int64_t mebibytes : {1, 64}) {
    const std::string path = std::string(dir) + "/" + std::to_string(mebibytes) + ".svg";
    if (RunChild({"make", path, std::to_string(mebibytes)}) < 0) {
      std::fprintf(stderr, "could not build %s\n", path.c_str());
      ++failures;
      continue;
    }
    const long opened = RunChild({"open", path});
    const long loaded = RunChild({"load", path});
    const long held = RunChild({"hold", path});
    const long backedUp = RunChild({"backup", path, std::string(dir) + "/backups"});
    if (opened < 0 || loaded < 0 || held < 0 || backedUp < 0) {
      std::fprintf(stderr, "the %lld MiB file did not load in full\n", static_cast<long long>(mebibytes));
      ++failures;
    }
    std::printf("%5lld MiB %16ld %16ld %12ld %20ld %14ld\n", static_cast<long long>(mebibytes), opened, loaded,
                loaded - opened, held, backedUp);
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Report();
  if (args.size() == 3 && args[0] == "make") return Make(args[1], std::stoll(args[2]));
  if (args.size() == 2 && args[0] == "open") return OpenAndLoad(args[1], false);
  if (args.size() == 2 && args[0] == "load") return OpenAndLoad(args[1], true);
  if (args.size() == 2 && args[0] == "hold") return Hold(args[1]);
  if (args.size() == 3 && args[0] == "backup") return Backup(args[1], args[2]);
  std::fprintf(stderr,
               "usage: tovarin_load_memory [make FILE MIB | open FILE | load FILE | hold FILE | backup FILE FOLDER]\n");
  return 2;
}
