// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The character's name and the indexed views of the fixed-offset blocks.
#include "savefile/blocks.h"

#include <algorithm>
#include <string>

namespace tovarin {

namespace {

// Field k of a record of int32 fields in record order; the last one for any other k.
template <class Block> std::int32_t& NthField(Block& block, int k) {
  std::int32_t* match = nullptr;
  std::int32_t* last = nullptr;
  int at = 0;
  block.ForEachField([&](std::int32_t& field) {
    if (at == k) match = &field;
    last = &field;
    ++at;
  });
  return match != nullptr ? *match : *last;
}

}  // namespace

std::string StoredFieldName(std::string_view name, int index) {
  std::string text(name);
  if (index >= 0) text += "[" + std::to_string(index) + "]";
  return text;
}

std::int32_t& HistoryBlock::Stage(int stage) { return NthField(*this, stage); }

std::int32_t& AchievementsBlock::Flag(int k) { return NthField(*this, k); }

int ReadCharacterName(FileDevice& file, std::array<char, 15>& buffer) {
  buffer.fill(0);
  const std::int64_t got = file.ReadAt(kCharacterNameOffset, buffer.data(), kCharacterNameLength);
  return got > 0 ? static_cast<int>(got) : 0;
}

std::string CharacterNameOf(const std::array<char, 15>& buffer) {
  const auto end = std::find(buffer.begin(), buffer.begin() + kCharacterNameLength, '\0');
  return std::string(buffer.begin(), end);
}

}  // namespace tovarin
