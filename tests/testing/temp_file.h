// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A savefile on disk for the tests that open, save and back up real files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovarin::test {

// A file in a fresh temporary directory, removed with the object.
class TempFile {
 public:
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
