// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The character's name and the indexed views of the fixed-offset blocks.
#include "savefile/blocks.h"

#include <algorithm>

namespace tovarin {

std::int32_t& HistoryBlock::Stage(int stage) {
  switch (stage) {
    case 0: return EarlyChildhood;
    case 1: return Childhood;
    case 2: return Youth;
    default: return YoungAdulthood;
  }
}

std::int32_t& AchievementsBlock::Flag(int k) {
  switch (k) {
    case 0: return WonGame;
    case 1: return OuttaLuck;
    case 2: return Khelavaster;
    case 3: return ThievesGuild;
    case 4: return CatLord;
    case 5: return CrownedChampion;
    case 6: return FallenChampion;
    default: return ParagonOfOrder;
  }
}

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
