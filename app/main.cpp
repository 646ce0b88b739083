// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Tovarin-32: the character editor for Ulvane 0.9.9 savefiles.
#include <QApplication>
#include <string>
#include <vector>

#include "editor/application.h"
#include "editor/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  SetUpApplication();

  // The first argument is the savefile to open; further arguments are ignored. Its bytes go to the
  // file layer as they are (QApplication has taken its own options out of argv): a file name need
  // not be valid UTF-8.
  std::vector<std::string> arguments;
  if (argc > 1) arguments.emplace_back(argv[1]);
  TFormMain window(arguments);
  window.show();
  window.activateWindow();  // also where no window manager hands out the focus
  return QApplication::exec();
}
