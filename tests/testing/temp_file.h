// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A savefile on disk for the tests that open, save and back up real files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  std::vector<std::uint8_t> Read() const;

 private:
  std::string dir_;
  std::string path_;
};

}  // namespace tovarin::test
