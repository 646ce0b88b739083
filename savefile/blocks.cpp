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
  if (file.Seek(kCharacterNameOffset) != kCharacterNameOffset) return 0;
  int got = 0;
  while (got < kCharacterNameLength) {
    const std::int64_t n = file.Read(buffer.data() + got, kCharacterNameLength - got);
    if (n <= 0) break;
    got += static_cast<int>(n);
  }
  return got;
}

std::string CharacterNameOf(const std::array<char, 15>& buffer) {
  const auto end = std::find(buffer.begin(), buffer.begin() + kCharacterNameLength, '\0');
  return std::string(buffer.begin(), end);
}

}  // namespace tovarin
