// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The positional reads and writes every device shares, and the in-memory device the tests and
// tools use.
#include "savefile/file_device.h"

#include <algorithm>
#include <cstring>

namespace tovarin {
namespace {

// Moves n bytes through step(done, remaining) until all have moved or a step moves nothing.
template <class Step> std::int64_t Complete(Step step, std::int64_t n) {
  std::int64_t done = 0;
  while (done < n) {
    const std::int64_t moved = step(done, n - done);
    // A failure on the first step reports -1, but a failure after some bytes have moved returns
    // what moved so far. For example, with n = 10, a step that moves 4 and then fails gives 4.
    if (moved < 0 && done == 0) return -1;
    // Zero means the device has nothing more to give, so the loop stops instead of spinning.
    if (moved <= 0) break;
    done += moved;
  }
  return done;
}

}  // namespace

std::int64_t FileDevice::ReadAt(std::int64_t offset, void* buffer, std::int64_t n) {
  // The seek must land exactly on offset. MemoryDevice accepts any non-negative offset, even one
  // past its end.
  if (offset < 0 || Seek(offset) != offset) return -1;
  auto* out = static_cast<std::uint8_t*>(buffer);
  // The lambda offsets the buffer by the count already moved, so each step continues where the
  // last one stopped.
  return Complete([&](std::int64_t done, std::int64_t rest) { return Read(out + done, rest); }, n);
}

std::int64_t FileDevice::WriteAt(std::int64_t offset, const void* buffer, std::int64_t n) {
  if (offset < 0 || Seek(offset) != offset) return -1;
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  return Complete([&](std::int64_t done, std::int64_t rest) { return Write(in + done, rest); }, n);
}

MemoryDevice::MemoryDevice(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

std::int64_t MemoryDevice::Seek(std::int64_t offset) {
  if (offset < 0) return -1;
  position_ = offset;
  return position_;
}

std::int64_t MemoryDevice::Read(void* buffer, std::int64_t n) {
  const auto size = static_cast<std::int64_t>(bytes_.size());
  if (n <= 0 || position_ >= size) return 0;
  // The count is clipped to the bytes left. With a size of 8, position 6 and n = 5, two bytes
  // move.
  const std::int64_t count = std::min(n, size - position_);
  std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(count));
  position_ += count;
  return count;
}

std::int64_t MemoryDevice::Write(const void* buffer, std::int64_t n) {
  const auto size = static_cast<std::int64_t>(bytes_.size());
  // Writing never grows the bytes; only Resize does.
  if (n <= 0 || position_ >= size) return 0;
  const std::int64_t count = std::min(n, size - position_);
  std::memcpy(bytes_.data() + position_, buffer, static_cast<std::size_t>(count));
  position_ += count;
  return count;
}

std::error_code MemoryDevice::Resize(std::int64_t size) {
  if (size < 0) return std::make_error_code(std::errc::invalid_argument);
  // Growing fills with zeros. position_ stays where it was, even if it is now past the end.
  bytes_.resize(static_cast<std::size_t>(size));
  return {};
}

}  // namespace tovarin
