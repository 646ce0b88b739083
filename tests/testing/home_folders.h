// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Every test runs with a home folder of its own: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME and XDG_STATE_HOME point into a fresh temporary folder for each test case, and
// the folder is removed after it. Nothing a test saves (backups included) reaches a real home
// folder, and no two tests, in one run or in parallel runs, share what they saved there.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tovarin::test {

class FreshHomeFolders : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo& info) override;
  void OnTestEnd(const testing::TestInfo& info) override;
  // The home folder of the running test.
  static const std::string& Current();

 private:
  std::string home_;
};

// Adds FreshHomeFolders to the listeners of the running GoogleTest program.
void UseFreshHomeFolders();

}  // namespace tovarin::test
