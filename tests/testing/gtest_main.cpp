// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The main() of every core test: GoogleTest with a fresh home folder for each test case.
#include <gtest/gtest.h>

#include "tests/testing/home_folders.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tovarin::test::UseFreshHomeFolders();
  return RUN_ALL_TESTS();
}
