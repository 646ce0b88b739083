// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What every file system shares: reading a small file whole, copying a file's data.
#include "savefile/file_system.h"

#include <algorithm>
#include <new>

namespace tovarin {

std::string CopyFileData(FileDevice& file, std::int64_t size, NewFile& copy, std::int64_t chunk) {
  std::unique_ptr<std::uint8_t[]> buffer;
  try {
    buffer = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(std::min(size, chunk)) + 1);
  } catch (const std::bad_alloc&) {
    return std::make_error_code(std::errc::not_enough_memory).message();
  }
  std::int64_t at = 0;
  while (at < size) {
    const std::int64_t data = file.DataAt(at);
    if (data < 0 || data >= size) break;
    const std::int64_t hole = std::min(std::max(file.HoleAt(data), data + 1), size);
    for (std::int64_t from = data; from < hole;) {
      const std::int64_t n = std::min(hole - from, chunk);
      const std::int64_t got = file.ReadAt(from, buffer.get(), n);
      if (got != n) return "the savefile could not be read in full";
      if (const std::error_code error = copy.WriteAt(from, buffer.get(), n)) return error.message();
      from += n;
    }
    at = hole;
  }
  // The length, with any hole at the end.
  if (const std::error_code error = copy.SetSize(size)) return error.message();
  return {};
}

bool ReadWholeFile(FileSystem& files, const std::string& path, std::int64_t limit, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const std::unique_ptr<FileDevice> file = files.OpenReadOnly(path);
  if (!file) return false;
  const std::int64_t size = file->Size();
  if (size < 0 || size > limit) return false;
  bytes.resize(static_cast<std::size_t>(size));
  if (size > 0 && file->ReadAt(0, bytes.data(), size) != size) return false;
  // Nothing more than the size said.
  std::uint8_t extra = 0;
  return file->ReadAt(size, &extra, 1) == 0;
}

}  // namespace tovarin
