// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/edit_session.h"

#include <algorithm>

#include "savefile/le.h"
#include "savefile/tables.h"
#include "savefile/vocabulary.h"

namespace tovarin {
namespace {

// Birthday is stored as one day count of 30-day months: month = Birthday / 30 and day = Birthday %
// 30 + 1. For example, 65 gives month 2, day 6, and Shown maps month 2, day 6 back to 2 * 30 + 6 -
// 1 = 65.
constexpr std::int32_t kDaysPerMonth = 30;

// Visits every 32-bit field of every block, in one fixed order.
template <class F> void ForEachBlockField(SavefileState& s, F&& f) {
  // Image, RecordInImage and Restore all walk the fields through this one function, so a field's
  // 4-byte offset in the image is the same for all three; changing the visiting order changes the
  // image layout.
  ForEachBlock(s, [&f](DataPart, auto& block) { block.ForEachField([&f](auto& field) { f(field); }); });
}

// Visits every table's buffer, in one fixed order.
template <class F> void ForEachTable(SavefileState& s, F&& f) {
  // Table bytes follow the block fields in the image in this order, both when writing and when
  // restoring.
  for (const DataPart part : kTableParts) f(s.Part(part).Bytes);
}

}  // namespace

// shown_ holds one entry per field rule, indexed by rule.Id, and starts at 0 until Display fills
// it.
EditSession::EditSession(SavefileState& state) : shown_(AllFieldRules().size(), 0), state_(state) {}

// Only the shown values and the last shown day are copied; the model then reads and writes `state`
// instead of the other model's state.
EditSession::EditSession(SavefileState& state, const EditSession& shownFrom)
    : shown_(shownFrom.shown_), shownBirthdayDay_(shownFrom.shownBirthdayDay_), state_(state) {}

void EditSession::Display() {
  // Expanding here pairs with CompactSkills at the end of Collect, so the Skills table is expanded
  // while fields are shown and compact in the saved file.
  if (state_.SkillsLoaded()) ExpandSkills(state_.SkillsTable());
  // The birthday is split once; its day is kept in shownBirthdayDay_ so that Collect can hand
  // JoinBirthday the day this display showed.
  const BirthdayParts birthday = SplitBirthday(state_.Background.Birthday);
  shownBirthdayDay_ = birthday.Day;
  for (const FieldRule& rule : AllFieldRules()) {
    // Only fields collected at save keep a value in shown_; Shown reads the other fields from the
    // record each time.
    if (rule.When != CommitTime::AtSave) continue;
    std::int32_t& shown = ShownAt(rule);
    switch (rule.Target) {
      case FieldTarget::Bit: shown = DisplayValue(rule, *StoredBitSet(state_, rule.Part)); break;
      case FieldTarget::BirthdayMonth: shown = birthday.Month; break;
      case FieldTarget::BirthdayDay: shown = birthday.Day; break;
      // The combined Birthday rule keeps no value of its own; Shown and Commit use the month and
      // day entries at Id + 1 and Id + 2.
      case FieldTarget::Birthday: break;  // shown as its month and day
      default: shown = DisplayValue(rule, *StoredField(state_, rule));
    }
  }
}

void EditSession::Collect() {
  // Month -1 marks that no month rule was collected, for example when the Background block is not
  // loaded; day defaults to 1.
  std::int32_t month = -1, day = 1;
  for (const FieldRule& rule : AllFieldRules()) {
    // A rule whose part was not loaded has no record to write, so its shown value is ignored.
    if (rule.When != CommitTime::AtSave || !state_.Loaded(rule.Part)) continue;
    const std::int32_t shown = ShownAt(rule);
    switch (rule.Target) {
      case FieldTarget::Bit: break;  // below, a whole bit set at a time
      case FieldTarget::BirthdayMonth: month = shown; break;
      case FieldTarget::BirthdayDay: day = shown; break;
      case FieldTarget::Birthday: break;
      default: {
        std::int32_t& stored = *StoredField(state_, rule);
        // CollectValue receives both the shown and the stored value, so the result can depend on
        // what the record already holds.
        stored = CollectValue(rule, shown, stored);
      }
    }
  }
  // The flags' rules follow each other in bit order.
  auto bits = [&](std::string_view firstFlag, int count) {
    // This relies on the flag rules having consecutive Ids in bit order: with a first Id of 40 and
    // count 3, bits 0 to 2 come from shown_[40], shown_[41] and shown_[42].
    const int first = FindFieldRule(firstFlag)->Id;
    return BitSetOf(count, [&](int i) { return shown_[static_cast<std::size_t>(first + i)] != 0; });
  };
  if (state_.IntrinsicsLoaded()) {
    state_.Intrinsics.IntrinsicFlags =
        bits("Intrinsics." + std::string(kIntrinsicNames[0]), IntrinsicsBlock::FlagCount);
  }
  if (state_.CorruptionEffectsLoaded()) {
    state_.CorruptionEffects.CorruptionFlags =
        bits("Corruption." + std::string(kCorruptionEffectNames[0]), CorruptionEffectsBlock::FlagCount);
  }
  if (state_.BackgroundLoaded()) {
    // JoinBirthday receives the old birthday, the collected month and day, and the day the last
    // display showed.
    state_.Background.Birthday = JoinBirthday(state_.Background.Birthday, month, day, shownBirthdayDay_);
  }
  // Compaction runs last, after the loop above has stored every collected skill value into the
  // expanded table.
  if (state_.SkillsLoaded()) CompactSkills(state_.SkillsTable());
}

bool EditSession::Editable(const FieldRule& rule) const {
  if (!state_.Loaded(rule.Part)) return false;
  // Only these three tables have a fixed size; a size of 0 means no size check, for other tables
  // and for blocks.
  const std::size_t size = rule.Part == DataPart::Skills         ? kSkillsTableSize
                           : rule.Part == DataPart::WeaponSkills ? kWeaponSkillsTableSize
                           : rule.Part == DataPart::Spells       ? kSpellsTableSize
                                                                 : 0;
  // A fixed-size table whose byte count differs from the expected size is not edited at all.
  if (size != 0 && TableOf(rule.Part).size() != size) return false;
  if (rule.Target == FieldTarget::Skill) return SlotHoldsSkill(state_.SkillsTable(), rule.Index);
  return true;
}

// Every part other than the three fixed-size tables maps to the Equipment table; Editable calls
// this only for the three.
std::vector<std::uint8_t>& EditSession::TableOf(DataPart part) const {
  switch (part) {
    case DataPart::Skills: return state_.SkillsTable();
    case DataPart::WeaponSkills: return state_.WeaponSkillsTable();
    case DataPart::Spells: return state_.SpellsTable();
    default: return state_.EquipmentTable();
  }
}

std::int32_t EditSession::Shown(const FieldRule& rule) const {
  if (rule.When == CommitTime::AtSave) {
    if (rule.Target == FieldTarget::Birthday) {
      // The month and day entries follow the Birthday rule's own Id. A negative month falls back
      // to the record's day count.
      const std::int32_t month = shown_[static_cast<std::size_t>(rule.Id + 1)];
      const std::int32_t day = shown_[static_cast<std::size_t>(rule.Id + 2)];
      return month >= 0 ? month * kDaysPerMonth + day - 1 : Recorded(rule);
    }
    return shown_[static_cast<std::size_t>(rule.Id)];
  }
  switch (rule.Target) {
    case FieldTarget::Attribute:
    case FieldTarget::MaxAttribute:
    case FieldTarget::WeaponSkill:
    case FieldTarget::Knowledge:
    // Fields committed before save show the record's value brought into the shape's range.
    case FieldTarget::Effectivity: return Clamp(rule.Shape, Recorded(rule));
    case FieldTarget::Skill: return ShownSkillValue(state_.SkillsTable(), rule.Index);
    default: return Recorded(rule);
  }
}

std::int32_t EditSession::Recorded(const FieldRule& rule) const {
  switch (rule.Target) {
    // A flag reads its bit from the part's whole bit set.
    case FieldTarget::Bit: return GetBit(*StoredBitSet(state_, rule.Part), rule.Index) ? 1 : 0;
    case FieldTarget::Exploration: return state_.Exploration.ExplorationMode;
    case FieldTarget::BirthdayMonth: return state_.Background.Birthday / kDaysPerMonth;
    case FieldTarget::BirthdayDay: return state_.Background.Birthday % kDaysPerMonth + 1;
    case FieldTarget::History: return state_.History.Stage(rule.Index);
    case FieldTarget::Attribute: return state_.Attributes.Attribute[static_cast<std::size_t>(rule.Index)];
    case FieldTarget::MaxAttribute: return state_.Attributes.MaxAttribute[static_cast<std::size_t>(rule.Index)];
    case FieldTarget::Skill: {
      const SkillEntry slot = SkillSlot(state_.SkillsTable(), rule.Index);
      // Both an empty slot and the kNoSkillValue marker read as 0.
      return slot.Present() == 0 || slot.SkillValue() == kNoSkillValue ? 0 : slot.SkillValue();
    }
    case FieldTarget::WeaponSkill: return WeaponSkill(state_.WeaponSkillsTable(), rule.Index).WeaponSkillLevel();
    case FieldTarget::Knowledge: return Spell(state_.SpellsTable(), rule.Index).Knowledge();
    case FieldTarget::Effectivity: return Spell(state_.SpellsTable(), rule.Index).Effectivity();
    default: return *StoredField(state_, rule);
  }
}

std::int32_t EditSession::Commit(const FieldRule& rule, std::int32_t value) {
  if (rule.When == CommitTime::AtSave) {
    std::int32_t& shown = shown_[static_cast<std::size_t>(rule.Id)];
    if (rule.Target == FieldTarget::Birthday) {
      // The clamped day count is split into the month and day entries. For example, 65 stores 2
      // and 6; the Birthday rule's own entry is left as it is.
      const std::int32_t day = Clamp(rule.Shape, value);
      shown_[static_cast<std::size_t>(rule.Id + 1)] = day / kDaysPerMonth;
      shown_[static_cast<std::size_t>(rule.Id + 2)] = day % kDaysPerMonth + 1;
      return day;
    }
    // Only Number shapes are clamped; any other kind is kept exactly as given.
    shown = rule.Shape.Kind == ValueKind::Number ? Clamp(rule.Shape, value) : value;
    return shown;
  }
  switch (rule.Target) {
    case FieldTarget::Attribute:
    case FieldTarget::MaxAttribute: {
      auto& values =
          rule.Target == FieldTarget::Attribute ? state_.Attributes.Attribute : state_.Attributes.MaxAttribute;
      // The clamped value is written to the record immediately, and the assignment's result is
      // what the field now shows.
      return values[static_cast<std::size_t>(rule.Index)] = Clamp(rule.Shape, value);
    }
    case FieldTarget::History: {
      // The arrows move one text at a time, never past the first or the last.
      // So a value is reached by clicks towards it, as far as they go.
      std::int32_t& stage = state_.History.Stage(rule.Index);
      // The stage jumps straight to the value, capped at kHistoryLastText above and at 0 below,
      // but only if one step in that direction would move it at all.
      if (value > stage && tovarin::StepHistory(stage, 1) != stage) stage = std::min(value, kHistoryLastText);
      if (value < stage && tovarin::StepHistory(stage, -1) != stage) stage = std::max<std::int32_t>(value, 0);
      return stage;
    }
    // The skill and weapon-skill helpers store the value themselves and return what the field
    // shows afterwards.
    case FieldTarget::Skill: return CommitSkillValue(state_.SkillsTable(), rule.Index, value);
    case FieldTarget::WeaponSkill: return CommitWeaponSkillLevel(state_.WeaponSkillsTable(), rule.Index, value);
    case FieldTarget::Knowledge: {
      const std::int32_t v = Clamp(rule.Shape, value);
      Spell(state_.SpellsTable(), rule.Index).SetKnowledge(v);
      return v;
    }
    case FieldTarget::Effectivity: {
      const std::int32_t v = Clamp(rule.Shape, value);
      // The value is clamped before it is narrowed to the 16-bit field.
      Spell(state_.SpellsTable(), rule.Index).SetEffectivity(static_cast<std::int16_t>(v));
      return v;
    }
    // Any other field committed outside save stores nothing and shows the value as given.
    default: return value;
  }
}

// Besides being within the count, the table's bytes must hold the whole record. For example, index
// 2 needs 3 * 152 = 456 bytes.
bool EditSession::HasItem(int index) const {
  return state_.EquipmentLoaded() && index >= 0 && index < state_.EquipmentCount &&
         static_cast<std::size_t>(index + 1) * kItemRecordSize <= state_.EquipmentTable().size();
}

ItemClass EditSession::ClassOfItem(int index) const {
  return ClassifyObjectName(ObjectNameOf(Item(state_.EquipmentTable(), index).Get(ItemField::ObjectCode)));
}

bool EditSession::ItemHasSpeedWord(int index) const {
  return HasSpeedWord(ObjectNameOf(Item(state_.EquipmentTable(), index).Get(ItemField::ObjectCode)));
}

std::int32_t EditSession::ItemValue(int index, const ItemFieldRule& field) const {
  return Item(state_.EquipmentTable(), index).Get(field.Field());
}

std::string EditSession::ItemName(int index) const { return Item(state_.EquipmentTable(), index).CustomName(); }

std::int32_t EditSession::CommitItem(int index, const ItemFieldRule& field, const ValueShape& shape,
                                     std::int32_t value) {
  // ItemRecord is a view over the table's bytes, so writes through it go straight into the table.
  ItemRecord item = Item(state_.EquipmentTable(), index);
  const std::int32_t v = Clamp(shape, value);
  // Choosing a new object kind resets the whole record, including the name; any other field
  // changes one word only.
  if (field.Field() == ItemField::ObjectCode) {
    item.ResetItem(v);
  } else {
    item.Set(field.Field(), v);
  }
  return v;
}

void EditSession::CommitItemName(int index, std::string_view latin1) {
  // SetCustomName keeps at most 31 bytes and zero-fills the rest of the field.
  Item(state_.EquipmentTable(), index).SetCustomName(latin1);
}

bool EditSession::StepHistory(const FieldRule& rule, int step) {
  // Non-history rules and non-editable fields never step.
  if (rule.Target != FieldTarget::History || !Editable(rule)) return false;
  std::int32_t& stage = state_.History.Stage(rule.Index);
  const std::int32_t next = tovarin::StepHistory(stage, step);
  // When at the end in that direction, the step leaves the stage unchanged and reports false.
  if (next == stage) return false;
  stage = next;
  return true;
}

// An unloaded Equipment table counts as empty rather than using a stale count.
int EditSession::ItemCount() const { return state_.EquipmentLoaded() ? state_.EquipmentCount : 0; }

// The shape depends on the class and the speed word, both taken from the object's name.
std::optional<ValueShape> EditSession::ItemShape(int index, const ItemFieldRule& field) const {
  return ItemFieldShape(field, ClassOfItem(index), ItemHasSpeedWord(index));
}

std::string EditSession::ShownItemName(int index) const {
  std::string name = ItemName(index);
  if (!name.empty()) return name;
  // Without a custom name, the field shows the default name quoted inside the object's name.
  return QuotedName(ObjectNameOf(Item(state_.EquipmentTable(), index).Get(ItemField::ObjectCode)));
}

std::optional<std::int32_t> EditSession::CommitItem(int index, const ItemFieldRule& field, std::int32_t value) {
  const std::optional<ValueShape> shape = ItemShape(index, field);
  // Nothing is stored when the class offers no shape for the field, or when the shape is text.
  if (!shape || shape->Kind == ValueKind::Text) return std::nullopt;
  return CommitItem(index, field, *shape, value);
}

// The image layout is 4 bytes per block field, then the raw bytes of each table, then 4 bytes per
// shown_ entry, then 4 bytes for shownBirthdayDay_.
std::vector<std::uint8_t> EditSession::Image() const {
  std::vector<std::uint8_t> image;
  auto put = [&image](std::int32_t v) {
    image.resize(image.size() + 4);
    PutI32(image.data() + image.size() - 4, v);
  };
  ForEachBlockField(state_, [&](auto field) { put(static_cast<std::int32_t>(field)); });
  ForEachTable(state_,
               [&](const std::vector<std::uint8_t>& table) { image.insert(image.end(), table.begin(), table.end()); });
  for (std::int32_t v : shown_) put(v);
  put(shownBirthdayDay_);
  return image;
}

std::optional<std::size_t> EditSession::RecordInImage(const FieldRule& rule) const {
  const void* word = StoredField(state_, rule);
  // A flag has no word of its own, so it points to its part's bit set instead.
  if (!word && rule.Target == FieldTarget::Bit) word = StoredBitSet(state_, rule.Part);
  if (!word) return std::nullopt;
  std::optional<std::size_t> found;
  std::size_t at = 0;
  // The word is found by its address, counting 4 bytes per field as Image does, so the offset
  // points into the block-field part of the image.
  ForEachBlockField(state_, [&](auto& field) {
    if (static_cast<const void*>(&field) == word) found = at;
    at += 4;
  });
  return found;
}

void EditSession::Restore(const std::vector<std::uint8_t>& image) {
  // An image of another file differs in table sizes or field count and is rejected whole; the
  // expected size comes from building this file's image.
  if (image.size() != Image().size()) return;
  const std::uint8_t* at = image.data();
  auto take = [&at] {
    const std::int32_t v = GetI32(at);
    at += 4;
    return v;
  };
  // The fields are read back in exactly the order Image wrote them.
  ForEachBlockField(state_,
                    [&](auto& field) { field = static_cast<std::remove_reference_t<decltype(field)>>(take()); });
  ForEachTable(state_, [&](std::vector<std::uint8_t>& table) {
    // Table sizes are not changed; each table takes back exactly as many bytes as it holds now.
    std::copy(at, at + table.size(), table.begin());
    at += table.size();
  });
  for (std::int32_t& v : shown_) v = take();
  shownBirthdayDay_ = take();
}

}  // namespace tovarin
