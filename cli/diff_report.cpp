// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// tovarin-inspect --diff: the values in which two savefiles differ, by their edit names.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "cli/json_report.h"
#include "savefile/edit_session.h"
#include "savefile/equipment.h"
#include "savefile/fields.h"
#include "savefile/file_device.h"
#include "savefile/lifecycle.h"
#include "savefile/tables.h"

namespace tovarin::inspect {

using Json = nlohmann::ordered_json;

namespace {

// Loads a savefile read-only as the editor would, the skills expanded as the editor shows them.
bool Load(const std::string& path, SavefileState& state, std::vector<Message>& messages) {
  MessageRecorder recorder;
  state.File = OpenReadOnly(path);
  state.FileName = path;
  bool loaded = false;
  if (!state.File) {
    recorder.Show(texts::OpenFailed(path));
  } else if (CheckVersion(state, recorder)) {
    NullWindowSteps window;
    ReadAll(state, window, recorder);
    if (state.SkillsLoaded) ExpandSkills(state.SkillsTable);
    loaded = true;
  }
  messages = std::move(recorder.Messages);
  return loaded;
}

Json Pair(Json a, Json b) { return {{"a", std::move(a)}, {"b", std::move(b)}}; }

std::uint32_t ShownBits(int count) { return count >= 32 ? ~0u : (1u << count) - 1u; }

Json DiffStates(SavefileState& a, SavefileState& b) {
  Json diff = Json::object();
  for (int p = 0; p < kDataPartCount; ++p) {
    const auto part = static_cast<DataPart>(p);
    if (a.Loaded(part) != b.Loaded(part)) diff[DataPartName(part)] = Pair(a.Loaded(part), b.Loaded(part));
  }

  // Every editable value outside the Equipment table, as stored; the birthday as one number.
  EditSession sa(a), sb(b);
  for (const FieldRule& rule : AllFieldRules()) {
    if (rule.Target == FieldTarget::BirthdayMonth || rule.Target == FieldTarget::BirthdayDay) continue;
    if (!a.Loaded(rule.Part) || !b.Loaded(rule.Part)) continue;
    const std::int32_t va = sa.Recorded(rule), vb = sb.Recorded(rule);
    if (va != vb) diff[rule.Name] = Pair(va, vb);
  }
  // Bits no check box shows.
  const std::pair<DataPart, int> bitSets[] = {{DataPart::Intrinsics, IntrinsicsBlock::FlagCount},
                                              {DataPart::CorruptionEffects, CorruptionEffectsBlock::FlagCount}};
  for (const auto& [part, count] : bitSets) {
    if (!a.Loaded(part) || !b.Loaded(part)) continue;
    const auto va = static_cast<std::uint32_t>(StoredFieldValue(a, part, 0));
    const auto vb = static_cast<std::uint32_t>(StoredFieldValue(b, part, 0));
    if (((va ^ vb) & ~ShownBits(count)) != 0) {
      diff[std::string(DataPartName(part)) + "." + std::string(StoredFieldNames(part)[0])] = Pair(va, vb);
    }
  }

  // Items by index, every word by its name; the items only one file has, whole.
  if (a.EquipmentLoaded && b.EquipmentLoaded) {
    const int countA = a.EquipmentCount, countB = b.EquipmentCount;
    for (int k = 0; k < std::min(countA, countB); ++k) {
      ItemRecord ia = Item(a.EquipmentTable, k), ib = Item(b.EquipmentTable, k);
      for (const ItemRecordField& field : kItemRecordFields) {
        const std::string name = "Items[" + std::to_string(k) + "]." + std::string(field.Name);
        if (field.Text) {
          if (ia.CustomName() != ib.CustomName())
            diff[name] = Pair(Latin1ToUtf8(ia.CustomName()), Latin1ToUtf8(ib.CustomName()));
        } else {
          const auto f = static_cast<ItemField>(field.Offset);
          if (ia.Get(f) != ib.Get(f)) diff[name] = Pair(ia.Get(f), ib.Get(f));
        }
      }
    }
    for (int k = std::min(countA, countB); k < std::max(countA, countB); ++k) {
      diff["Items[" + std::to_string(k) + "]"] =
          k < countA ? Pair(ItemJson(a.EquipmentTable, k), nullptr) : Pair(nullptr, ItemJson(b.EquipmentTable, k));
    }
  }
  return diff;
}

}  // namespace

Inspection DiffSavefiles(const std::string& pathA, const std::string& pathB) {
  Inspection result;
  SavefileState a, b;
  std::vector<Message> messagesA, messagesB;
  const bool loadedA = Load(pathA, a, messagesA);
  const bool loadedB = Load(pathB, b, messagesB);
  if (!loadedA || !loadedB) {
    // Only the failures: the warnings of a load that worked describe that file, not the failure.
    if (!loadedA) result.Messages = messagesA;
    if (!loadedB) result.Messages.insert(result.Messages.end(), messagesB.begin(), messagesB.end());
    result.ExitCode = kExitNotLoaded;
    return result;
  }
  result.Document = DiffStates(a, b);
  return result;
}

}  // namespace tovarin::inspect
