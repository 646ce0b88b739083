// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The fixed-offset blocks of an Ulvane 0.9.9 savefile: plain records of 32-bit fields in file
// order, each made of one or more pieces at fixed file offsets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "savefile/file_device.h"

namespace tovarin {

inline constexpr std::array<std::uint8_t, 3> kVersionSignature = {0x00, 0x09, 0x09};
inline constexpr std::int64_t kCharacterNameOffset = 4;
inline constexpr int kCharacterNameLength = 12;
inline constexpr std::int64_t kTurnCounterOffset = 14820;

// File offsets of the scattered fields: 0-11 Background, 12-25 Stats, 26-33 Achievements.
inline constexpr std::array<std::int32_t, 34> FixedOffsetTable = {
    20,    24,    28,    33404, 33408, 33420, 33424, 33428, 33432, 33436, 33876, 34016,
    14732, 14736, 14740, 14800, 14804, 14816, 14852, 33304, 33360, 33364, 33380, 33456,
    33868, 34080, 33444, 33564, 33600, 33736, 33808, 33848, 33852, 34124};

// One contiguous run of a block in the file. Pieces fill the record in order, back to back.
struct Piece {
  std::int32_t FileOffset;
  std::int32_t Length;
};

// Each block type provides:
//   static constexpr int Length;                    bytes in the file and in the record
//   static constexpr std::array<Piece, K> Pieces;   in record order
//   template <class Self, class F> static void Fields(Self& self, F&& f);
//                                                   f(name, member) for every member in record
//                                                   order, by the name the savefile's readers use
// and gets from NamedFields:
//   template <class F> void ForEachField(F&& f);    f(field) for every 32-bit field in order
// Bit sets are uint32_t; every other field is int32_t; an array member is the fields name[0],
// name[1], ... in turn.

// f(name, index, field) for every 32-bit field of a block's record in record order: index is the
// element of an array member, -1 for any other. Block may be const.
template <class Block, class F> void ForEachStoredField(Block& block, F&& f) {
  std::remove_const_t<Block>::Fields(block, [&f](std::string_view name, auto& member) {
    if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(member)>>) {
      f(name, -1, member);
    } else {
      for (std::size_t k = 0; k < member.size(); ++k) f(name, static_cast<int>(k), member[k]);
    }
  });
}

// A field's stored name: "Level"; an array's element as "Attribute[3]".
std::string StoredFieldName(std::string_view name, int index);

template <class Block> struct NamedFields {
  template <class F> void ForEachField(F&& f) {
    ForEachStoredField(static_cast<Block&>(*this), [&f](std::string_view, int, auto& field) { f(field); });
  }
};

struct ElapsedTimeBlock : NamedFields<ElapsedTimeBlock> {
  std::int32_t Seconds = 0, Minutes = 0, Hours = 0, Days = 0, Years = 0;
  static constexpr int Length = 20;
  static constexpr std::array<Piece, 1> Pieces = {{{34020, 20}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) {
    f("Seconds", self.Seconds);
    f("Minutes", self.Minutes);
    f("Hours", self.Hours);
    f("Days", self.Days);
    f("Years", self.Years);
  }
};

struct BackgroundBlock : NamedFields<BackgroundBlock> {
  std::int32_t Race = 0, Class = 0, Sex = 0, Age = 0, UnnaturalAge = 0, EyeColor = 0, HairColor = 0, Complexion = 0,
               Height = 0, Weight = 0, Scars = 0, Birthday = 0;
  static constexpr int Length = 48;
  static constexpr std::array<Piece, 12> Pieces = {{{FixedOffsetTable[0], 4},
                                                    {FixedOffsetTable[1], 4},
                                                    {FixedOffsetTable[2], 4},
                                                    {FixedOffsetTable[3], 4},
                                                    {FixedOffsetTable[4], 4},
                                                    {FixedOffsetTable[5], 4},
                                                    {FixedOffsetTable[6], 4},
                                                    {FixedOffsetTable[7], 4},
                                                    {FixedOffsetTable[8], 4},
                                                    {FixedOffsetTable[9], 4},
                                                    {FixedOffsetTable[10], 4},
                                                    {FixedOffsetTable[11], 4}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) {
    f("Race", self.Race);
    f("Class", self.Class);
    f("Sex", self.Sex);
    f("Age", self.Age);
    f("UnnaturalAge", self.UnnaturalAge);
    f("EyeColor", self.EyeColor);
    f("HairColor", self.HairColor);
    f("Complexion", self.Complexion);
    f("Height", self.Height);
    f("Weight", self.Weight);
    f("Scars", self.Scars);
    f("Birthday", self.Birthday);
  }
};

struct HistoryBlock : NamedFields<HistoryBlock> {
  std::int32_t EarlyChildhood = 0, Childhood = 0, Youth = 0, YoungAdulthood = 0;
  static constexpr int Length = 16;
  static constexpr std::array<Piece, 1> Pieces = {{{14876, 16}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) {
    f("EarlyChildhood", self.EarlyChildhood);
    f("Childhood", self.Childhood);
    f("Youth", self.Youth);
    f("YoungAdulthood", self.YoungAdulthood);
  }
  // Stage 0..3 in the order above.
  std::int32_t& Stage(int stage);
};

struct StatsBlock : NamedFields<StatsBlock> {
  std::int32_t CompanionsKilled = 0, HP = 0, MaxHP = 0, TurnsHP = 0, TurnsPP = 0, Level = 0, Experience = 0, PP = 0,
               MaxPP = 0, Alcohol = 0, Satiation = 0, Alignment = 0, Corruption = 0, Speed = 0;
  static constexpr int Length = 56;
  static constexpr std::array<Piece, 14> Pieces = {{{FixedOffsetTable[12], 4},
                                                    {FixedOffsetTable[13], 4},
                                                    {FixedOffsetTable[14], 4},
                                                    {FixedOffsetTable[15], 4},
                                                    {FixedOffsetTable[16], 4},
                                                    {FixedOffsetTable[17], 4},
                                                    {FixedOffsetTable[18], 4},
                                                    {FixedOffsetTable[19], 4},
                                                    {FixedOffsetTable[20], 4},
                                                    {FixedOffsetTable[21], 4},
                                                    {FixedOffsetTable[22], 4},
                                                    {FixedOffsetTable[23], 4},
                                                    {FixedOffsetTable[24], 4},
                                                    {FixedOffsetTable[25], 4}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) {
    f("CompanionsKilled", self.CompanionsKilled);
    f("HP", self.HP);
    f("MaxHP", self.MaxHP);
    f("TurnsHP", self.TurnsHP);
    f("TurnsPP", self.TurnsPP);
    f("Level", self.Level);
    f("Experience", self.Experience);
    f("PP", self.PP);
    f("MaxPP", self.MaxPP);
    f("Alcohol", self.Alcohol);
    f("Satiation", self.Satiation);
    f("Alignment", self.Alignment);
    f("Corruption", self.Corruption);
    f("Speed", self.Speed);
  }
};

// Index order of both arrays: Strength, Learning, Willpower, Dexterity, Toughness, Charisma,
// Appearance, Mana, Perception.
struct AttributesBlock : NamedFields<AttributesBlock> {
  std::array<std::int32_t, 9> Attribute{};
  std::array<std::int32_t, 9> MaxAttribute{};
  static constexpr int Length = 72;
  static constexpr std::array<Piece, 1> Pieces = {{{14892, 72}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) {
    f("Attribute", self.Attribute);
    f("MaxAttribute", self.MaxAttribute);
  }
};

struct IntrinsicsBlock : NamedFields<IntrinsicsBlock> {
  std::uint32_t IntrinsicFlags = 0;  // 25 flags, bits 0..24
  static constexpr int Length = 4;
  static constexpr int FlagCount = 25;
  static constexpr std::array<Piece, 1> Pieces = {{{33384, 4}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) { f("IntrinsicFlags", self.IntrinsicFlags); }
};

struct NonIntrinsicsBlock : NamedFields<NonIntrinsicsBlock> {
  std::int32_t Blind = 0, Stunned = 0, Confused = 0, Slowed = 0, Paralyzed = 0, Sick = 0, Deaf = 0, Mute = 0,
               Sleeping = 0, Blessed = 0, Invisible = 0, Bleeding = 0, SpeedBoost = 0;
  static constexpr int Length = 52;
  static constexpr std::array<Piece, 3> Pieces = {{{15072, 44}, {33396, 4}, {34088, 4}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) {
    f("Blind", self.Blind);
    f("Stunned", self.Stunned);
    f("Confused", self.Confused);
    f("Slowed", self.Slowed);
    f("Paralyzed", self.Paralyzed);
    f("Sick", self.Sick);
    f("Deaf", self.Deaf);
    f("Mute", self.Mute);
    f("Sleeping", self.Sleeping);
    f("Blessed", self.Blessed);
    f("Invisible", self.Invisible);
    f("Bleeding", self.Bleeding);
    f("SpeedBoost", self.SpeedBoost);
  }
};

struct CorruptionEffectsBlock : NamedFields<CorruptionEffectsBlock> {
  std::uint32_t CorruptionFlags = 0;  // 18 flags, bits 0..17
  static constexpr int Length = 4;
  static constexpr int FlagCount = 18;
  static constexpr std::array<Piece, 1> Pieces = {{{33872, 4}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) { f("CorruptionFlags", self.CorruptionFlags); }
};

struct AchievementsBlock : NamedFields<AchievementsBlock> {
  std::int32_t WonGame = 0, OuttaLuck = 0, Khelavaster = 0, ThievesGuild = 0, CatLord = 0, CrownedChampion = 0,
               FallenChampion = 0, ParagonOfOrder = 0;
  static constexpr int Length = 32;
  static constexpr std::array<Piece, 8> Pieces = {{{FixedOffsetTable[26], 4},
                                                   {FixedOffsetTable[27], 4},
                                                   {FixedOffsetTable[28], 4},
                                                   {FixedOffsetTable[29], 4},
                                                   {FixedOffsetTable[30], 4},
                                                   {FixedOffsetTable[31], 4},
                                                   {FixedOffsetTable[32], 4},
                                                   {FixedOffsetTable[33], 4}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) {
    f("WonGame", self.WonGame);
    f("OuttaLuck", self.OuttaLuck);
    f("Khelavaster", self.Khelavaster);
    f("ThievesGuild", self.ThievesGuild);
    f("CatLord", self.CatLord);
    f("CrownedChampion", self.CrownedChampion);
    f("FallenChampion", self.FallenChampion);
    f("ParagonOfOrder", self.ParagonOfOrder);
  }
  // Flag k (0..7) in the order above.
  std::int32_t& Flag(int k);
};

struct ExplorationBlock : NamedFields<ExplorationBlock> {
  std::int32_t ExplorationMode = 0, CheatDeathCount = 0;
  static constexpr int Length = 8;
  static constexpr std::array<Piece, 2> Pieces = {{{14808, 4}, {14728, 4}}};
  template <class Self, class F> static void Fields(Self& self, F&& f) {
    f("ExplorationMode", self.ExplorationMode);
    f("CheatDeathCount", self.CheatDeathCount);
  }
};

// Bit i of a bit set.
inline bool GetBit(std::uint32_t flags, int i) { return ((flags >> i) & 1u) != 0; }
inline void SetBit(std::uint32_t& flags, int i, bool on) {
  if (on)
    flags |= (1u << i);
  else
    flags &= ~(1u << i);
}

// Reads every piece of the block into its own place in the record: seeks to the piece, skips it
// when the position reached differs, else reads it. True only when all Length bytes arrived.
// A piece that was not read leaves its fields as they were.
template <class Block> bool ReadBlock(FileDevice& file, Block& block);

// Writes every piece whose offset can be reached. True when every piece was written in full.
template <class Block> bool WriteBlock(FileDevice& file, const Block& block);

// The character's name: 12 bytes at offset 4 into a zero-filled 15-byte buffer; the name ends at
// the first zero byte. Bytes that could not be read stay zero. Returns the count of bytes read.
int ReadCharacterName(FileDevice& file, std::array<char, 15>& buffer);
std::string CharacterNameOf(const std::array<char, 15>& buffer);

}  // namespace tovarin

#include "savefile/blocks_impl.h"
