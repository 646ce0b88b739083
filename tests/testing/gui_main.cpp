// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The main() of every widget test: a QApplication on the offscreen platform running the
// GoogleTest cases, each with a fresh home folder of its own (home_folders.h).
#include <QApplication>

#include <gtest/gtest.h>

#include "tests/testing/home_folders.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  tovarin::test::UseFreshHomeFolders();
  return RUN_ALL_TESTS();
}
