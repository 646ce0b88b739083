// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/other_program.h"

#include <filesystem>
#include <fstream>

#include "savefile/wide_text.h"

namespace tovarin::test {

namespace fs = std::filesystem;

// Carries out file changes through fresh standard-library handles of its own, never the editor's,
// each path first converted by NativePath, and reports whether the system allowed each change. The
// write opens the existing file for both reading and writing, so a missing file makes it fail
// rather than be created.
bool WriteAsAnotherProgram(const std::string& path, std::int64_t offset, const std::vector<std::uint8_t>& bytes) {
  std::fstream file(NativePath(path), std::ios::binary | std::ios::in | std::ios::out);
  if (!file.is_open()) return false;
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.flush();
  // The stream state tested here covers the seek, the write and the flush together.
  return static_cast<bool>(file);
}

bool ResizeAsAnotherProgram(const std::string& path, std::int64_t size) {
  std::error_code error;
  fs::resize_file(NativePath(path), static_cast<std::uintmax_t>(size), error);
  return !error;
}

bool ReplaceAsAnotherProgram(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const fs::path target = NativePath(path);
  const fs::path written = NativePath(path + ".new");
  {
    std::ofstream file(written, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return false;
  }
  std::error_code error;
  // The rename replaces an existing target in one step, so a refused rename leaves the old file
  // whole.
  fs::rename(written, target, error);
  if (!error) return true;
  // Whatever the removal reports, the result stays false.
  fs::remove(written, error);
  return false;
}

bool RemoveAsAnotherProgram(const std::string& path) {
  std::error_code error;
  // A missing file and an error both give false.
  return fs::remove(NativePath(path), error) && !error;
}

void MakeLink(const std::string& target, const std::string& link) {
#ifdef _WIN32
  fs::create_hard_link(NativePath(target), NativePath(link));
#else
  fs::create_symlink(NativePath(target), NativePath(link));
#endif
}

std::int64_t FileSizeOf(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(NativePath(path), error);
  // Any error becomes -1 and is never cast from the error sentinel.
  return error ? -1 : static_cast<std::int64_t>(size);
}

}  // namespace tovarin::test
