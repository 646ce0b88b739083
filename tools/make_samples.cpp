// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Writes savefiles to compare two builds of the tools on: the typical savefile of the tests and
// COUNT random ones (the same for the same COUNT), as typical.svg and generated-NNN.svg.
// Usage: tovarin_make_samples FOLDER COUNT
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "savefile/wide_text.h"
#include "tests/testing/generated_savefile.h"
#include "tests/testing/typical_savefile.h"

namespace {

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tovarin_make_samples FOLDER COUNT\n";
    return 2;
  }
  const std::filesystem::path folder = tovarin::NativePath(argv[1]);
  const int count = std::atoi(argv[2]);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  bool written = Write(folder / "typical.svg", tovarin::test::TypicalSavefile().Build());
  tovarin::test::SavefileGenerator generator(0x5A3D1E);
  for (int k = 0; k < count && written; ++k) {
    std::string name = std::to_string(k);
    name = "generated-" + std::string(3 - std::min<std::size_t>(name.size(), 3), '0') + name + ".svg";
    written = Write(folder / name, generator.Next().bytes);
  }
  if (!written) {
    std::cerr << "tovarin_make_samples: cannot write into " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
