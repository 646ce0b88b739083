// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/pending_changes.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "savefile/blocks.h"
#include "savefile/edit_names.h"
#include "savefile/tables.h"
#include "savefile/vocabulary.h"

namespace tovarin {
namespace {

// The values of a state, without its file: blocks, loaded flags, places and tables.
void CopyValues(const SavefileState& from, SavefileState& to) {
  ForEachBlock(to, [&from](DataPart part, auto& block) {
    (void)WithBlock(from, part, [&block](const auto& source) {
      if constexpr (std::is_same_v<std::decay_t<decltype(block)>, std::decay_t<decltype(source)>>) block = source;
    });
  });
  for (int p = 0; p < kDataPartCount; ++p) {
    const auto part = static_cast<DataPart>(p);
    LoadedPart& target = to.Part(part);
    const LoadedPart& source = from.Part(part);
    target.Loaded = source.Loaded;
    target.Offset = source.Offset;
    target.Bytes = source.Bytes;
  }
  to.EquipmentCount = from.EquipmentCount;
}

// The file as it was loaded or last saved: every loaded part as the image of the owned bytes holds
// it, the Skills table expanded as the editor works on it.
void ReadFileValues(SavefileState& state, SavefileState& file) {
  CopyValues(state, file);
  OwnedBytes& owned = state.Owned;
  if (owned.Empty()) return;  // no file behind the state: its values stand for it
  ForEachBlock(file, [&](DataPart part, auto& block) {
    if (file.Loaded(part)) (void)ReadBlock(owned, block);
  });
  for (const DataPart part : kTableParts) {
    LoadedPart& table = file.Part(part);
    if (table.Loaded && !table.Bytes.empty()) {
      (void)owned.ReadAt(table.Offset, table.Bytes.data(), static_cast<std::int64_t>(table.Bytes.size()));
    }
  }
  if (file.SkillsLoaded()) ExpandSkills(file.SkillsTable());
}

// A value as the window shows it: a list entry's text, else the number.
std::string TextOf(const std::optional<ValueShape>& shape, std::int64_t value) {
  if (shape && shape->Kind == ValueKind::List) {
    const std::string_view text = ListText(*shape, static_cast<std::int32_t>(value));
    if (!text.empty()) return Latin1ToUtf8(text);
  }
  return std::to_string(value);
}

std::uint32_t ShownBits(int count) { return count >= 32 ? ~0u : (1u << count) - 1u; }

// The three states compared: the file, what a save of the model writes, and what a save writes
// when nothing was edited.
struct Compared {
  SavefileState File, After, Plain;
};

class Rows {
 public:
  Rows(Compared& c, const std::vector<ValueRef>& edited)
      : c_(c), file_(c.File), after_(c.After), plain_(c.Plain), edited_(edited) {}

  void Field(const FieldRule& rule) {
    if (!c_.File.Loaded(rule.Part)) return;
    const std::int64_t inFile = file_.Recorded(rule), after = after_.Recorded(rule);
    if (inFile == after) return;
    PendingChange row = Make(rule.Name, inFile, after, rule.Shape, rule.Shape, {&rule});
    const bool bySave = after == plain_.Recorded(rule) && !Edited(row.Place);
    if (bySave) {
      row.Reason = rule.Shape.Kind == ValueKind::Number ? PendingChange::Why::BroughtIntoRange
                                                        : PendingChange::Why::NotShownByEditor;
    }
    rows_.push_back(std::move(row));
  }

  // The bits beyond the last check box of a bit set, which no save keeps.
  void HiddenBits(DataPart part, int flagCount, const FieldRule& firstFlag) {
    if (!c_.File.Loaded(part)) return;
    const auto inFile = static_cast<std::uint32_t>(StoredFieldValue(c_.File, part, 0));
    const auto after = static_cast<std::uint32_t>(StoredFieldValue(c_.After, part, 0));
    if (((inFile ^ after) & ~ShownBits(flagCount)) == 0) return;
    PendingChange row = Make(std::string(DataPartName(part)) + "." + std::string(StoredFieldNames(part)[0]), inFile,
                             after, std::nullopt, std::nullopt, {&firstFlag});
    row.Reason = PendingChange::Why::NotShownByEditor;
    rows_.push_back(std::move(row));
  }

  // The progress a new level of a weapon skill starts from.
  void Progress(const FieldRule& level) {
    if (!c_.File.WeaponSkillsLoaded() || c_.File.WeaponSkillsTable().size() != kWeaponSkillsTableSize) return;
    const std::int64_t inFile = WeaponSkill(c_.File.WeaponSkillsTable(), level.Index).Progress();
    const std::int64_t after = WeaponSkill(c_.After.WeaponSkillsTable(), level.Index).Progress();
    if (inFile == after) return;
    PendingChange row = Make(level.Name + ".Progress", inFile, after, std::nullopt, std::nullopt, {&level});
    row.Reason = PendingChange::Why::NotShownByEditor;
    rows_.push_back(std::move(row));
  }

  void Item(int k) {
    const ItemRecord inFile = tovarin::Item(c_.File.EquipmentTable(), k),
                     after = tovarin::Item(c_.After.EquipmentTable(), k);
    const std::string prefix = ItemName(k) + ".";
    const ItemClass fileClass = file_.ClassOfItem(k), afterClass = after_.ClassOfItem(k);
    const bool fileSpeed = file_.ItemHasSpeedWord(k), afterSpeed = after_.ItemHasSpeedWord(k);
    const ItemFieldRule* objectCode = FindItemFieldRule("ObjectCode");
    // The words the page edits, in the order of the list of names, then the others of the record.
    for (const ItemFieldRule& field : kEditableItemFields) {
      const ValueRef place{nullptr, k, &field};
      if (field.Field() == ItemField::CustomName) {
        if (inFile.CustomName() == after.CustomName()) continue;
        PendingChange row = Make(prefix + std::string(field.Name), 0, 0, std::nullopt, std::nullopt, place);
        row.InFileText = Latin1ToUtf8(inFile.CustomName());
        row.AfterSavingText = Latin1ToUtf8(after.CustomName());
        rows_.push_back(Marked(std::move(row)));
        continue;
      }
      const ItemField word = field.Field();
      if (inFile.Get(word) == after.Get(word)) continue;
      rows_.push_back(Marked(Make(prefix + std::string(field.Name), inFile.Get(word), after.Get(word),
                                  ItemFieldShape(field, fileClass, fileSpeed),
                                  ItemFieldShape(field, afterClass, afterSpeed), place)));
    }
    // The words no control shows change only with a new object.
    for (const ItemRecordField& word : kItemRecordFields) {
      if (word.Text || FindItemFieldRule(word.Name)) continue;
      const ItemField at = word.Field();
      if (inFile.Get(at) == after.Get(at)) continue;
      PendingChange row = Make(prefix + std::string(word.Name), inFile.Get(at), after.Get(at), std::nullopt,
                               std::nullopt, {nullptr, k, objectCode});
      row.Reason = PendingChange::Why::NotShownByEditor;
      rows_.push_back(std::move(row));
    }
  }

  std::vector<PendingChange> Take() { return std::move(rows_); }

 private:
  static PendingChange Make(std::string name, std::int64_t inFile, std::int64_t after,
                            const std::optional<ValueShape>& fileShape, const std::optional<ValueShape>& afterShape,
                            ValueRef place) {
    PendingChange row;
    row.Name = std::move(name);
    row.InFile = inFile;
    row.AfterSaving = after;
    row.InFileText = TextOf(fileShape, inFile);
    row.AfterSavingText = TextOf(afterShape, after);
    row.Place = place;
    return row;
  }

  // An item's word the player did not set changed with a new object: no control showed it so.
  PendingChange Marked(PendingChange row) const {
    if (!Edited(row.Place)) row.Reason = PendingChange::Why::NotShownByEditor;
    return row;
  }

  // The birthday is edited as its month and its day.
  bool Edited(const ValueRef& place) const {
    return std::any_of(edited_.begin(), edited_.end(), [&place](const ValueRef& value) {
      if (value == place) return true;
      return place.Rule && place.Rule->Target == FieldTarget::Birthday && value.Rule &&
             (value.Rule->Target == FieldTarget::BirthdayMonth || value.Rule->Target == FieldTarget::BirthdayDay);
    });
  }

  Compared& c_;
  EditSession file_, after_, plain_;
  const std::vector<ValueRef>& edited_;
  std::vector<PendingChange> rows_;
};

}  // namespace

const char* ReasonText(PendingChange::Why why) {
  switch (why) {
    case PendingChange::Why::Edited: return "";
    case PendingChange::Why::BroughtIntoRange: return "(brought into range)";
    case PendingChange::Why::NotShownByEditor: return "(not shown by the editor)";
  }
  return "";
}

std::vector<PendingChange> PendingChanges(const EditSession& model, const std::vector<ValueRef>& edited) {
  Compared c;
  ReadFileValues(model.State(), c.File);
  // A save of the model as it is; a save of the file with nothing edited.
  CopyValues(model.State(), c.After);
  EditSession(c.After, model).Collect();
  CopyValues(c.File, c.Plain);
  {
    EditSession plain(c.Plain);
    plain.Display();
    plain.Collect();
  }
  for (SavefileState* s : {&c.After, &c.Plain})
    if (s->SkillsLoaded()) ExpandSkills(s->SkillsTable());

  Rows rows(c, edited);
  const std::vector<FieldRule>& rules = AllFieldRules();
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const FieldRule& rule = rules[i];
    // The birthday is one stored number, shown as a month and a day.
    if (rule.Target == FieldTarget::BirthdayMonth || rule.Target == FieldTarget::BirthdayDay) continue;
    if (rule.Target == FieldTarget::Skill && !model.Editable(rule) && c.File.SkillsLoaded()) {
      // A slot that holds another skill: the page cannot edit it, nor does a save change it.
      continue;
    }
    rows.Field(rule);
    if (rule.Target == FieldTarget::WeaponSkill) rows.Progress(rule);
    const bool lastFlag =
        rule.Target == FieldTarget::Bit &&
        (i + 1 == rules.size() || rules[i + 1].Target != FieldTarget::Bit || rules[i + 1].Part != rule.Part);
    if (lastFlag) {
      const int count =
          rule.Part == DataPart::Intrinsics ? IntrinsicsBlock::FlagCount : CorruptionEffectsBlock::FlagCount;
      rows.HiddenBits(rule.Part, count, rules[i + 1 - static_cast<std::size_t>(count)]);
    }
  }
  if (c.File.EquipmentLoaded() && c.File.EquipmentTable().size() == c.After.EquipmentTable().size()) {
    for (int k = 0; k < c.File.EquipmentCount; ++k) {
      if (static_cast<std::size_t>(k + 1) * kItemRecordSize > c.File.EquipmentTable().size()) break;
      rows.Item(k);
    }
  }
  return rows.Take();
}

}  // namespace tovarin
