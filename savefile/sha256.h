// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// SHA-256, from the system's cryptographic library: the checksum of a save journal and the keys
// of the journal and backup folders.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace tovarin {

using Sha256Digest = std::array<std::uint8_t, 32>;

// A running SHA-256 over the bytes given to Update, in order. Finish gives the digest and starts
// a new message. Throws std::bad_alloc when the library cannot set up a context.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(const void* data, std::size_t size);
  Sha256Digest Finish();

 private:
  struct Context;  // the library's own, in the platform's file
  std::unique_ptr<Context> context_;
};

Sha256Digest Sha256Of(const void* data, std::size_t size);

// The digest as 64 lower-case hexadecimal digits.
std::string HexOf(const Sha256Digest& digest);

}  // namespace tovarin
