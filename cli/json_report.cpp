// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "cli/json_report.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <utility>

#include "cli/command_line.h"
#include "savefile/backups.h"
#include "savefile/equipment.h"
#include "savefile/fields.h"
#include "savefile/file_device.h"
#include "savefile/file_system.h"
#include "savefile/journal.h"
#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/state.h"
#include "savefile/tables.h"
#include "savefile/vocabulary.h"

namespace tovarin::inspect {

using Json = nlohmann::ordered_json;

namespace {

// Help text, printed to out for a help request and to err after each usage error in Run; the exit
// codes it lists are kExitOk, kExitNotLoaded and kExitUsage.
constexpr char kUsage[] =
    "Usage: tovarin-inspect FILE\n"
    "       tovarin-inspect --diff A.svg B.svg\n"
    "       tovarin-inspect --backups SAVEFILE\n"
    "Loads the Ulvane 0.9.9 savefile FILE read-only, as Tovarin-32 would, and prints what it\n"
    "found as one JSON document. The file is never changed.\n"
    "\n"
    "--diff loads both files read-only and prints every difference as {\"NAME\": {\"a\": ..., \"b\": ...}}:\n"
    "the values by the names tovarin-edit uses, the words the editor does not edit by their\n"
    "names (WeaponSkills.NAME.Progress, WeaponSkills.NAME.Thresholds[I], Items[N].WORD); items\n"
    "are compared by index, and items only one file has are listed whole; \"Size\" when the sizes\n"
    "differ; every other differing byte in runs, \"Bytes[FIRST..LAST]\" with the bytes in\n"
    "hexadecimal (100 runs, then the key Bytes and an ellipsis, U+2026, with the count of the\n"
    "others). {} only when the files are the same byte for byte.\n"
    "\n"
    "A savefile whose last save did not finish (the program was killed or the machine lost its\n"
    "power in the middle of it) is described as it is, with \"interrupted_save\": true and a\n"
    "message; opening it in the editor or with tovarin-edit puts it back. --diff and --backups say\n"
    "so on standard error.\n"
    "\n"
    "--backups lists the backups Tovarin-32 made of SAVEFILE (found by its path with every link\n"
    "resolved; SAVEFILE need not exist), newest first, as [{\"path\": ..., \"sequence\": ...,\n"
    "\"time\": ..., \"size\": ...}], the time in UTC (\"2026-12-12T14:42:05.317Z\"); [] when there are\n"
    "none. Backups of the earlier layout, kept by file name alone, follow with \"sequence\": null and\n"
    "\"legacy\": true: they may be of another folder's file of the same name.\n"
    "\n"
    "Exit status: 0 when FILE (or both files) is a savefile, 1 when one cannot be opened or is not\n"
    "a savefile, 2 on bad usage.\n";

// Each loaded block by its part's name, its fields by their stored names; the elements of an
// array field ("Attribute[0]" ...) gathered into one list under the array's name.
Json BlocksJson(const SavefileState& s) {
  Json blocks = Json::object();
  // Parts that did not load get no key at all, while the "loaded" object in InspectSavefile still
  // lists them as false.
  for (const DataPart part : kBlockParts) {
    if (!s.Loaded(part)) continue;
    Json fields = Json::object();
    const auto names = StoredFieldNames(part);
    for (std::size_t k = 0; k < names.size(); ++k) {
      const std::int64_t value = StoredFieldValue(s, part, static_cast<int>(k));
      // For a stored name such as "Attribute[0]" the key is "Attribute"; its elements are appended
      // in stored order, so index k of the list is the k-th element met.
      const std::size_t bracket = names[k].find('[');
      if (bracket == std::string_view::npos) {
        fields[std::string(names[k])] = value;
      } else {
        Json& list = fields[std::string(names[k].substr(0, bracket))];
        // operator[] has just created the key as null, so the first element turns it into an array
        // and later ones append to it.
        if (list.is_null()) list = Json::array();
        list.push_back(value);
      }
    }
    blocks[DataPartName(part)] = std::move(fields);
  }
  return blocks;
}

// The skills as the editor shows them: the table expanded, slot k holding skill k.
Json SkillsJson(std::vector<std::uint8_t> table) {
  // The table is this function's own vector, so expanding it changes nothing in the loaded state.
  ExpandSkills(std::span<std::uint8_t>(table));
  Json list = Json::array();
  for (int k = 0; k < kSkillSlots; ++k) {
    const SkillEntry entry = SkillSlot(table, k);
    list.push_back({{"number", k},
                    {"name", kSkillNames[static_cast<std::size_t>(k)]},
                    {"present", entry.Present() != 0},
                    {"value", entry.SkillValue()}});
  }
  return list;
}

// One object per weapon skill with its level, progress and all 16 thresholds, indexed 0 to 15.
Json WeaponSkillsJson(std::vector<std::uint8_t> table) {
  Json list = Json::array();
  for (int k = 0; k < kWeaponSkillCount; ++k) {
    const WeaponSkillEntry entry = WeaponSkill(table, k);
    Json thresholds = Json::array();
    for (int t = 0; t < 16; ++t) thresholds.push_back(entry.Threshold(t));
    list.push_back({{"entry", k},
                    {"name", kWeaponSkillNames[static_cast<std::size_t>(k)]},
                    {"level", entry.WeaponSkillLevel()},
                    {"progress", entry.Progress()},
                    {"thresholds", std::move(thresholds)}});
  }
  return list;
}

// One object per spell, numbered from 0, with its name, knowledge and effectivity.
Json SpellsJson(std::vector<std::uint8_t> table) {
  Json list = Json::array();
  for (int n = 0; n < kSpellCount; ++n) {
    const SpellEntry entry = Spell(table, n);
    list.push_back({{"number", n},
                    {"name", kSpellNames[static_cast<std::size_t>(n)]},
                    {"knowledge", entry.Knowledge()},
                    {"effectivity", entry.Effectivity()}});
  }
  return list;
}

Json EquipmentJson(std::vector<std::uint8_t> table) {
  Json list = Json::array();
  // Integer division drops a trailing partial record: a table two and a half records long gives
  // two items.
  const int count = static_cast<int>(table.size() / kItemRecordSize);
  for (int index = 0; index < count; ++index) list.push_back(ItemJson(table, index));
  return list;
}

// The 4 bytes at 14820 as stored, read apart from the load (which reads them only on the way to
// the Equipment table); null when the file is too short.
Json StoredTurnCounter(FileDevice& file) {
  // A separate state keeps this read from touching the state the report is built from; only its
  // TurnCounter is used.
  SavefileState scratch;
  if (!ReadTurnCounter(file, scratch)) return nullptr;
  return scratch.TurnCounter;
}

void ReportFailure(const std::vector<Message>& messages, std::ostream& err) {
  for (const Message& m : messages) {
    std::string text;
    text.reserve(m.Text.size());
    // Each "\r\n" pair loses its '\r', so "a\r\nb" prints as "a\nb"; a lone '\r' is kept. Only the
    // first line of a message gets the prefix.
    for (std::size_t i = 0; i < m.Text.size(); ++i) {
      if (m.Text[i] == '\r' && i + 1 < m.Text.size() && m.Text[i + 1] == '\n') continue;
      text += m.Text[i];
    }
    err << "tovarin-inspect: " << text << '\n';
  }
}

const char* KindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return "warning";
    case MessageKind::Error: return "error";
    case MessageKind::Information: return "information";
    case MessageKind::Confirmation: return "confirmation";
  }
  // Reached only for a value outside the four listed kinds.
  return "information";
}

}  // namespace

Json MessagesJson(const std::vector<Message>& messages) {
  Json list = Json::array();
  for (const Message& m : messages) {
    // Text is kept as stored here, line endings included, unlike ReportFailure.
    list.push_back({{"kind", KindName(m.Kind)}, {"title", m.Title}, {"text", m.Text}});
  }
  return list;
}

Json ItemJson(std::vector<std::uint8_t>& table, int index) {
  const ItemRecord item = Item(table, index);
  const std::int32_t code = item.Get(ItemField::ObjectCode);
  // Only codes from 0 up to the size of kObjectNames count as named; a code of -1, or one past the
  // end, gives "object": null.
  const bool named = code >= 0 && static_cast<std::size_t>(code) < kObjectNames.size();
  // An object without a name is treated as a plain item, as on the Equipment page.
  const std::string_view name = ObjectNameOf(code);

  Json record = Json::object();
  record["index"] = index;
  record["ObjectCode"] = code;
  record["object"] = named ? Json(name) : Json(nullptr);
  record["class"] = ItemClassName(ClassifyObjectName(name));
  record["speed"] = HasSpeedWord(name);
  // The record's other words in record order, by their names.
  for (const ItemRecordField& field : kItemRecordFields) {
    if (field.Field() == ItemField::ObjectCode) continue;
    record[std::string(field.Name)] =
        field.Text ? Json(Latin1ToUtf8(item.CustomName())) : Json(item.Get(field.Field()));
  }
  return record;
}

Inspection InspectSavefile(const std::string& path) {
  Inspection result;
  Json& doc = result.Document;
  doc["path"] = path;

  SavefileState state;
  MessageRecorder messages;
  state.File = OpenReadOnly(path);
  // A file that cannot be opened is not thrown on: the failure becomes a message, interrupted and
  // signatureOk stay false, and the early return below reports it.
  if (state.File) {
    state.FileName = path;
  } else {
    messages.Show(texts::OpenFailed(path));
  }
  // Only a program that opens the file for editing puts an unfinished save back.
  const bool interrupted = state.File && HasUnfinishedSave(SystemFileSystem(), *state.File,
                                                           SystemFileSystem().CanonicalPath(path), JournalFolder());
  if (interrupted) messages.Show(texts::UnfinishedSaveNotPutBack());
  // CheckVersion runs only when the file opened; the short-circuit keeps *state.File from being
  // used when it is null.
  const bool signatureOk = state.File && CheckVersion(state, messages);
  doc["signature_ok"] = signatureOk;
  if (interrupted) doc["interrupted_save"] = true;
  // Without a valid signature the document holds only path, signature_ok, the optional
  // interrupted_save and messages, and the exit code is 1.
  if (!signatureOk) {
    doc["messages"] = MessagesJson(messages.Messages);
    result.Messages = std::move(messages.Messages);
    result.ExitCode = kExitNotLoaded;
    return result;
  }

  NullWindowSteps window;
  // From here the exit code stays kExitOk even when parts fail to load; those failures show up
  // only in "loaded" and "messages".
  ReadAll(state, window, messages);

  doc["name"] = Latin1ToUtf8(state.CharacterName());
  // The counter is read from the file again, not taken from the state.
  doc["turn_counter"] = StoredTurnCounter(*state.File);

  Json loaded = Json::object();
  // Every block and table part gets a true or false entry, loaded or not.
  for (const DataPart part : kBlockParts) loaded[DataPartName(part)] = state.Loaded(part);
  for (const DataPart part : kTableParts) loaded[DataPartName(part)] = state.Loaded(part);
  doc["loaded"] = std::move(loaded);
  Json offsets = Json::object();
  for (const DataPart part : kTableParts) offsets[DataPartName(part)] = state.Part(part).Offset;
  offsets["EquipmentCount"] = state.EquipmentCount;
  doc["offsets"] = std::move(offsets);
  doc["blocks"] = BlocksJson(state);
  // Each table's key is left out when that table did not load.
  if (state.SkillsLoaded()) doc["skills"] = SkillsJson(state.SkillsTable());
  if (state.WeaponSkillsLoaded()) doc["weapon_skills"] = WeaponSkillsJson(state.WeaponSkillsTable());
  if (state.SpellsLoaded()) doc["spells"] = SpellsJson(state.SpellsTable());
  if (state.EquipmentLoaded()) doc["equipment"] = EquipmentJson(state.EquipmentTable());
  doc["messages"] = MessagesJson(messages.Messages);
  result.Messages = std::move(messages.Messages);
  return result;
}

bool HasInterruptedSave(const std::string& path) {
  FileSystem& files = SystemFileSystem();
  const std::unique_ptr<FileDevice> file = files.OpenReadOnly(path);
  // A file that cannot be opened counts as having no interrupted save.
  return file && HasUnfinishedSave(files, *file, files.CanonicalPath(path), JournalFolder());
}

Json BackupsJson(const std::string& savefilePath) {
  Json list = Json::array();
  for (const BackupEntry& entry : ListBackups(BackupFolder(), savefilePath)) {
    // "sequence" starts as null and is replaced only when the entry has one; "legacy" is added
    // only when true. ListBackups' order is kept.
    Json item = {{"path", entry.Path}, {"sequence", nullptr}, {"time", entry.Time}, {"size", entry.Size}};
    if (entry.Sequence) item["sequence"] = *entry.Sequence;
    if (entry.Legacy) item["legacy"] = true;
    list.push_back(std::move(item));
  }
  return list;
}

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  const cli::CommandLine line = cli::ParseCommandLine(arguments, {"--diff", "--backups"}, cli::DashOperands::Never);
  // Help and unknown options are answered here and end the command with the code returned.
  if (const std::optional<int> answered = cli::AnswerHelpOrUnknownOption(line, "tovarin-inspect", kUsage, out, err)) {
    return *answered;
  }
  const bool diff = line.Has("--diff"), backups = line.Has("--backups");
  const std::vector<std::string>& files = line.Operands;
  // Both flags together are a usage error (exit 2), checked before the operand count.
  if (diff && backups) {
    err << "tovarin-inspect: --diff and --backups do not go together\n" << kUsage;
    return kExitUsage;
  }
  // --diff needs exactly two operands; plain inspection and --backups need exactly one. "--diff
  // a.svg" gets "compares two savefiles".
  if (files.size() != (diff ? 2u : 1u)) {
    err << (diff            ? "tovarin-inspect: --diff compares two savefiles\n"
            : files.empty() ? "tovarin-inspect: no savefile given\n"
                            : "tovarin-inspect: give one savefile only\n")
        << kUsage;
    return kExitUsage;
  }

  // What reads a file never puts its unfinished save back; it says there is one.
  for (const std::string& file : files) {
    // Plain inspection reports an interrupted save inside the document instead, so only --diff and
    // --backups write it to err.
    if ((diff || backups) && HasInterruptedSave(file)) {
      err << "tovarin-inspect: " << file << ": " << texts::kUnfinishedSaveNotPutBack << '\n';
    }
  }
  if (backups) {
    // --backups always exits 0, even with []. The dump indents by 2, leaves non-ASCII unescaped
    // and replaces invalid UTF-8 instead of throwing.
    out << BackupsJson(files.front()).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return kExitOk;
  }

  Inspection inspection;
  // An exception from either load ends the command with exit 1 and its what() text on err; no
  // document is printed.
  try {
    inspection = diff ? DiffSavefiles(files[0], files[1]) : InspectSavefile(files.front());
  } catch (const std::exception& e) {
    err << "tovarin-inspect: " << e.what() << '\n';
    return kExitNotLoaded;
  }
  // Savefile names are converted from 8-bit text already; a path that is not UTF-8 is the only
  // text left that could be invalid, and it is shown with replacement characters.
  // A diff that could not be made prints nothing but its failures.
  if (!diff || inspection.ExitCode == kExitOk) {
    out << inspection.Document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  }
  // On failure the messages also go to err with their "\r\n" reduced to "\n", even when the
  // document was printed above.
  if (inspection.ExitCode != kExitOk) ReportFailure(inspection.Messages, err);
  return inspection.ExitCode;
}

}  // namespace tovarin::inspect
