// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/named_values.h"

#include <cstddef>
#include <span>
#include <string_view>

#include "savefile/blocks.h"
#include "savefile/equipment.h"
#include "savefile/fields.h"
#include "savefile/tables.h"
#include "savefile/vocabulary.h"

namespace tovarin {
namespace {

// Byte length of a stored word, and the Length given to every rule whose target is not a bit,
// skill or effectivity.
constexpr std::int64_t kWordSize = 4;

// Compared starts equal to Number, so DiffersFrom compares the whole value; only the bit set's own
// entry narrows Compared afterwards. IsText stays false.
NamedValue Numeric(std::string name, std::int64_t value, std::int64_t offset, std::int64_t length) {
  NamedValue v;
  v.Name = std::move(name);
  v.Number = value;
  v.Compared = value;
  v.Offset = offset;
  v.Length = length;
  return v;
}

// Where each skill's entry lies in the file: the slot of the table as last read or written that
// expands into the skill's slot; -1 for a skill that slot does not hold.
SkillSlotOrigins SkillPlaces(const SavefileState& state) {
  SkillSlotOrigins places{};
  std::vector<std::uint8_t> asRead = state.SkillsTableAsRead();
  // An as-read copy of the wrong size falls back to the table as the editor holds it.
  if (asRead.size() != static_cast<std::size_t>(kSkillsTableSize)) asRead = state.SkillsTable();
  // With neither copy of table size, no skill gets a place, so every skill's Offset becomes -1.
  if (asRead.size() != static_cast<std::size_t>(kSkillsTableSize)) {
    places.fill(-1);
    return places;
  }
  places = ExpandSkills(asRead);
  // A slot left without a skill holds none in the file either.
  for (int s = 0; s < kSkillSlots; ++s) {
    auto& place = places[static_cast<std::size_t>(s)];
    if (place < 0) continue;
    if (SkillSlot(asRead, s).Present() == 0) place = -1;
  }
  return places;
}

// The place of a value a rule edits, in the file.
std::int64_t RuleOffset(const SavefileState& state, const FieldRule& rule, const SkillSlotOrigins& skillPlaces) {
  switch (rule.Target) {
    // The byte holding the bit inside the bit set's word: Index 10 lies at the word's offset + 1,
    // with Length 1.
    case FieldTarget::Bit: return StoredFieldOffset(rule.Part, 0) + rule.Index / 8;
    case FieldTarget::BlockField:
    case FieldTarget::Exploration:
    case FieldTarget::Birthday:
    case FieldTarget::History:
    case FieldTarget::Attribute:
    // The word's offset from its index among the part's stored fields.
    case FieldTarget::MaxAttribute: return StoredFieldOffset(rule.Part, StoredFieldIndex(rule.Part, rule.Stored));
    case FieldTarget::Skill: {
      // A place of -1 gives Offset -1, which SamePlaceAs never matches.
      const int place = skillPlaces[static_cast<std::size_t>(rule.Index)];
      return place < 0 ? -1 : state.SkillsOffset() + static_cast<std::int64_t>(place) * kSkillEntrySize + kSkillValueAt;
    }
    case FieldTarget::WeaponSkill:
      return state.WeaponSkillsOffset() + static_cast<std::int64_t>(rule.Index) * kWeaponSkillEntrySize +
             kWeaponSkillLevelAt;
    case FieldTarget::Knowledge:
      return state.SpellsOffset() + static_cast<std::int64_t>(rule.Index) * kSpellEntrySize + kKnowledgeAt;
    case FieldTarget::Effectivity:
      return state.SpellsOffset() + static_cast<std::int64_t>(rule.Index) * kSpellEntrySize + kEffectivityAt;
    case FieldTarget::BirthdayMonth:
    // Month and day share the birthday's single stored word and have no bytes of their own.
    case FieldTarget::BirthdayDay: return -1;
  }
  return -1;
}

// The lengths must match what RuleOffset points at: one byte for a bit or skill value, two for
// effectivity, a word otherwise.
std::int64_t RuleLength(const FieldRule& rule) {
  switch (rule.Target) {
    case FieldTarget::Bit:
    case FieldTarget::Skill: return 1;
    case FieldTarget::Effectivity: return 2;
    default: return kWordSize;
  }
}

// True only for the rule of the set's final flag (Index FlagCount - 1), so the bit set's own entry
// comes after all of its flags.
bool IsLastFlag(const FieldRule& rule) {
  if (rule.Target != FieldTarget::Bit) return false;
  // Any bit set other than Intrinsics is counted as CorruptionEffects.
  const int count = rule.Part == DataPart::Intrinsics ? IntrinsicsBlock::FlagCount : CorruptionEffectsBlock::FlagCount;
  return rule.Index == count - 1;
}

// A mask of the low `count` bits: 5 gives 0x1F. 32 or more gives all ones, since shifting a 32-bit
// 1u by 32 is undefined.
std::uint32_t ShownBits(int count) { return count >= 32 ? ~0u : (1u << count) - 1u; }

}  // namespace

std::string ValueText(const NamedValue& value) {
  if (!value.IsText) return std::to_string(value.Number);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = "\"";
  // Escaping runs on the UTF-8 text, so multi-byte sequences (bytes of 0x80 and up) pass through
  // unchanged.
  for (const char c : Latin1ToUtf8(value.Text)) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      case '\b': text += "\\b"; break;
      case '\f': text += "\\f"; break;
      case '\n': text += "\\n"; break;
      case '\r': text += "\\r"; break;
      case '\t': text += "\\t"; break;
      default:
        if (byte < 0x20) {
          text += "\\u00";
          text += kDigits[byte >> 4];
          text += kDigits[byte & 0xF];
        } else {
          text += c;
        }
    }
  }
  return text + "\"";
}

std::vector<NamedValue> NamedValues(const EditSession& model) {
  const SavefileState& state = model.State();
  // Skill places are worked out once for all rules.
  const SkillSlotOrigins skillPlaces = SkillPlaces(state);
  std::vector<NamedValue> values;
  for (const FieldRule& rule : AllFieldRules()) {
    // The birthday is one number, stored once.
    if (rule.Target == FieldTarget::BirthdayMonth || rule.Target == FieldTarget::BirthdayDay) continue;
    // A part that was not loaded contributes no names at all.
    if (!state.Loaded(rule.Part)) continue;
    values.push_back(Numeric(rule.Name, model.Recorded(rule), RuleOffset(state, rule, skillPlaces), RuleLength(rule)));

    if (rule.Target == FieldTarget::WeaponSkill) {
      const WeaponSkillEntry entry = WeaponSkill(model.State().WeaponSkillsTable(), rule.Index);
      // The start of this skill's entry, from which Progress and each threshold are placed.
      const std::int64_t at =
          state.WeaponSkillsOffset() + static_cast<std::int64_t>(rule.Index) * kWeaponSkillEntrySize;
      values.push_back(Numeric(rule.Name + ".Progress", entry.Progress(), at + kProgressAt, kWordSize));
      // Thresholds[t] lies at kThresholdsAt + 4·t within the entry.
      for (int t = 0; t < kThresholdCount; ++t) {
        values.push_back(Numeric(rule.Name + "." + IndexedName("Thresholds", t), entry.Threshold(t),
                                 at + kThresholdsAt + kWordSize * t, kWordSize));
      }
    }
    if (IsLastFlag(rule)) {
      // The bit set by its own name stands for the bits no check box shows.
      const int count =
          rule.Part == DataPart::Intrinsics ? IntrinsicsBlock::FlagCount : CorruptionEffectsBlock::FlagCount;
      // Stored field 0 of the part is the whole bit set.
      const auto bits = static_cast<std::uint32_t>(StoredFieldValue(state, rule.Part, 0));
      NamedValue set = Numeric(std::string(DataPartName(rule.Part)) + "." + std::string(StoredFieldNames(rule.Part)[0]),
                               bits, StoredFieldOffset(rule.Part, 0), kWordSize);
      // Only the bits above the check boxes are compared under this name; the shown bits are
      // compared through each flag's entry. With 5 flags, bits 0x2F give Compared 0x20.
      set.Compared = bits & ~ShownBits(count);
      values.push_back(std::move(set));
    }
  }
  return values;
}

std::vector<NamedValue> NamedItemValues(const SavefileState& state, int index) {
  auto& table = const_cast<std::vector<std::uint8_t>&>(state.EquipmentTable());
  const ItemRecord item = Item(table, index);
  // Item 2's record starts at EquipmentOffset + 2·kItemRecordSize.
  const std::int64_t at = state.EquipmentOffset() + static_cast<std::int64_t>(index) * kItemRecordSize;
  const std::string prefix = ItemName(index) + ".";
  std::vector<NamedValue> values;
  for (const ItemRecordField& field : kItemRecordFields) {
    // A text field has Number 0 and spans kCustomNameField bytes; DiffersFrom compares its Text.
    if (field.Text) {
      NamedValue name = Numeric(prefix + std::string(field.Name), 0, at + field.Offset, kCustomNameField);
      name.IsText = true;
      name.Text = item.CustomName();
      values.push_back(std::move(name));
    } else {
      values.push_back(
          Numeric(prefix + std::string(field.Name), item.Get(field.Field()), at + field.Offset, kWordSize));
    }
  }
  return values;
}

}  // namespace tovarin
