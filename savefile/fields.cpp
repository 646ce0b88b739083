// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The editable values of the savefile: their names, ranges, lists and commit rules.
#include "savefile/fields.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>

#include "savefile/ascii.h"
#include "savefile/edit_names.h"
#include "savefile/tables.h"

namespace tovarin {
namespace {

// Thirty days a month and twelve months give the 360-day year, so a birthday runs 0 .. 359 (12 *
// 30 - 1); SplitBirthday divides by this and JoinBirthday multiplies by it.
constexpr std::int32_t kDaysPerMonth = 30;
// The Attributes record keeps this many attributes, then as many maxima, so attribute k is stored
// field k and its maximum is stored field 9 + k (attribute 3's maximum is field 12).
constexpr int kAttributeCount = 9;

// from_chars does not take a leading '+', so one is dropped first: "+12" gives 12. The whole text
// must be read, so "12x", "" and "+" give nothing, and a number beyond int32 makes from_chars
// report an error, which also gives nothing.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int32_t v = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, v);
  if (error != std::errc() || at != end) return std::nullopt;
  return v;
}

// A record whose values mean nothing, for what a block's type tells: its pieces and its fields.
const SavefileState& Blank() {
  // A default-built state made once on first call and shared; callers use it only to reach each
  // block's type, its pieces and its list of fields, never its values.
  static const SavefileState blank;
  return blank;
}

// Each block's stored names in record order, made once from the records.
struct StoredNames {
  // Texts owns each part's field names; Views holds string_views into those same strings, which is
  // what StoredFieldNames hands out as a span.
  std::array<std::vector<std::string>, kDataPartCount> Texts;
  std::array<std::vector<std::string_view>, kDataPartCount> Views;
};

// Built once on first use. Each block of the blank state is walked field by field in record order.
// A part that ForEachBlock never passes keeps empty vectors, so StoredFieldNames gives an empty
// span for it.
const StoredNames& AllStoredNames() {
  static const StoredNames names = [] {
    StoredNames n;
    ForEachBlock(Blank(), [&n](DataPart part, const auto& block) {
      const auto p = static_cast<std::size_t>(part);
      ForEachStoredField(block, [&](std::string_view name, int index, const auto&) {
        n.Texts.at(p).push_back(StoredFieldName(name, index));
      });
      // Views is filled only after that part's Texts has stopped growing; a later push_back that
      // reallocated would move the strings and leave the views pointing at freed memory.
      n.Views.at(p).assign(n.Texts.at(p).begin(), n.Texts.at(p).end());
    });
    return n;
  }();
  return names;
}

// Field k of a block's record (for the int32 fields; bit sets are read apart).
template <class Block> std::int32_t* FieldOf(Block& block, int k) {
  // k counts every field ForEachField visits, int32 or not, so k is a position in that order. Only
  // an int32 at exactly that position is returned. A bit set at position k, a k past the end, or a
  // negative k (at starts at 0 and never equals it) all give null. The walk does not stop early.
  std::int32_t* found = nullptr;
  int at = 0;
  block.ForEachField([&](auto& field) {
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, std::int32_t>) {
      if (at == k) found = &field;
    }
    ++at;
  });
  return found;
}

// found stays null when WithBlock does not reach a block for the part, or when field k is not an
// int32; the result of WithBlock itself is ignored.
std::int32_t* BlockField(SavefileState& s, DataPart part, int k) {
  std::int32_t* found = nullptr;
  (void)WithBlock(s, part, [&](auto& block) { found = FieldOf(block, k); });
  return found;
}

// Only these two parts keep their flags in one uint32. Every other part gives null, which
// StoredFieldValue uses to fall back to an int32 field.
std::uint32_t* BitSet(SavefileState& s, DataPart part) {
  if (part == DataPart::Intrinsics) return &s.Intrinsics.IntrinsicFlags;
  if (part == DataPart::CorruptionEffects) return &s.CorruptionEffects.CorruptionFlags;
  return nullptr;
}

// Equal bounds mean any int32: Clamp leaves such a value as it is.
ValueShape Number(std::int32_t minimum, std::int32_t maximum) { return {ValueKind::Number, minimum, maximum, nullptr}; }
// The shape keeps only a pointer to the list, so the list must outlive it; the lists from
// IndexList are kept for the whole run.
ValueShape ListOf(const std::vector<NamedCode>& list) { return {ValueKind::List, 0, 0, &list}; }
const ValueShape kFlag{ValueKind::Flag, 0, 1, nullptr};

// Rules are appended in page order, so a rule's position in the returned vector is the order the
// pages show them.
std::vector<FieldRule> BuildRules() {
  std::vector<FieldRule> rules;
  auto add = [&](std::string name, std::string stored, DataPart part, ValueShape shape, CommitTime when,
                 FieldTarget target, int index, RangeNote note = {}) {
    // Id is read from rules.size() before the push, so it equals the rule's index in
    // AllFieldRules: the first rule gets 0, the second 1.
    rules.push_back(
        {std::move(name), std::move(stored), part, shape, when, target, index, static_cast<int>(rules.size()), note});
  };
  // The edit name is "group.stored", for example "Stats.Level". A stored name the part lacks gives
  // index -1, which FieldOf never matches and StoredFieldOffset turns into -1.
  auto block = [&](const char* group, DataPart part, std::string_view stored, ValueShape shape, RangeNote note = {}) {
    add(std::string(group) + "." + std::string(stored), std::string(stored), part, shape, CommitTime::AtSave,
        FieldTarget::BlockField, StoredFieldIndex(part, stored), note);
  };
  using D = DataPart;

  // Attributes & Stats.
  // The Attributes record holds the nine attributes, then their nine maxima.
  const auto attributes = StoredFieldNames(D::Attributes);
  for (int k = 0; k < kAttributeCount; ++k) {
    add("Attributes." + std::string(kAttributeNames[static_cast<std::size_t>(k)]),
        std::string(attributes[static_cast<std::size_t>(k)]), D::Attributes, Number(0, 99), CommitTime::OnExit,
        FieldTarget::Attribute, k);
  }
  // Maximum k is stored name kAttributeCount + k; its Target is MaxAttribute, which StoredField
  // resolves through the MaxAttribute array rather than by stored index.
  for (int k = 0; k < kAttributeCount; ++k) {
    add("MaxAttributes." + std::string(kAttributeNames[static_cast<std::size_t>(k)]),
        std::string(attributes[static_cast<std::size_t>(kAttributeCount + k)]), D::Attributes, Number(0, 99),
        CommitTime::OnExit, FieldTarget::MaxAttribute, k);
  }
  for (std::string_view name : StoredFieldNames(D::Stats)) {
    // TurnsHP, TurnsPP and Level never go below 1 and Alignment never below -10000; every other
    // stat starts at 0.
    const std::int32_t minimum = name == "TurnsHP" || name == "TurnsPP" || name == "Level" ? 1
                                 : name == "Alignment"                                     ? -10000
                                                                                           : 0;
    // Level stops at 50 and Alignment at 10000; every other stat may take any non-negative int32.
    const std::int32_t maximum = name == "Level" ? 50 : name == "Alignment" ? 10000 : kInt32Max;
    block("Stats", D::Stats, name, Number(minimum, maximum), name == "Alignment" ? kAlignmentNote : RangeNote{});
  }

  // Background & Elapsed Time.
  block("Background", D::Background, "Race", ListOf(IndexList(kRaceNames)));
  // Each list here comes from IndexList, so row i stores the number i; DisplayValue relies on that
  // when it treats a stored number as a row.
  block("Background", D::Background, "Class", ListOf(IndexList(kClassNames)));
  block("Background", D::Background, "Sex", ListOf(IndexList(kSexNames)));
  block("Background", D::Background, "Age", Number(0, kInt32Max));
  block("Background", D::Background, "UnnaturalAge", Number(0, kInt32Max));
  block("Background", D::Background, "EyeColor", ListOf(IndexList(kColourNames)));
  block("Background", D::Background, "HairColor", ListOf(IndexList(kColourNames)));
  block("Background", D::Background, "Complexion", ListOf(IndexList(kColourNames)));
  block("Background", D::Background, "Height", Number(0, kInt32Max));
  block("Background", D::Background, "Weight", Number(0, kInt32Max));
  block("Background", D::Background, "Scars", Number(0, kInt32Max));
  // Three rules share this one stored field: the whole day of the year, its month row and its day,
  // each with the same index, so StoredField gives all three the same int32.
  const int birthday = StoredFieldIndex(D::Background, "Birthday");
  add("Background.Birthday", "Birthday", D::Background, Number(0, 12 * kDaysPerMonth - 1), CommitTime::AtSave,
      FieldTarget::Birthday, birthday);
  add("Background.BirthdayMonth", "Birthday", D::Background, ListOf(IndexList(kMonthNames)), CommitTime::AtSave,
      FieldTarget::BirthdayMonth, birthday);
  add("Background.BirthdayDay", "Birthday", D::Background, Number(1, kDaysPerMonth), CommitTime::AtSave,
      FieldTarget::BirthdayDay, birthday);
  // Equal bounds of 0 and 0 make this a number of any int32 value: Clamp leaves a stored 400 years
  // at 400, and the note tells the player so.
  block("ElapsedTime", D::ElapsedTime, "Years", Number(0, 0), kAnyYearsNote);
  // 0 .. 359 days is one 360-day year.
  block("ElapsedTime", D::ElapsedTime, "Days", Number(0, 359));
  block("ElapsedTime", D::ElapsedTime, "Hours", Number(0, 23));
  block("ElapsedTime", D::ElapsedTime, "Minutes", Number(0, 59));
  block("ElapsedTime", D::ElapsedTime, "Seconds", Number(0, 59));

  // The flag pages.
  for (int bit = 0; bit < CorruptionEffectsBlock::FlagCount; ++bit) {
    // One rule per bit: Stored names the block's first stored field, its bit set, and Index is the
    // bit number, which is also the place of the flag's name in kCorruptionEffectNames.
    add("Corruption." + std::string(kCorruptionEffectNames[static_cast<std::size_t>(bit)]),
        std::string(StoredFieldNames(D::CorruptionEffects)[0]), D::CorruptionEffects, kFlag, CommitTime::AtSave,
        FieldTarget::Bit, bit);
  }
  for (int bit = 0; bit < IntrinsicsBlock::FlagCount; ++bit) {
    add("Intrinsics." + std::string(kIntrinsicNames[static_cast<std::size_t>(bit)]),
        std::string(StoredFieldNames(D::Intrinsics)[0]), D::Intrinsics, kFlag, CommitTime::AtSave, FieldTarget::Bit,
        bit);
  }
  // Each achievement is a whole field shown as a flag: any stored value other than 0 shows ticked,
  // and a save writes back 1 or 0.
  for (std::string_view name : StoredFieldNames(D::Achievements)) block("Achievements", D::Achievements, name, kFlag);
  // Index 0 is the first field of the Exploration record. DisplayValue ticks the box only when the
  // stored value is exactly 1, so a stored 2 shows unticked.
  add("Exploration.ExplorationMode", "ExplorationMode", D::Exploration, kFlag, CommitTime::AtSave,
      FieldTarget::Exploration, 0);
  block("Exploration", D::Exploration, "CheatDeathCount", Number(0, kInt32Max));

  // Non-Intrinsics: -1 makes a status counter permanent.
  for (std::string_view name : StoredFieldNames(D::NonIntrinsics)) {
    // Bleeding and SpeedBoost stop at 0; every other status may be set to -1, and the note says
    // what that means.
    const bool counterOnly = name == "Bleeding" || name == "SpeedBoost";
    block("NonIntrinsics", D::NonIntrinsics, name, Number(counterOnly ? 0 : -1, kInt32Max),
          counterOnly ? RangeNote{} : kPermanentNote);
  }

  // History: the arrows step each stage through its ten texts.
  for (int stage = 0; stage < 4; ++stage) {
    // Four stages, taken from the first four stored History names. Each is a number 0 ..
    // kHistoryLastText (ten texts) and is written at once on each change.
    const std::string_view name = StoredFieldNames(D::History)[static_cast<std::size_t>(stage)];
    add("History." + std::string(name), std::string(name), D::History, Number(0, kHistoryLastText),
        CommitTime::OnChange, FieldTarget::History, stage);
  }

  // Skills & Spells.
  for (int k = 0; k < static_cast<int>(kSkillNames.size()); ++k) {
    // Every skill rule names "SkillValue" and carries the skill number as Index. StoredField gives
    // null for this target, so these values go through the table functions further down rather
    // than through a block field.
    add("Skills." + std::string(kSkillNames[static_cast<std::size_t>(k)]), "SkillValue", D::Skills, Number(0, 127),
        CommitTime::OnExit, FieldTarget::Skill, k);
  }
  for (int k = 0; k < static_cast<int>(kWeaponSkillNames.size()); ++k) {
    // The upper bound equals the one CommitWeaponSkillLevel clamps to.
    add("WeaponSkills." + std::string(kWeaponSkillNames[static_cast<std::size_t>(k)]), "WeaponSkillLevel",
        D::WeaponSkills, Number(0, kThresholdCount - 1), CommitTime::OnExit, FieldTarget::WeaponSkill, k);
  }
  // Two rules per spell in the order of the sorted list; Index is the spell's Code, not its place
  // in the sorted list.
  for (const NamedCode& spell : SortedSpellList()) {
    add("Spells." + std::string(spell.Name) + ".Knowledge", "Knowledge", D::Spells, Number(0, 32767),
        CommitTime::OnExit, FieldTarget::Knowledge, spell.Code);
    add("Spells." + std::string(spell.Name) + ".Effectivity", "Effectivity", D::Spells, Number(0, 32767),
        CommitTime::OnExit, FieldTarget::Effectivity, spell.Code);
  }
  return rules;
}

}  // namespace

// ---- Stored names ------------------------------------------------------------------------------

std::span<const std::string_view> StoredFieldNames(DataPart part) {
  // at() throws std::out_of_range for a part numbered kDataPartCount or more.
  return AllStoredNames().Views.at(static_cast<std::size_t>(part));
}

std::int64_t StoredFieldValue(const SavefileState& state, DataPart part, int k) {
  // BitSet and BlockField take a non-const state; this function only reads through the pointers
  // they return.
  auto& s = const_cast<SavefileState&>(state);
  // For a bit-set part k is ignored and the whole set is returned; widened to int64, a uint32
  // stays non-negative.
  if (std::uint32_t* bits = BitSet(s, part)) return *bits;
  const std::int32_t* field = BlockField(s, part, k);
  // A field that does not exist or is not an int32 reads as 0.
  return field ? *field : 0;
}

namespace {

// Field k of a record whose pieces are these, as a file offset: the pieces fill the record back to
// back, 4 bytes a field.
std::int64_t OffsetInPieces(std::span<const Piece> pieces, int k) {
  // Fields are 4 bytes, so field k starts k * 4 bytes into the record, counted in 64 bits. Example
  // with two pieces, 8 bytes at offset 100 and 12 bytes at offset 500: k = 3 gives 12; 12 is not
  // below 8, so 4 remains; 4 is below 12, giving 504.
  std::int64_t inRecord = static_cast<std::int64_t>(k) * 4;
  for (const Piece& piece : pieces) {
    if (inRecord < piece.Length) return piece.FileOffset + inRecord;
    inRecord -= piece.Length;
  }
  // k lies past the end of every piece.
  return -1;
}

}  // namespace

std::int64_t StoredFieldOffset(DataPart part, int k) {
  // A negative k would be below the first piece's length and give an offset before that piece, so
  // it is turned away here.
  if (k < 0) return -1;
  std::int64_t offset = -1;
  (void)WithBlock(Blank(), part,
                  [&](const auto& block) { offset = OffsetInPieces(std::remove_cvref_t<decltype(block)>::Pieces, k); });
  return offset;
}

// A linear, case-sensitive search that returns the first match in record order.
int StoredFieldIndex(DataPart part, std::string_view stored) {
  const auto names = StoredFieldNames(part);
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names[k] == stored) return static_cast<int>(k);
  return -1;
}

// Offset is each ItemField's value. Text is true only for CustomName, because its constructor
// compares the field with CustomName.
constexpr std::array<ItemRecordField, 25> kItemRecordFields = {{
    {"ObjectCode", ItemField::ObjectCode},
    {"Identified", ItemField::Identified},
    {"BlessingKnown", ItemField::BlessingKnown},
    {"Cooked", ItemField::Cooked},
    {"BlessingState", ItemField::BlessingState},
    {"CustomName", ItemField::CustomName},
    {"PVModifier", ItemField::PVModifier},
    {"DVModifier", ItemField::DVModifier},
    {"MeleeHitBonus", ItemField::MeleeHitBonus},
    {"MeleeDamageBonus", ItemField::MeleeDamageBonus},
    {"MeleeAux1", ItemField::MeleeAux1},
    {"MeleeAux2", ItemField::MeleeAux2},
    {"MissileHitBonus", ItemField::MissileHitBonus},
    {"MissileDamageBonus", ItemField::MissileDamageBonus},
    {"MissileAux1", ItemField::MissileAux1},
    {"MissileAux2", ItemField::MissileAux2},
    {"Charge", ItemField::Charge},
    {"Subtype", ItemField::Subtype},
    {"ModifierOrTimesRead", ItemField::ModifierOrTimesRead},
    {"Instances", ItemField::Instances},
    {"Rusty", ItemField::Rusty},
    {"Broken", ItemField::Broken},
    {"Unpaid", ItemField::Unpaid},
    {"Poisoned", ItemField::Poisoned},
    {"TurnStamp", ItemField::TurnStamp},
}};

// Entry i names bit i of IntrinsicFlags; BuildRules makes "Intrinsics.<name>" for bit i from it.
const std::array<std::string_view, IntrinsicsBlock::FlagCount> kIntrinsicNames = {{
    "FireResistant",
    "PoisonResistant",
    "ColdResistant",
    "AcidResistant",
    "Lucky",
    "FateSmiles",
    "Cursed",
    "SleepResistant",
    "PetrificationResistant",
    "Doomed",
    "Able2Teleport",
    "Invisible",
    "ControlTeleportation",
    "StunResistant",
    "DeathRaysResistant",
    "ParalyzationResistant",
    "ShockResistant",
    "SeeInvisible",
    "Immune2Fire",
    "Immune2Acid",
    "Immune2Ice",
    "Immune2Shock",
    "BreatheWater",
    "EnemyOfUndead",
    "ConfusionResistant",
}};

// Entry i names bit i of CorruptionFlags, in the same way as kIntrinsicNames.
const std::array<std::string_view, CorruptionEffectsBlock::FlagCount> kCorruptionEffectNames = {{
    "Teleport",
    "HealFaster",
    "PoisonHands",
    "ExhaleSulphur",
    "Thorns",
    "ToughScales",
    "Horns",
    "Antennae",
    "TwelveEyes",
    "ThinAndNimble",
    "UnholyAura",
    "Rage",
    "Feet2Hooves",
    "ManaBattery",
    "BulgingCranium",
    "Light",
    "MusclesStiffened",
    "Apish",
}};

// ---- Editable values ---------------------------------------------------------------------------

const std::vector<FieldRule>& AllFieldRules() {
  // Built once and never changed afterwards, so the addresses FindFieldRule keeps into this vector
  // stay valid for the run.
  static const std::vector<FieldRule> rules = BuildRules();
  return rules;
}

const FieldRule* FindFieldRule(std::string_view name) {
  // Keys are lower-cased edit names, which makes the lookup ignore case; if two names differ only
  // in case, emplace keeps the first rule.
  static const std::map<std::string, const FieldRule*> byName = [] {
    std::map<std::string, const FieldRule*> map;
    for (const FieldRule& rule : AllFieldRules()) map.emplace(LowerAscii(rule.Name), &rule);
    return map;
  }();
  std::string key = LowerAscii(name);
  // "Spells[n].Knowledge": spell number n.
  if (const std::optional<IndexedEditName> spell = ParseIndexedName(name, "Spells")) {
    // A spell number with no entry in kSpellNames finds no rule.
    if (spell->Index >= static_cast<int>(kSpellNames.size())) return nullptr;
    // Spell n is looked up under its name: "Spells[2].Knowledge" becomes "spells." plus the
    // lower-cased name of spell 2 plus ".knowledge".
    key = "spells." + LowerAscii(kSpellNames[static_cast<std::size_t>(spell->Index)]) + "." + LowerAscii(spell->Rest);
  }
  const auto found = byName.find(key);
  return found == byName.end() ? nullptr : found->second;
}

namespace {

// An editable word by its name in the record.
constexpr ItemFieldRule Editable(ItemField field) {
  // Evaluated at compile time for kEditableItemFields. A field missing from kItemRecordFields
  // would give an empty name and Offset -1, but each of the twenty fields listed below appears
  // there.
  for (const ItemRecordField& word : kItemRecordFields) {
    if (word.Field() == field) return {word.Name, word.Offset};
  }
  return {{}, -1};
}

}  // namespace

// In the order of the Equipment page's controls.
constexpr std::array<ItemFieldRule, 20> kEditableItemFields = {{
    Editable(ItemField::ObjectCode),
    Editable(ItemField::CustomName),
    Editable(ItemField::Subtype),
    Editable(ItemField::Instances),
    Editable(ItemField::ModifierOrTimesRead),
    Editable(ItemField::Charge),
    Editable(ItemField::PVModifier),
    Editable(ItemField::DVModifier),
    Editable(ItemField::MeleeHitBonus),
    Editable(ItemField::MeleeDamageBonus),
    Editable(ItemField::MissileHitBonus),
    Editable(ItemField::MissileDamageBonus),
    Editable(ItemField::BlessingState),
    Editable(ItemField::BlessingKnown),
    Editable(ItemField::Identified),
    Editable(ItemField::Unpaid),
    Editable(ItemField::Rusty),
    Editable(ItemField::Broken),
    Editable(ItemField::Cooked),
    Editable(ItemField::Poisoned),
}};

// Case is ignored, and the first match in page order wins.
const ItemFieldRule* FindItemFieldRule(std::string_view name) {
  for (const ItemFieldRule& f : kEditableItemFields)
    if (SameIgnoringCase(f.Name, name)) return &f;
  return nullptr;
}

// ItemField values are the byte offsets, so matching Offset matches the field.
const ItemFieldRule* EditableItemField(ItemField field) {
  for (const ItemFieldRule& f : kEditableItemFields)
    if (f.Offset == static_cast<int>(field)) return &f;
  return nullptr;
}

std::optional<ValueShape> ItemFieldShape(const ItemFieldRule& field, ItemClass itemClass, bool speed) {
  using C = ItemClass;
  // Rings and orbs carry a modifier and an attribute subtype but no custom name, which namedClass
  // leaves out.
  const bool modifierClass = itemClass == C::Armour || itemClass == C::Amulet || itemClass == C::Shield ||
                             itemClass == C::Weapon || itemClass == C::Ring || itemClass == C::Orb;
  const bool namedClass =
      itemClass == C::Armour || itemClass == C::Amulet || itemClass == C::Shield || itemClass == C::Weapon;
  switch (field.Offset) {
    case static_cast<int>(ItemField::ObjectCode): return ListOf(SortedObjectList());
    case static_cast<int>(ItemField::CustomName):
      if (!namedClass) return std::nullopt;
      // For Text the Maximum is the longest name allowed.
      return ValueShape{ValueKind::Text, 0, kCustomNameMaxLength, nullptr};
    case static_cast<int>(ItemField::Subtype):
      if (itemClass == C::Spellbook) return ListOf(SortedSpellbookList());
      if (itemClass == C::MonsterShape) return ListOf(SortedMonsterList());
      // A modifier item flagged with speed has no attribute subtype, so it gets no Subtype field.
      if (modifierClass && !speed) return ListOf(IndexList(kAttributeNames));
      return std::nullopt;
    case static_cast<int>(ItemField::ModifierOrTimesRead):
      if (itemClass == C::Spellbook) return Number(0, kInt32Max);
      // Other classes have neither a times-read count nor a modifier, so they get no such field.
      if (modifierClass) return Number(kSignedModifierMin, kInt32Max);
      return std::nullopt;
    case static_cast<int>(ItemField::Charge):
      if (itemClass == C::Wand) return Number(0, kInt32Max);
      return std::nullopt;
    case static_cast<int>(ItemField::Instances):
    case static_cast<int>(ItemField::Poisoned): return Number(0, kInt32Max);
    case static_cast<int>(ItemField::PVModifier):
    case static_cast<int>(ItemField::DVModifier):
    case static_cast<int>(ItemField::MeleeHitBonus):
    case static_cast<int>(ItemField::MeleeDamageBonus):
    case static_cast<int>(ItemField::MissileHitBonus):
    case static_cast<int>(ItemField::MissileDamageBonus): return Number(kSignedModifierMin, kInt32Max);
    case static_cast<int>(ItemField::BlessingState): return ListOf(IndexList(kBlessingStates));
    // The remaining editable fields are ticked or unticked, 0 or 1.
    default: return kFlag;  // BlessingKnown, Identified, Unpaid, Rusty, Broken, Cooked
  }
}

std::string_view ObjectNameOf(std::int32_t objectCode) {
  // Negative codes and codes past the name table give an empty name.
  if (objectCode < 0 || objectCode >= static_cast<std::int32_t>(kObjectNames.size())) return {};
  return kObjectNames[static_cast<std::size_t>(objectCode)];
}

const std::vector<NamedCode>& IndexList(std::span<const std::string_view> names) {
  // One list per vocabulary, made on first use and kept for the run.
  static std::map<const std::string_view*, std::unique_ptr<std::vector<NamedCode>>> lists;
  // Lists are keyed by the address of the first name, so every span over the same array shares one
  // list. The rows hold views into the names, so that array must outlive them. A unique_ptr keeps
  // each vector at a fixed address, so the returned reference stays valid.
  auto& list = lists[names.data()];
  if (!list) {
    list = std::make_unique<std::vector<NamedCode>>();
    // Row i stores the number i.
    for (std::size_t i = 0; i < names.size(); ++i) list->push_back({names[i], static_cast<std::int32_t>(i)});
  }
  return *list;
}

std::optional<std::int32_t> ParseFieldValue(const ValueShape& shape, std::string_view text) {
  switch (shape.Kind) {
    // The number is not clamped here; a value outside the range reaches the caller as written.
    case ValueKind::Number: return ParseInt32(text);
    case ValueKind::Flag: {
      // Only "0" and "1" are accepted: "+1", "01" and "yes" give nothing.
      if (text == "0" || text == "1") return text == "1" ? 1 : 0;
      return std::nullopt;
    }
    case ValueKind::List: {
      if (shape.List == nullptr) return std::nullopt;
      // Matching goes exact text first, then text ignoring case, then a stored number. With rows
      // ("Red", 0) and ("Blue", 1): "blue" gives 1 on the second pass, "1" gives 1 on the third,
      // "7" gives nothing.
      for (const NamedCode& row : *shape.List)
        if (row.Name == text) return row.Code;
      for (const NamedCode& row : *shape.List)
        if (SameIgnoringCase(row.Name, text)) return row.Code;
      // A number is taken only when some row stores it.
      if (const std::optional<std::int32_t> number = ParseInt32(text)) {
        for (const NamedCode& row : *shape.List)
          if (row.Code == *number) return row.Code;
      }
      return std::nullopt;
    }
    // Text values are never turned into a number here.
    case ValueKind::Text: return std::nullopt;
  }
  return std::nullopt;
}

std::string_view ListText(const ValueShape& shape, std::int32_t stored) {
  if (shape.List == nullptr) return {};
  // The first row storing that number gives the text.
  for (const NamedCode& row : *shape.List)
    if (row.Code == stored) return row.Name;
  return {};
}

std::int32_t Clamp(const ValueShape& shape, std::int32_t v) {
  // A List, Flag or Text shape, or a Number with equal bounds, is returned unchanged. Days (0 ..
  // 359) turns 400 into 359, while Years (0 .. 0) keeps 400.
  if (shape.Kind != ValueKind::Number || shape.Minimum == shape.Maximum) return v;
  return std::clamp(v, shape.Minimum, shape.Maximum);
}

// ---- The rules of the tables --------------------------------------------------------------------

bool SlotHoldsSkill(std::vector<std::uint8_t>& skills, int skill) {
  const SkillEntry slot = SkillSlot(skills, skill);
  // Slot `skill` is editable when it is empty or already holds that very skill; a slot holding
  // another skill is left alone.
  return slot.Present() == 0 || slot.SkillNumber() == skill;
}

std::int32_t ShownSkillValue(std::vector<std::uint8_t>& skills, int skill) {
  if (!SlotHoldsSkill(skills, skill)) return 0;
  const SkillEntry slot = SkillSlot(skills, skill);
  // An empty slot or one whose value is kNoSkillValue shows 0; any other value shows at most 127.
  if (slot.Present() == 0 || slot.SkillValue() == kNoSkillValue) return 0;
  return std::min<std::int32_t>(slot.SkillValue(), 127);
}

std::int32_t CommitSkillValue(std::vector<std::uint8_t>& skills, int skill, std::int32_t value) {
  const bool store = SlotHoldsSkill(skills, skill);
  SkillEntry slot = SkillSlot(skills, skill);
  // Zero or less clears the slot only when it is editable, and shows 0.
  if (value <= 0) {
    if (store) slot.Clear();
    return 0;
  }
  // Values above 127 are cut: 200 is written as 127, with SetByte17 given kSkillValueSet.
  const std::int32_t shown = std::min<std::int32_t>(value, 127);
  // When the slot holds another skill nothing is written, but the cut value is still returned.
  if (store) {
    slot.SetSkillNumber(static_cast<std::uint8_t>(skill));
    slot.SetPresent(1);
    slot.SetSkillValue(static_cast<std::uint8_t>(shown));
    slot.SetByte17(kSkillValueSet);
  }
  return shown;
}

// The progress counter goes with the level: a new level starts it where that level begins. Leaving
// the field with the level it already had keeps the character's progress towards the next one.
std::int32_t CommitWeaponSkillLevel(std::vector<std::uint8_t>& weaponSkills, int entry, std::int32_t level) {
  // The level is brought into range first, so 99 becomes kThresholdCount - 1 and -3 becomes 0.
  level = std::clamp<std::int32_t>(level, 0, kThresholdCount - 1);
  WeaponSkillEntry e = WeaponSkill(weaponSkills, entry);
  // Progress is reset to the level's threshold only when the level really changes.
  if (e.WeaponSkillLevel() != level) {
    e.SetWeaponSkillLevel(level);
    e.SetProgress(e.Threshold(level));
  }
  return level;
}

// ---- One value at a time ------------------------------------------------------------------------

std::int32_t* StoredField(SavefileState& state, const FieldRule& rule) {
  // These targets are int32 fields reached by their index in the part's record. The three birthday
  // targets share the Birthday index, so they all return the same field.
  switch (rule.Target) {
    case FieldTarget::BlockField:
    case FieldTarget::Exploration:
    case FieldTarget::Birthday:
    case FieldTarget::BirthdayMonth:
    case FieldTarget::BirthdayDay:
    case FieldTarget::History:
    case FieldTarget::Attribute: return BlockField(state, rule.Part, rule.Index);
    // MaxAttribute is indexed directly and the index is not checked against the array.
    case FieldTarget::MaxAttribute: return &state.Attributes.MaxAttribute[static_cast<std::size_t>(rule.Index)];
    // Bit, Skill, WeaponSkill, Knowledge and Effectivity have no int32 here.
    default: return nullptr;
  }
}

std::uint32_t* StoredBitSet(SavefileState& state, DataPart part) { return BitSet(state, part); }

std::int32_t DisplayValue(const FieldRule& rule, std::int64_t stored) {
  // stored is the whole bit set, and bit Index decides the tick.
  if (rule.Target == FieldTarget::Bit) return GetBit(static_cast<std::uint32_t>(stored), rule.Index) ? 1 : 0;
  if (rule.Target == FieldTarget::Exploration) return stored == 1 ? 1 : 0;
  const auto v = static_cast<std::int32_t>(stored);
  switch (rule.Shape.Kind) {
    case ValueKind::Flag: return v != 0 ? 1 : 0;
    // Every List rule uses IndexList, so the stored number is its row: a stored 3 shows row 3,
    // while a number outside the rows shows -1.
    case ValueKind::List: return v >= 0 && v < static_cast<std::int32_t>(rule.Shape.List->size()) ? v : -1;
    // Numbers are shown within their range: a Level stored as 0 shows as 1.
    default: return Clamp(rule.Shape, v);
  }
}

std::int32_t CollectValue(const FieldRule& rule, std::int32_t shown, std::int32_t stored) {
  switch (rule.Shape.Kind) {
    case ValueKind::Flag: return shown != 0 ? 1 : 0;
    // -1 means no row stood for the stored number, so the save keeps it: a stored race of 40 with
    // a shorter list is saved as 40 again.
    case ValueKind::List: return shown >= 0 ? shown : stored;
    default: return shown;
  }
}

std::uint32_t BitSetOf(int count, const std::function<bool(int)>& ticked) {
  std::uint32_t bits = 0;
  // Bits from count upwards stay 0.
  for (int i = 0; i < count; ++i) SetBit(bits, i, ticked(i));
  return bits;
}

BirthdayParts SplitBirthday(std::int32_t birthday) {
  // Truncating division: 45 gives month 1 and day 16 (45 % 30 = 15, plus 1). 400 gives month 13,
  // which becomes -1, and day 11. -5 gives month 0 and -4, clamped to day 1.
  const std::int32_t month = birthday / kDaysPerMonth;
  return {month >= 0 && month < 12 ? month : -1,
          std::clamp<std::int32_t>(birthday % kDaysPerMonth + 1, 1, kDaysPerMonth)};
}

std::int32_t JoinBirthday(std::int32_t stored, std::int32_t month, std::int32_t day, std::int32_t dayShown) {
  day = std::clamp<std::int32_t>(day, 1, kDaysPerMonth);
  // With a month row: month 1 and day 16 give 1 * 30 + 15 = 45.
  if (month >= 0) return month * kDaysPerMonth + day - 1;
  // With no month row and the day as it was shown, the stored value is kept exactly.
  if (day == dayShown) return stored;
  // A month below the list (a day number of -30 or less) shows every day as 1: no other day can be
  // stored with it, and joining one would move the value into another month. Keep it.
  if (stored / kDaysPerMonth < 0) return stored;
  // A month above the list: keep it, and join it with the day the player set.
  const std::int64_t joined = static_cast<std::int64_t>(stored / kDaysPerMonth) * kDaysPerMonth + day - 1;
  // A month above the list keeps its month: a stored 400 (month 13) with the day set to 5 gives 13
  // * 30 + 4 = 394. Near the top the sum can pass int32: 2147483647 with day 30 gives 2147483669,
  // which is cut to kInt32Max.
  return static_cast<std::int32_t>(std::min<std::int64_t>(joined, kInt32Max));
}

std::int32_t StepHistory(std::int32_t value, int step) {
  // At the last text, +1 leaves the value as it is; a value above the last text can only step
  // down.
  if (step > 0 && value < kHistoryLastText) return value + 1;
  if (step < 0 && value > 0) return value - 1;
  // A step of 0, or a step at either end, returns the value unchanged.
  return value;
}

}  // namespace tovarin
