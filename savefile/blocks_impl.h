// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Template bodies of ReadBlock and WriteBlock; included by blocks.h only.
#pragma once

#include <type_traits>

#include "savefile/le.h"

namespace tovarin::detail {

// Writes each field that ForEachField visits as one four-byte word through PutU32, in visiting
// order, so the k-th field lands at offset 4k of the array. The const_cast is only there to reach
// ForEachField. The lambda only reads the fields.
template <class Block> std::array<std::uint8_t, Block::Length> EncodeBlock(const Block& block) {
  std::array<std::uint8_t, Block::Length> raw{};
  std::size_t at = 0;
  const_cast<Block&>(block).ForEachField([&](auto& field) {
    PutU32(raw.data() + at, static_cast<std::uint32_t>(field));
    at += 4;
  });
  return raw;
}

// Reverses EncodeBlock: each field, in the same visiting order, takes the four-byte word at its
// offset, cast to the field's own type.
template <class Block> void DecodeBlock(Block& block, const std::array<std::uint8_t, Block::Length>& raw) {
  std::size_t at = 0;
  block.ForEachField([&](auto& field) {
    field = static_cast<std::remove_reference_t<decltype(field)>>(GetU32(raw.data() + at));
    at += 4;
  });
}

}  // namespace tovarin::detail

namespace tovarin {

// Starts from the block's current encoding, so bytes of a piece that is read short or not at all
// keep the block's present values. Only positive read counts are added. Example: pieces of 8 and 4
// bytes and a Length of 12: if the second read fails, total is 8, so the result is false, yet the
// block is still decoded with its first 8 bytes updated.
template <class Block> bool ReadBlock(FileDevice& file, Block& block) {
  auto raw = detail::EncodeBlock(block);
  std::int64_t total = 0;
  std::size_t at = 0;
  for (const Piece& piece : Block::Pieces) {
    // A piece whose seek does not land is skipped.
    const std::int64_t got = file.ReadAt(piece.FileOffset, raw.data() + at, piece.Length);
    if (got > 0) total += got;
    at += static_cast<std::size_t>(piece.Length);
  }
  detail::DecodeBlock(block, raw);
  return total == Block::Length;
}

// A failed piece does not stop the loop, so every later piece is still written; the result is
// false if any piece wrote fewer bytes than its Length.
template <class Block> bool WriteBlock(FileDevice& file, const Block& block) {
  const auto raw = detail::EncodeBlock(block);
  bool complete = true;
  std::size_t at = 0;
  for (const Piece& piece : Block::Pieces) {
    if (file.WriteAt(piece.FileOffset, raw.data() + at, piece.Length) != piece.Length) complete = false;
    at += static_cast<std::size_t>(piece.Length);
  }
  return complete;
}

}  // namespace tovarin
