// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A read-only file of any size that costs no memory: every byte reads as zero except the bytes
// placed in it. For the searches over files beyond 2 GiB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "savefile/file_device.h"

namespace tovarin::test {

class SparseDevice : public FileDevice {
 public:
  explicit SparseDevice(std::int64_t size) : size_(size) {}
  void Place(std::int64_t at, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t k = 0; k < bytes.size(); ++k) placed_[at + static_cast<std::int64_t>(k)] = bytes[k];
  }
  std::int64_t Seek(std::int64_t offset) override { return offset < 0 ? -1 : (position_ = offset); }
  std::int64_t Read(void* buffer, std::int64_t n) override {
    const std::int64_t count = std::max<std::int64_t>(0, std::min(n, size_ - position_));
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::memset(out, 0, static_cast<std::size_t>(count));
    const auto last = placed_.lower_bound(position_ + count);
    for (auto it = placed_.lower_bound(position_); it != last; ++it) out[it->first - position_] = it->second;
    position_ += count;
    readUpTo_ = std::max(readUpTo_, position_);
    ++reads_;
    return count;
  }
  std::int64_t Write(const void*, std::int64_t) override { return -1; }
  bool Sync() override { return true; }
  std::int64_t Size() const override { return size_; }
  int Reads() const { return reads_; }
  std::int64_t ReadUpTo() const { return readUpTo_; }  // the end of the furthest read

 private:
  std::int64_t size_;
  std::int64_t position_ = 0;
  std::map<std::int64_t, std::uint8_t> placed_;
  int reads_ = 0;
  std::int64_t readUpTo_ = 0;
};

}  // namespace tovarin::test
