// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A savefile on disk for the tests that open, save and back up real files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "savefile/file_device.h"

namespace tovarin::test {

// A fresh folder in the system's temporary folder, named `prefix` and six random letters, readable
// by its owner only; its path in UTF-8.
std::string MakeTempFolder(std::string_view prefix);

// A file in a fresh temporary directory, removed with the object.
class TempFile {
 public:
  // `name` in UTF-8, as every path of the program's.
  explicit TempFile(const std::vector<std::uint8_t>& bytes, std::string_view name = "character.svg");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& Path() const { return path_; }
  // The file's bytes as they are on disk. Where a held file keeps every other reader out
  // (Windows), a test that reads a file the editor holds gives the editor's device: the bytes are
  // then read through its handle, as nothing else could read them.
  std::vector<std::uint8_t> Read(FileDevice* holder = nullptr) const;

 private:
  std::string dir_;
  std::string path_;
};

}  // namespace tovarin::test
