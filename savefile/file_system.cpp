// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What every file system shares: reading a small file whole.
#include "savefile/file_system.h"

namespace tovarin {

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
