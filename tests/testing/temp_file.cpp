// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/temp_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "savefile/wide_text.h"
#include "tests/testing/other_program.h"

namespace tovarin::test {

namespace fs = std::filesystem;

std::string MakeTempFolder(std::string_view prefix) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937_64 random(seed());
  // The range ends at sizeof - 2 because the last array element is the terminating null, so only
  // the 36 letters and digits are picked.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  const fs::path temporary = fs::temp_directory_path();
  // create_directory returns false without an error when the name already exists, so another name
  // is tried; any real error throws at once, and after 1000 taken names it gives up.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::string name(prefix);
    for (int k = 0; k < 6; ++k) name += kLetters[pick(random)];
    const fs::path folder = temporary / NativePath(name);
    std::error_code error;
    if (fs::create_directory(folder, error)) {
      // perm_options::replace sets exactly owner read, write and execute, dropping whatever the
      // default permissions allowed.
      fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
      return PathText(folder);
    }
    if (error) throw std::runtime_error("cannot create a temporary folder: " + error.message());
  }
  throw std::runtime_error("cannot create a temporary folder: every name is taken");
}

TempFile::TempFile(const std::vector<std::uint8_t>& bytes, std::string_view name)
    : dir_(MakeTempFolder("tovarin-test-")), path_(PathText(NativePath(dir_) / NativePath(name))) {
  std::ofstream out(NativePath(path_), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream's state after write covers both a file that could not be opened and a write that
  // fell short.
  if (!out) throw std::runtime_error("cannot write " + path_);
}

TempFile::~TempFile() {
  std::error_code ignored;
  // Removes the folder and everything in it; errors are discarded so the destructor never throws.
  fs::remove_all(NativePath(dir_), ignored);
}

std::vector<std::uint8_t> TempFile::Read(FileDevice* holder) const {
  // With a holder on such a platform, the bytes are read through its handle, sized from its
  // Size(); a negative size gives an empty read.
  if (kHeldFilesKeepOthersOut && holder != nullptr) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(holder->Size(), 0)));
    const auto size = static_cast<std::int64_t>(bytes.size());
    if (holder->ReadAt(0, bytes.data(), size) != size) throw std::runtime_error("cannot read " + path_);
    return bytes;
  }
  // A file that cannot be opened yields an empty vector, because the iterator over a failed stream
  // starts at its end.
  std::ifstream in(NativePath(path_), std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tovarin::test
