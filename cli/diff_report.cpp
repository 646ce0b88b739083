// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// tovarin-inspect --diff: every difference between two savefiles, the values by their names, the
// other bytes in runs.
#include <cstdint>
#include <string>
#include <utility>

#include "cli/json_report.h"
#include "savefile/backup_review.h"
#include "savefile/difference_rows.h"
#include "savefile/differences.h"
#include "savefile/edit_session.h"
#include "savefile/file_device.h"
#include "savefile/lifecycle.h"
#include "savefile/named_values.h"
#include "savefile/tables.h"
#include "savefile/vocabulary.h"

namespace tovarin::inspect {

using Json = nlohmann::ordered_json;

namespace {

// Loads a savefile read-only as the editor would, the skills expanded as the editor shows them.
bool Load(const std::string& path, SavefileState& state, std::vector<Message>& messages) {
  MessageRecorder recorder;
  const bool loaded = LoadToCompare(OpenReadOnly(path), path, state, recorder);
  messages = std::move(recorder.Messages);
  return loaded;
}

Json Pair(Json a, Json b) { return {{"a", std::move(a)}, {"b", std::move(b)}}; }

Json ValueJson(const NamedValue& v) { return v.IsText ? Json(Latin1ToUtf8(v.Text)) : Json(v.Number); }

Json DifferencesJson(const Differences& d, SavefileState& a, SavefileState& b) {
  Json diff = Json::object();
  for (const DataPart part : d.Parts) diff[DataPartName(part)] = Pair(a.Loaded(part), b.Loaded(part));
  for (const ValueDifference& v : d.Values) diff[v.A.Name] = Pair(ValueJson(v.A), ValueJson(v.B));
  for (const Differences::OnlyItem& item : d.Items) {
    diff[ItemName(item.Index)] = item.InA ? Pair(ItemJson(a.EquipmentTable(), item.Index), nullptr)
                                          : Pair(nullptr, ItemJson(b.EquipmentTable(), item.Index));
  }
  if (d.SizeA != d.SizeB) diff["Size"] = Pair(d.SizeA, d.SizeB);
  for (const ByteRun& run : d.Runs) {
    diff["Bytes[" + std::to_string(run.First) + ".." + std::to_string(run.Last) + "]"] =
        Pair(HexBytes(run.A, run.Length()), HexBytes(run.B, run.Length()));
  }
  if (d.FurtherRuns > 0) diff["Bytes\u2026"] = d.FurtherRuns;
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
  const EditSession modelA(a), modelB(b);
  const Differences differences = CompareSavefiles(modelA, modelB);
  if (!differences.Unreadable.empty()) {
    // A comparison that could not read every byte cannot say the files are the same.
    result.Messages.push_back({MessageKind::Error,
                               TitleOf(MessageKind::Error),
                               "I couldn't read the file " + differences.Unreadable + " to its end",
                               ButtonOK,
                               ButtonNone,
                               {}});
    result.ExitCode = kExitNotLoaded;
    return result;
  }
  result.Document = DifferencesJson(differences, a, b);
  return result;
}

}  // namespace tovarin::inspect
