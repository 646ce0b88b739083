// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Every value of the savefile a player can edit, described once: its names, where it lives, its
// range or list, and what committing a shown value does to the record. The pages, tovarin-edit and
// tovarin-inspect take their rules and names from here.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "savefile/equipment.h"
#include "savefile/range_texts.h"
#include "savefile/state.h"
#include "savefile/vocabulary.h"

namespace tovarin {

inline constexpr std::int32_t kInt32Max = 2147483647;
inline constexpr std::int32_t kSignedModifierMin = -2147483647;

// ---- Stored names ------------------------------------------------------------------------------

// The names of a block's record fields in record order: "Level", "Attribute[0]" .. "Attribute[8]",
// "MaxAttribute[0]" .., "IntrinsicFlags". Empty for the four tables.
std::span<const std::string_view> StoredFieldNames(DataPart part);
// Field k of a block's record as stored; a bit set as its unsigned value.
std::int64_t StoredFieldValue(const SavefileState& state, DataPart part, int k);
// The file offset of field k's 4 bytes; -1 for the four tables and a field the record lacks.
std::int64_t StoredFieldOffset(DataPart part, int k);
// The index of a stored field name in its block's record, or -1.
int StoredFieldIndex(DataPart part, std::string_view stored);

// The words of an ItemRecord in record order, each by its name. CustomName is 32 bytes of text;
// every other entry is an int32 word.
struct ItemRecordField {
  std::string_view Name;
  int Offset;  // the ItemField's byte offset
  bool Text;
  constexpr ItemRecordField(std::string_view name, ItemField field)
      : Name(name), Offset(static_cast<int>(field)), Text(field == ItemField::CustomName) {}
  constexpr ItemField Field() const { return static_cast<ItemField>(Offset); }
};
extern const std::array<ItemRecordField, 25> kItemRecordFields;

// The flags by bit (intrinsics, corruption effects) or by field (achievements): the names of
// their check boxes without "CheckBox".
extern const std::array<std::string_view, IntrinsicsBlock::FlagCount> kIntrinsicNames;
extern const std::array<std::string_view, CorruptionEffectsBlock::FlagCount> kCorruptionEffectNames;

// ---- Editable values ---------------------------------------------------------------------------

enum class ValueKind {
  Number,  // an int32 in [Minimum, Maximum]; equal bounds take any int32
  List,    // the stored number of a list entry, given by its text or its number
  Flag,    // 0 or 1
  Text,    // 8-bit text (an item's CustomName)
};

// When a value a field shows reaches the record.
enum class CommitTime {
  AtSave,    // every save collects the shown value: a stored value outside the range is saved as the
             // bound it shows, a list without a row for the stored number keeps it
  OnExit,    // leaving the field stores it: a value never entered keeps its bytes
  OnChange,  // each change is stored at once
};

// What a field is bound to, beyond its block field.
enum class FieldTarget {
  BlockField,   // field Index of the part's record
  Bit,          // bit Index of the part's bit set
  Exploration,  // ExplorationMode: on exactly when 1
  Birthday,     // the day of the year, 0 .. 359, as its month and day
  BirthdayMonth,
  BirthdayDay,
  History,       // stage Index, stepped by the arrows
  Attribute,     // Attribute[Index]
  MaxAttribute,  // MaxAttribute[Index]
  Skill,         // SkillValue of skill Index, creating or clearing its entry
  WeaponSkill,   // WeaponSkillLevel of entry Index, with its Progress
  Knowledge,     // spell number Index
  Effectivity,
};

struct ValueShape {
  ValueKind Kind = ValueKind::Number;
  std::int32_t Minimum = 0, Maximum = 0;
  const std::vector<NamedCode>* List = nullptr;  // List: rows in list order, each with its stored number
};

struct FieldRule {
  std::string Name;    // the edit name: "Stats.Level", "Intrinsics.Doomed", "Spells.Web.Knowledge"
  std::string Stored;  // the stored field: "Level", "Attribute[0]", "IntrinsicFlags", "SkillValue"
  DataPart Part;
  ValueShape Shape;
  CommitTime When;
  FieldTarget Target;
  int Index;
  int Id;          // place in AllFieldRules()
  RangeNote Note;  // what a number's tooltip and hint say beyond its range
};

// Every editable value outside the Equipment table, in page order.
const std::vector<FieldRule>& AllFieldRules();
// The rule of an edit name, compared ignoring letter case; "Spells[n].Knowledge" names spell
// number n. Null when there is none.
const FieldRule* FindFieldRule(std::string_view name);

// The item record fields a player edits, and what an item of each class offers of them.
struct ItemFieldRule {
  std::string_view Name;  // its name in kItemRecordFields
  int Offset;             // the ItemField's byte offset
  constexpr ItemField Field() const { return static_cast<ItemField>(Offset); }
};
extern const std::array<ItemFieldRule, 20> kEditableItemFields;
const ItemFieldRule* FindItemFieldRule(std::string_view name);
// The rule of an editable word of the record; null for the words a player does not edit.
const ItemFieldRule* EditableItemField(ItemField field);
// The field's range or list for an item of that class; nothing when the class does not offer it.
std::optional<ValueShape> ItemFieldShape(const ItemFieldRule& field, ItemClass itemClass, bool speed);
// The name of ObjectCode's row in the object list; empty when there is none.
std::string_view ObjectNameOf(std::int32_t objectCode);

// The list rows whose row index is the stored number.
const std::vector<NamedCode>& IndexList(std::span<const std::string_view> names);

// A value given as text: a number for Number and Flag, a list entry's text (matched whole; a name
// listed twice means its first row) or its stored number for List. Nothing when the text is none
// of these; Number is not clamped here.
std::optional<std::int32_t> ParseFieldValue(const ValueShape& shape, std::string_view text);
// The text of the list row that stands for a stored number, or empty.
std::string_view ListText(const ValueShape& shape, std::int32_t stored);
std::int32_t Clamp(const ValueShape& shape, std::int32_t v);

// ---- One value at a time: the rules the edit model applies ----------------------------------------

// The stored int32 a rule of a block edits (Level, Attribute[3], Birthday, ...); null for the bits
// of a bit set and for the tables.
std::int32_t* StoredField(SavefileState& state, const FieldRule& rule);
// The bit set of Intrinsics or CorruptionEffects; null for every other part.
std::uint32_t* StoredBitSet(SavefileState& state, DataPart part);
// What a field shows for a stored value: a number brought into its range, the list row of the
// stored number (-1 when the list has none), a flag ticked (an achievement when not 0, exploration
// mode only when 1, a bit when set).
std::int32_t DisplayValue(const FieldRule& rule, std::int64_t stored);
// What a save stores from what a field shows: the value; for a list without a row (-1) the stored
// number as it was; a flag as 1 or 0.
std::int32_t CollectValue(const FieldRule& rule, std::int32_t shown, std::int32_t stored);

// A bit set rebuilt from its flags: bit i set exactly when flag i (0 .. count - 1) is ticked, every
// bit beyond the flags 0.
std::uint32_t BitSetOf(int count, const std::function<bool(int)>& ticked);

// The birthday, a day of a 360-day year, as the month row (-1 when no row stands for it) and the
// day shown (1 .. 30): split with truncating division, so -29 .. -1 show the first month and day 1.
struct BirthdayParts {
  std::int32_t Month;
  std::int32_t Day;
};
BirthdayParts SplitBirthday(std::int32_t birthday);
// The birthday a save stores from the month row and day shown. Without a month row the stored month
// stays, joined with the day when the player changed it from the day shown at display.
std::int32_t JoinBirthday(std::int32_t stored, std::int32_t month, std::int32_t day, std::int32_t dayShown);

// One click of a history arrow: +1 (the lower arrow, towards the last text) or -1 (the upper arrow,
// towards the first). Nothing happens at or beyond either end: the result is the value unchanged.
std::int32_t StepHistory(std::int32_t value, int step);
inline constexpr std::int32_t kHistoryLastText = 9;

// ---- The rules of the tables, one entry at a time ----

// A skill's value as the page shows it: 0 for a skill the character lacks or an empty value byte.
std::int32_t ShownSkillValue(std::vector<std::uint8_t>& skills, int skill);
// Whether slot `skill` can be edited: it is empty or holds that skill.
bool SlotHoldsSkill(std::vector<std::uint8_t>& skills, int skill);
// A value of 1 or more gives the character the skill (value up to 127, byte 17 set to 8); 0 or
// less clears the slot to the empty entry. Returns the value shown afterwards.
std::int32_t CommitSkillValue(std::vector<std::uint8_t>& skills, int skill, std::int32_t value);
// The level, 0 .. 15; a new level starts Progress at that level's threshold, the same level keeps it.
std::int32_t CommitWeaponSkillLevel(std::vector<std::uint8_t>& weaponSkills, int entry, std::int32_t level);

}  // namespace tovarin
