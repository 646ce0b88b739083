// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Writes the fuzzer's seed savefiles (tests/testing/seed_savefiles.h) into a folder.
// Usage: tovarin_fuzz_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/testing/seed_savefiles.h"

namespace {

bool Write(const std::filesystem::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(folder / (name + ".svg"), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argc > 0 ? argv[0] : "tovarin_fuzz_seeds");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);

  const std::vector<tovarin::test::SeedSavefile> seeds = tovarin::test::SeedSavefiles();
  bool ok = true;
  for (const auto& seed : seeds) ok = Write(folder, seed.Name, seed.Bytes) && ok;
  std::printf("%zu seed savefiles in %s\n", seeds.size(), folder.string().c_str());
  return ok ? 0 : 1;
}
