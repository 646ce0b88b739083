// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The image of the savefile's owned bytes, and its comparison with the file.
#include "savefile/owned_bytes.h"

#include <algorithm>
#include <cstring>

namespace tovarin {

void OwnedBytes::Own(std::vector<std::pair<std::int64_t, std::int64_t>> ranges, std::int64_t fileSize) {
  regions_.clear();
  size_ = fileSize;
  position_ = 0;
  // Sorting by offset lets one pass merge. A range starting at or before the current end extends
  // it: (0,8), (4,8), (12,4) become one region [0,16).
  std::sort(ranges.begin(), ranges.end());
  std::int64_t start = -1, end = -1;
  // Each finished run becomes one zero-filled region.
  auto flush = [&] {
    if (start >= 0 && end > start)
      regions_.push_back({start, std::vector<std::uint8_t>(static_cast<std::size_t>(end - start))});
  };
  for (const auto& [offset, length] : ranges) {
    // Negative offsets and empty or negative lengths are skipped.
    if (offset < 0 || length <= 0) continue;
    if (start >= 0 && offset <= end) {
      end = std::max(end, offset + length);
      continue;
    }
    flush();
    start = offset;
    end = offset + length;
  }
  flush();
}

void OwnedBytes::Clear() {
  regions_.clear();
  // A size of -1 means unknown: SameAs then skips the size check and compares whole regions.
  size_ = -1;
  position_ = 0;
}

void OwnedBytes::ReadFrom(FileDevice& file) {
  size_ = file.Size();
  for (Region& r : regions_) {
    std::vector<std::uint8_t> now(r.Bytes.size());
    const std::int64_t got = file.ReadAt(r.Offset, now.data(), static_cast<std::int64_t>(now.size()));
    // A short read copies only the bytes it got; the rest of the region keeps its old bytes.
    if (got > 0) std::copy_n(now.begin(), got, r.Bytes.begin());
  }
}

bool OwnedBytes::SameAs(FileDevice& file) const {
  if (size_ >= 0 && file.Size() != size_) return false;
  std::vector<std::uint8_t> now;
  for (const Region& r : regions_) {
    // Only the bytes that lie inside the file as it was are compared.
    auto length = static_cast<std::int64_t>(r.Bytes.size());
    // Bytes past the old end of the file are not compared. With a size of 100, a region of 8 bytes
    // at offset 96 compares 4.
    if (size_ >= 0) length = std::clamp<std::int64_t>(size_ - r.Offset, 0, length);
    if (length == 0) continue;
    now.resize(static_cast<std::size_t>(length));
    // A short read counts as a change.
    if (file.ReadAt(r.Offset, now.data(), length) != length) return false;
    if (!std::equal(now.begin(), now.end(), r.Bytes.begin())) return false;
  }
  return true;
}

std::int64_t OwnedBytes::Seek(std::int64_t offset) {
  if (offset < 0) return -1;
  position_ = offset;
  return position_;
}

std::int64_t OwnedBytes::Read(void* buffer, std::int64_t n) {
  if (n <= 0) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  // Bytes outside every region read as zero, and all n are reported read, even past Size().
  std::memset(out, 0, static_cast<std::size_t>(n));
  for (const Region& r : regions_) {
    const std::int64_t from = std::max(position_, r.Offset);
    // The overlap of [position_, position_ + n) with the region; it is empty when from >= to.
    const std::int64_t to = std::min(position_ + n, r.Offset + static_cast<std::int64_t>(r.Bytes.size()));
    if (from < to)
      std::memcpy(out + (from - position_), r.Bytes.data() + (from - r.Offset), static_cast<std::size_t>(to - from));
  }
  position_ += n;
  return n;
}

std::int64_t OwnedBytes::Write(const void* buffer, std::int64_t n) {
  if (n <= 0) return 0;
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  for (Region& r : regions_) {
    const std::int64_t from = std::max(position_, r.Offset);
    const std::int64_t to = std::min(position_ + n, r.Offset + static_cast<std::int64_t>(r.Bytes.size()));
    // Bytes outside the regions are dropped, yet n is still returned and the position advances by
    // n.
    if (from < to)
      std::memcpy(r.Bytes.data() + (from - r.Offset), in + (from - position_), static_cast<std::size_t>(to - from));
  }
  position_ += n;
  return n;
}

}  // namespace tovarin
