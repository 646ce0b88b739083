// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The real tovarin-edit program killed right before each of its writes in turn (a preloaded shim
// of the suite's own ends it there), then run again on the file without edits: the file is
// exactly as before the edit or exactly as after it, and when the kill left it torn the second
// run says it put it back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

extern char** environ;

namespace tovarin {
namespace {

using test::TempFile;

constexpr int kKilled = 86;  // the shim's exit status

struct ProgramRun {
  int status = -1;  // the exit status, -1 when it did not exit
  std::string out;
};

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs tovarin-edit with `arguments`, the shim preloaded to kill it before write `killAt` (0: not
// at all, and no shim).
ProgramRun RunEdit(const std::vector<std::string>& arguments, long killAt, const std::string& scratch) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  if (killAt > 0) {
    environment.push_back(std::string("LD_PRELOAD=") + TOVARIN_KILL_SHIM);
    environment.push_back("TOVARIN_KILL_AT_WRITE=" + std::to_string(killAt));
  }
  std::vector<std::string> argv = {TOVARIN_EDIT_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> args, envs;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (std::string& e : environment) envs.push_back(e.data());
  envs.push_back(nullptr);

  const std::string out = scratch + "/out", err = scratch + "/err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  ProgramRun run;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envs.data()) == 0) {
    int status = 0;
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadText(out);
  return run;
}

TEST(KilledEdit, KilledBeforeEachWriteTheNextRunFindsTheFileBeforeOrAfter) {
#ifdef TOVARIN_SANITIZED
  GTEST_SKIP() << "the shim is not preloaded into programs built with the sanitizers";
#endif
  const std::vector<std::string> edits = {"Stats.Level=20", "Skills.Archery=20", "Spells[0].Knowledge=60",
                                          "Items[5].Charge=21"};
  const std::vector<std::uint8_t> before = test::TypicalSavefile().Build();
  std::vector<std::uint8_t> after;
  {
    TempFile file(before);
    std::vector<std::string> arguments = {file.Path()};
    arguments.insert(arguments.end(), edits.begin(), edits.end());
    ASSERT_EQ(RunEdit(arguments, 0, std::filesystem::path(file.Path()).parent_path().string()).status, 0);
    after = file.Read();
    ASSERT_NE(after, before);
  }

  int torn = 0, recovered = 0;
  for (long k = 1;; ++k) {
    ASSERT_LT(k, 1000) << "the program never finished";
    SCOPED_TRACE("killed before write " + std::to_string(k));
    TempFile file(before);
    const std::string scratch = std::filesystem::path(file.Path()).parent_path().string();
    std::vector<std::string> arguments = {file.Path()};
    arguments.insert(arguments.end(), edits.begin(), edits.end());
    const ProgramRun killed = RunEdit(arguments, k, scratch);
    if (killed.status == 0) {
      EXPECT_EQ(file.Read(), after);
      break;  // it made every write: k went past its last one
    }
    EXPECT_EQ(killed.status, kKilled);
    const std::vector<std::uint8_t> left = file.Read();
    if (left != before && left != after) ++torn;

    const ProgramRun next = RunEdit({file.Path()}, 0, scratch);
    EXPECT_EQ(next.status, 0);
    if (next.status != 0) continue;  // the next write index all the same
    const nlohmann::json summary = nlohmann::json::parse(next.out);
    const std::vector<std::uint8_t> now = file.Read();
    EXPECT_TRUE(now == before || now == after);
    if (summary["recovered"].get<bool>()) {
      ++recovered;
      EXPECT_EQ(now, before);
    } else {
      EXPECT_EQ(now, left) << "nothing to put back, and nothing changed";
      EXPECT_TRUE(left == before || left == after) << "a torn file was not put back";
    }
  }
  EXPECT_GT(torn, 0) << "no kill fell between two writes into the savefile";
  EXPECT_GE(recovered, torn);
}

}  // namespace
}  // namespace tovarin
