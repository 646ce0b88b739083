// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Equipment table: the turn counter, the locator and counter, item records, and the
// classification of object names that decides which fields an item offers.
#include "savefile/equipment.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>

#include "savefile/ascii.h"
#include "savefile/le.h"
#include "savefile/tables.h"

namespace tovarin {
namespace {

// Offset 140 of the TurnStamp within a record links a found stamp to its record's start, both when
// locating and when counting the table.
constexpr int kTurnStampOffset = static_cast<int>(ItemField::TurnStamp);

// The match is case-sensitive; ClassifyObjectName and HasSpeedWord lower the name first.
bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool ContainsAny(std::string_view text, std::initializer_list<std::string_view> words) {
  return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return Contains(text, w); });
}

}  // namespace

// A field's enum value is its byte offset: Charge reads the word at bytes 104 to 107 of the
// record.
std::int32_t ItemRecord::Get(ItemField field) const { return GetI32(p_ + static_cast<int>(field)); }
void ItemRecord::Set(ItemField field, std::int32_t value) { PutI32(p_ + static_cast<int>(field), value); }

std::string ItemRecord::CustomName() const {
  const auto* begin = reinterpret_cast<const char*>(p_ + kCustomNameOffset);
  // Without a terminator, all 32 bytes form the name.
  const auto* end = std::find(begin, begin + kCustomNameField, '\0');
  return std::string(begin, end);
}

void ItemRecord::SetCustomName(std::string_view name) {
  std::uint8_t* field = p_ + kCustomNameOffset;
  // Zero-filling first leaves the terminator and the tail zeroed; copying at most 31 bytes keeps
  // byte 31 at 0.
  std::memset(field, 0, kCustomNameField);
  const std::size_t length = std::min<std::size_t>(name.size(), kCustomNameMaxLength);
  std::memcpy(field, name.data(), length);
}

// The TurnStamp is not in the reset lists, so the record keeps the stamp that locating and
// counting match.
void ItemRecord::ResetItem(std::int32_t objectCode) {
  Set(ItemField::ObjectCode, objectCode);
  for (ItemField f : {ItemField::Subtype, ItemField::ModifierOrTimesRead, ItemField::PVModifier, ItemField::DVModifier,
                      ItemField::MeleeHitBonus, ItemField::MeleeDamageBonus, ItemField::MissileHitBonus,
                      ItemField::MissileDamageBonus, ItemField::Charge, ItemField::Cooked, ItemField::Rusty,
                      ItemField::Broken, ItemField::Unpaid, ItemField::Poisoned}) {
    Set(f, 0);
  }
  SetCustomName("");
  for (ItemField f :
       {ItemField::Instances, ItemField::BlessingState, ItemField::BlessingKnown, ItemField::Identified}) {
    Set(f, 1);
  }
  Set(ItemField::MeleeAux1, 10);
  Set(ItemField::MissileAux1, 10);
  Set(ItemField::MeleeAux2, 12);
  Set(ItemField::MissileAux2, 12);
}

ItemRecord Item(std::vector<std::uint8_t>& table, int index) {
  // A record starts at index * 152; for example, index 3 starts at byte 456.
  return ItemRecord(table.data() + static_cast<std::size_t>(index) * kItemRecordSize);
}

bool ReadTurnCounter(FileDevice& file, SavefileState& state) {
  const std::optional<std::int32_t> turns = PeekTurnCounter(file);
  // The state's counter changes only when 4 bytes were read.
  if (!turns) return false;
  state.TurnCounter = *turns;
  return true;
}

std::optional<std::int32_t> PeekTurnCounter(FileDevice& file) {
  std::array<std::uint8_t, 4> raw{};
  if (file.ReadAt(kTurnCounterOffset, raw.data(), 4) != 4) return std::nullopt;
  return GetI32(raw.data());
}

bool LocateEquipmentTable(FileDevice& file, SavefileState& state, MessageSink& messages, EquipmentSearch* begun) {
  // The offset is cleared first, so every failing return leaves the table unlocated.
  state.EquipmentOffset() = -1;
  const bool read = ReadTurnCounter(file, state);
  if (state.TurnCounter < kFewestTurns) {
    messages.Show(texts::EquipmentTooFewTurns());
    return false;
  }
  if (!read) return false;

  // Only windows that start below the Skills table count, so the search ends before the first one
  // that does not. A search begun for another turn counter, or with a closer limit, is of no use.
  const std::int64_t lastWindowStart = static_cast<std::int64_t>(state.SkillsOffset()) - 1;
  std::optional<EquipmentSearch> own;
  EquipmentSearch* search = begun;
  // A begun search is reused only for the same turn counter and a window limit at least as far as
  // lastWindowStart; otherwise a fresh search starts.
  if (search == nullptr || search->TurnCounter() != state.TurnCounter || search->WindowLimit() < lastWindowStart) {
    search = &own.emplace(state.TurnCounter);
  }
  search->LimitWindows(lastWindowStart);
  search->Resume();
  // A search that a shared read already finished needs no more scanning.
  if (!search->Done()) ScanTogether(file, {search});
  const ScanMatch match = search->Match();
  if (!match.Found() || match.WindowStart >= state.SkillsOffset()) {
    messages.Show(texts::EquipmentNotFound());
    return false;
  }
  // The match is the first record's TurnStamp, so the record starts 140 bytes earlier. For
  // example, a match at 40140 gives 40000.
  state.EquipmentOffset() = static_cast<std::int32_t>(match.Offset() - kTurnStampOffset);
  return true;
}

std::int32_t CountEquipmentTable(FileDevice& file, const SavefileState& state, MessageSink& messages) {
  std::int64_t n = 0;
  std::int32_t k = 0;
  bool matching = true;
  try {
    const std::int64_t first = static_cast<std::int64_t>(state.EquipmentOffset()) + kTurnStampOffset;
    auto window = std::make_unique<std::uint8_t[]>(kScanWindowSize);
    // With no located table, n stays 0 and nothing is counted.
    if (state.EquipmentOffset() >= 0) n = std::max<std::int64_t>(0, file.ReadAt(first, window.get(), kScanWindowSize));
    std::array<std::uint8_t, 4> stamp{};
    PutI32(stamp.data(), state.TurnCounter);
    // Records are stamped every 152 bytes; counting stops at the first stamp that differs from the
    // turn counter or at kWindowMargin before the end of the read bytes.
    while (matching && static_cast<std::int64_t>(kItemRecordSize) * k < n - kWindowMargin) {
      if (std::memcmp(window.get() + static_cast<std::ptrdiff_t>(kItemRecordSize) * k, stamp.data(), 4) == 0) {
        ++k;
      } else {
        matching = false;
      }
    }
  } catch (...) {
    // Any failure, such as the window allocation, is treated like a run that never ended.
    matching = true;
    k = 0;
  }
  // A count is valid only when a differing stamp ended the run after at least one match; running
  // to the window's end counts as too big.
  if (!matching && k >= 1) return k;
  messages.Show(texts::EquipmentTooBig());
  return 0;
}

const char* ItemClassName(ItemClass c) {
  switch (c) {
    case ItemClass::Spellbook: return "Spellbook";
    case ItemClass::MonsterShape: return "MonsterShape";
    case ItemClass::Wand: return "Wand";
    case ItemClass::Armour: return "Armour";
    case ItemClass::Amulet: return "Amulet";
    case ItemClass::Shield: return "Shield";
    case ItemClass::Weapon: return "Weapon";
    case ItemClass::Ring: return "Ring";
    case ItemClass::Orb: return "Orb";
    case ItemClass::Plain: return "Plain";
  }
  // A value outside the enum gives an empty name.
  return "";
}

// The first matching test wins, so the order decides overlaps. For example, "ring mail" is Armour
// because Armour is tested before Ring.
ItemClass ClassifyObjectName(std::string_view name) {
  const std::string lowered = LowerAscii(name);
  const std::string_view s = lowered;
  if (Contains(s, "spellbook")) return ItemClass::Spellbook;
  if (ContainsAny(s, {"corpse", "figurine", "statue"})) return ItemClass::MonsterShape;
  if (Contains(s, "wand")) return ItemClass::Wand;
  if (ContainsAny(s, {"cap",       "crown",  "diadem",   "hat",  "helm",   "hood",     "apron",  "armor",
                      "clothes",   "fur",    "mail",     "robe", "shirt",  "wrapping", "cloak",  "bracers",
                      "gauntlets", "gloves", "knuckles", "belt", "girdle", "boots",    "sandals"})) {
    return ItemClass::Armour;
  }
  if (ContainsAny(s, {"amulet", "ankh", "medal", "necklace", "pendant", "scarf"}) ||
      (Contains(s, "torc") && !Contains(s, "torch"))) {
    return ItemClass::Amulet;
  }
  if (Contains(s, "shield")) return ItemClass::Shield;
  if (ContainsAny(s, {"axe", "claymore", "club", "cudgel", "dagger", "flail", "gladius", "glaive", "halberd", "hammer",
                      "hatchet", "holy avenger", "knife"}) ||
      (Contains(s, "mace") && !Contains(s, "stomacemptia")) ||
      ContainsAny(s, {"morning star", "quarterstaff", "scalpel", "sceptre", "scimitar", "scourge", "scythe", "sickle",
                      "spear",        "staff",        "sword",   "trident", "whip",     "bow",     "sling",  "arrow",
                      "boomerang",    "bullet",       "javelin", "quarrel", "rock",     "scurgar"})) {
    return ItemClass::Weapon;
  }
  if (Contains(s, "ring")) return ItemClass::Ring;
  if (Contains(s, "orb")) return ItemClass::Orb;
  return ItemClass::Plain;
}

// Lowering first makes the match ignore ASCII case.
bool HasSpeedWord(std::string_view name) { return Contains(LowerAscii(name), "speed"); }

std::int32_t ParseHexCode(std::string_view text) {
  // Codes are at most a few digits; more than seven could not be an int32 code.
  if (text.size() > 7) return -1;
  std::int32_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return -1;
    }
    // For example, "2B2" gives 2 * 256 + 11 * 16 + 2 = 690.
    value = value * 16 + digit;
  }
  return value;
}

std::string FormatHexCode(std::int32_t code, int minDigits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // The unsigned cast makes a negative code print its 8-digit two's complement, for example -1
  // gives FFFFFFFF.
  auto v = static_cast<std::uint32_t>(code);
  std::string text;
  // The do-while loop emits at least one digit, so 0 gives "0".
  do {
    text.insert(text.begin(), kDigits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  // Zeros are padded in front: 5 with three digits gives "005".
  if (static_cast<int>(text.size()) < minDigits) text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
  return text;
}

std::string QuotedName(std::string_view objectName) {
  const std::size_t quote = objectName.find('"');
  // A name without a double quote gives an empty result.
  if (quote == std::string_view::npos || objectName.empty()) return {};
  const std::size_t begin = quote + 1;
  const std::size_t end = objectName.size() - 1;  // the name's last character is left out
  // When nothing lies between the quote and the last character, for example a quote at the very
  // end, the result is empty.
  if (end <= begin) return {};
  return std::string(objectName.substr(begin, end - begin));
}

}  // namespace tovarin
