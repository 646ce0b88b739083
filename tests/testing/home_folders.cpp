// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/home_folders.h"

#include <filesystem>

#include "savefile/wide_text.h"
#include "tests/testing/environment.h"
#include "tests/testing/temp_file.h"

namespace tovarin::test {
namespace {

std::string currentHome;

struct HomeVariable {
  const char* Name;
  const char* Below;  // the folder below the home folder
};
constexpr HomeVariable kVariables[] = {
    {"HOME", ""},
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_CACHE_HOME", ".cache"},
    {"XDG_STATE_HOME", ".local/state"},
};

// Gives the owner every right on a folder and the folders below it, which a test may have taken away.
void MakeRemovable(const std::filesystem::path& folder) {
  std::error_code ignored;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ignored))) return;
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) MakeRemovable(entry.path());
}

}  // namespace

void FreshHomeFolders::OnTestStart(const testing::TestInfo&) {
  home_ = MakeTempFolder("tovarin-home-");
  currentHome = home_;
  for (const HomeVariable& v : kVariables) {
    const std::filesystem::path folder = (NativePath(home_) / v.Below).make_preferred();
    std::filesystem::create_directories(folder);
    SetVariable(v.Name, PathText(folder));
  }
}

void FreshHomeFolders::OnTestEnd(const testing::TestInfo&) {
  MakeRemovable(NativePath(home_));
  std::error_code ignored;
  std::filesystem::remove_all(NativePath(home_), ignored);
  home_.clear();
  currentHome.clear();
}

const std::string& FreshHomeFolders::Current() { return currentHome; }

void UseFreshHomeFolders() { testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeFolders); }

}  // namespace tovarin::test
