// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// One image of every byte of the savefile that the editor owns: the loaded blocks and tables,
// each byte held once where parts share it, as the file held them when last read or written.
// Before a save writes, the image is compared with the file, so that a save never silently
// overwrites what another program wrote there meanwhile.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "savefile/file_device.h"

namespace tovarin {

// The image is a device of its own: the save's writes, replayed into it, keep it as the file now
// is. Seeks always land; bytes outside the owned regions are neither held nor reported.
class OwnedBytes : public FileDevice {
 public:
  // Owns the given (offset, length) ranges, merged where they meet or overlap, zero-filled, of a
  // file of `fileSize` bytes (-1 when unknown). Replaces whatever was owned.
  void Own(std::vector<std::pair<std::int64_t, std::int64_t>> ranges, std::int64_t fileSize);
  void Clear();
  bool Empty() const { return regions_.empty(); }

  // Reads the owned bytes and the size from the file again; bytes the file no longer has keep
  // what they held.
  void ReadFrom(FileDevice& file);
  // Whether the file still has the size and every owned byte that the image holds. A byte that
  // cannot be read counts as changed.
  bool SameAs(FileDevice& file) const;

  std::int64_t Seek(std::int64_t offset) override;
  std::int64_t Read(void* buffer, std::int64_t n) override;
  std::int64_t Write(const void* buffer, std::int64_t n) override;
  bool Sync() override { return true; }
  std::int64_t Size() const override { return size_; }

  struct Region {
    std::int64_t Offset = 0;
    std::vector<std::uint8_t> Bytes;
  };
  const std::vector<Region>& Regions() const { return regions_; }

 private:
  std::vector<Region> regions_;  // ascending, apart from each other
  std::int64_t size_ = -1;
  std::int64_t position_ = 0;
};

}  // namespace tovarin
