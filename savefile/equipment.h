// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Equipment table: located through the TurnStamp every record carries, counted, and edited
// one 152-byte ItemRecord at a time.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "savefile/file_device.h"
#include "savefile/messages.h"
#include "savefile/state.h"
#include "savefile/table_searches.h"
#include "savefile/window_scan.h"

namespace tovarin {

inline constexpr int kItemRecordSize = 152;
inline constexpr std::int64_t kEquipmentSearchStart = 32768;
inline constexpr std::int32_t kFewestTurns = 3;  // the table is searched for from this turn counter on
inline constexpr int kCustomNameField = 32;      // bytes in the record
inline constexpr int kCustomNameMaxLength = 31;  // characters before the terminator

// The fields of an ItemRecord, by their byte offset: 32-bit words, and CustomName, 32 bytes of
// text read and written through CustomName() and SetCustomName(), never Get or Set.
enum class ItemField : int {
  ObjectCode = 0,
  Identified = 4,
  BlessingKnown = 8,
  Cooked = 16,
  BlessingState = 28,
  CustomName = 32,
  PVModifier = 64,
  DVModifier = 68,
  MeleeHitBonus = 72,
  MeleeDamageBonus = 76,
  MeleeAux1 = 80,
  MeleeAux2 = 84,
  MissileHitBonus = 88,
  MissileDamageBonus = 92,
  MissileAux1 = 96,
  MissileAux2 = 100,
  Charge = 104,
  Subtype = 108,
  ModifierOrTimesRead = 112,
  Instances = 116,
  Rusty = 120,
  Broken = 124,
  Unpaid = 128,
  Poisoned = 136,
  TurnStamp = 140,
};
inline constexpr int kCustomNameOffset = static_cast<int>(ItemField::CustomName);

// Named fields over one record of the table's bytes.
class ItemRecord {
 public:
  explicit ItemRecord(std::uint8_t* bytes) : p_(bytes) {}
  std::int32_t Get(ItemField field) const;
  void Set(ItemField field, std::int32_t value);
  // The name up to its terminator, at most 32 bytes, as stored (8-bit text).
  std::string CustomName() const;
  // Stores at most 31 bytes, then the terminator; the rest of the 32-byte field is zero-filled.
  void SetCustomName(std::string_view name);
  // A new object kind: ObjectCode := code, then the reset values (Subtype, modifiers, bonuses,
  // Charge, Cooked, Rusty, Broken, Unpaid, Poisoned 0; CustomName empty; Instances, BlessingState,
  // BlessingKnown, Identified 1; MeleeAux1/MissileAux1 10, MeleeAux2/MissileAux2 12).
  void ResetItem(std::int32_t objectCode);
  std::uint8_t* Bytes() const { return p_; }

 private:
  std::uint8_t* p_;
};

ItemRecord Item(std::vector<std::uint8_t>& table, int index);

bool ReadTurnCounter(FileDevice& file, SavefileState& state);
// The turn counter as the file holds it, read without keeping it; nothing when it cannot be read.
std::optional<std::int32_t> PeekTurnCounter(FileDevice& file);
// Reads the turn counter and searches the windows that start below the Skills table. `begun`, an
// Equipment search that a read shared with other searches took part of the way (for the same turn
// counter), goes on where it stopped instead of a search from the start.
bool LocateEquipmentTable(FileDevice& file, SavefileState& state, MessageSink& messages,
                          EquipmentSearch* begun = nullptr);
std::int32_t CountEquipmentTable(FileDevice& file, const SavefileState& state, MessageSink& messages);

enum class ItemClass { Spellbook, MonsterShape, Wand, Armour, Amulet, Shield, Weapon, Ring, Orb, Plain };
const char* ItemClassName(ItemClass c);  // "Spellbook", "MonsterShape", ...

ItemClass ClassifyObjectName(std::string_view name);
bool HasSpeedWord(std::string_view name);
// Value of a code text of hexadecimal digits, either case ("2B2" -> 690); empty text gives 0;
// -1 when a character is not a hexadecimal digit or the text has more than 7 digits.
std::int32_t ParseHexCode(std::string_view text);
// Upper-case hexadecimal with at least minDigits digits (3 for objects and monsters, 2 for spells).
std::string FormatHexCode(std::int32_t code, int minDigits);
// The text after the first double quote up to, not including, the name's last character.
std::string QuotedName(std::string_view objectName);
inline std::int32_t FlagValue(bool ticked) { return ticked ? 1 : 0; }

}  // namespace tovarin
