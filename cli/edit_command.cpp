// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "cli/edit_command.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <ostream>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "cli/json_report.h"
#include "savefile/backups.h"
#include "savefile/edit_names.h"
#include "savefile/edit_session.h"
#include "savefile/fields.h"
#include "savefile/file_device.h"
#include "savefile/journal.h"
#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/pending_changes.h"
#include "savefile/state.h"
#include "savefile/vocabulary.h"

namespace tovarin::edit {

using Json = nlohmann::ordered_json;

namespace {

// Printed for -h or --help, and after an unknown option or a missing savefile. The exit statuses
// it lists are those Run returns below.
constexpr char kUsage[] =
    "Usage: tovarin-edit [--dry-run] [--no-backup] SAVEFILE [NAME=VALUE...]\n"
    "       tovarin-edit --list\n"
    "Makes the edits in the Ulvane 0.9.9 savefile SAVEFILE as Tovarin-32's window makes them, left\n"
    "to right, and saves the file as the window saves it. Prints what changed as one JSON document:\n"
    "each edit with its old and new value (and the value stored when it was brought into range), and\n"
    "each value the save also normalised.\n"
    "\n"
    "Like the window, it first puts back a save of SAVEFILE that did not finish (a program killed\n"
    "or a machine that lost its power in the middle of a save), from the save's journal; the\n"
    "summary's \"recovered\" says whether it did. Without any NAME=VALUE it does only that, and\n"
    "writes nothing else.\n"
    "\n"
    "Names, case-insensitive (--list prints every one with its range or list):\n"
    "  Stats.<field>, Background.<field>, ElapsedTime.<field>, History.<field>,\n"
    "  NonIntrinsics.<field>, Exploration.<field>, Achievements.<field>\n"
    "      for example Stats.Level, Background.Race, Background.BirthdayMonth\n"
    "  Attributes.<attribute>, MaxAttributes.<attribute>\n"
    "      for example Attributes.Strength, MaxAttributes.Strength\n"
    "  Intrinsics.<flag>, Corruption.<flag>\n"
    "      for example Intrinsics.Able2Teleport, Corruption.Apish\n"
    "  Skills.<skill>, WeaponSkills.<weapon skill>\n"
    "      for example Skills.Alchemy, \"WeaponSkills.Unarmed fighting\"\n"
    "  Spells.<spell>.Knowledge, Spells.<spell>.Effectivity, Spells[<number>].Knowledge\n"
    "      for example \"Spells.Magic Missile / Minor Punishment.Knowledge\", Spells[0].Effectivity\n"
    "  Items[N].<field>\n"
    "      for example Items[3].Charge, Items[3].ObjectCode, Items[3].CustomName;\n"
    "      N counts from 0, as the \"index\" of tovarin-inspect; the window counts items from 1.\n"
    "\n"
    "A list value is the entry's text, matched whole, or its stored number (a name listed twice\n"
    "means its first entry); a flag is 0 or 1. A number outside the field's range is stored as the\n"
    "nearer bound, as the window does when the field is left.\n"
    "\n"
    "Options:\n"
    "  --dry-run   print the summary and write nothing\n"
    "  --no-backup save without a backup copy of the file (by default the file as it was is\n"
    "              copied into the backup folder that tovarin-inspect --backups lists)\n"
    "  --list      print every name with its range or list\n"
    "  -h, --help  print this text\n"
    "\n"
    "Exit status: 0 done; 1 when SAVEFILE cannot be opened, is one of Tovarin-32's backups (put\n"
    "one back with the window's File > Backups...), is held by another program, is no savefile,\n"
    "lacks a table an edit needs, cannot be backed up, was changed by another program since it\n"
    "was read (or since a save that did not finish), or cannot be written (the summary then says\n"
    "\"written\": false and gives the reason; the file is as it was); 2 on bad usage, an\n"
    "unknown name, a value that is no number or no entry of the field's list, a flag other than 0\n"
    "or 1, or a field the item's class does not offer. Nothing is written unless every edit applies.\n";

// A failure that ends the command before anything is written.
struct Failure {
  // kExitUsage for a bad name, value or item field; kExitFailed when the file lacks what an edit
  // needs.
  int ExitCode;
  // One line without the program's name; Run puts "tovarin-edit: " in front of it.
  std::string Text;
};

// Decodes UTF-8 up to U+00FF into one byte per character. Any other input yields nullopt, never a
// partial result: three- or four-byte sequences, a lone continuation byte or a cut-off pair. For
// example, bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9.
std::optional<std::string> Utf8ToLatin1(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
    } else if ((b & 0xE0) == 0xC0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      const unsigned code = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
      // Two bytes can encode up to 0x7FF, so codes above 0xFF are refused. Codes below 0x80 are
      // overlong forms of ASCII and are refused as well.
      if (code > 0xFF || code < 0x80) return std::nullopt;
      out += static_cast<char>(code);
      ++i;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// ---- --list ------------------------------------------------------------------------------------

Json ShapeJson(const ValueShape& shape) {
  // Gives the kind and range that --list prints; ListJson merges it into each rule's entry. A
  // number whose Minimum equals its Maximum is printed with null bounds.
  Json j = Json::object();
  switch (shape.Kind) {
    case ValueKind::Number:
      j["kind"] = "number";
      if (shape.Minimum == shape.Maximum) {
        j["min"] = nullptr;
        j["max"] = nullptr;
      } else {
        j["min"] = shape.Minimum;
        j["max"] = shape.Maximum;
      }
      break;
    case ValueKind::Flag: j["kind"] = "flag"; break;
    case ValueKind::Text:
      j["kind"] = "text";
      // For text, Maximum is the longest length allowed, which Apply checks against the Latin-1
      // bytes.
      j["max_length"] = shape.Maximum;
      break;
    case ValueKind::List: {
      j["kind"] = "list";
      Json entries = Json::array();
      // Entry names are held as Latin-1 and converted here, so the JSON carries UTF-8.
      for (const NamedCode& row : *shape.List)
        entries.push_back({{"text", Latin1ToUtf8(std::string(row.Name))}, {"value", row.Code}});
      j["entries"] = std::move(entries);
      break;
    }
  }
  return j;
}

// The wording --list gives each CommitTime. The empty string is only reached for a value outside
// the enum.
const char* CommitName(CommitTime when) {
  switch (when) {
    case CommitTime::AtSave: return "at save";
    case CommitTime::OnExit: return "on leaving the field";
    case CommitTime::OnChange: return "at once";
  }
  return "";
}

// Lists one entry per field rule, in AllFieldRules order, then one per editable item field. An
// item field's range or list depends on the item's class and on whether the item has a speed word.
Json ListJson() {
  Json fields = Json::array();
  for (const FieldRule& rule : AllFieldRules()) {
    Json j = {{"name", rule.Name},
              {"stored", rule.Stored},
              {"needs", DataPartName(rule.Part)},
              {"committed", CommitName(rule.When)}};
    j.update(ShapeJson(rule.Shape));
    fields.push_back(std::move(j));
  }
  // An item field offers one range or list to several classes: the classes are grouped by it.
  static constexpr ItemClass kClasses[] = {
      ItemClass::Spellbook, ItemClass::MonsterShape, ItemClass::Wand, ItemClass::Armour, ItemClass::Amulet,
      ItemClass::Shield,    ItemClass::Weapon,       ItemClass::Ring, ItemClass::Orb,    ItemClass::Plain};
  Json items = Json::array();
  for (const ItemFieldRule& field : kEditableItemFields) {
    std::vector<std::pair<ValueShape, Json>> groups;
    // Each class is tried without and then with a speed word. Classes whose shapes have equal
    // Kind, Minimum, Maximum and List share a group. Groups keep the order in which their first
    // class was met.
    for (ItemClass c : kClasses) {
      for (bool speed : {false, true}) {
        // Spellbook, MonsterShape, Wand and Plain are only tried without a speed word.
        if (speed && (c == ItemClass::Spellbook || c == ItemClass::MonsterShape || c == ItemClass::Wand ||
                      c == ItemClass::Plain))
          continue;
        const std::optional<ValueShape> shape = ItemFieldShape(field, c, speed);
        // A class that does not offer the field appears in no group.
        if (!shape) continue;
        const std::string name = std::string(ItemClassName(c)) + (speed ? " (speed)" : "");
        auto same = [&](const auto& g) {
          return std::tie(g.first.Kind, g.first.Minimum, g.first.Maximum, g.first.List) ==
                 std::tie(shape->Kind, shape->Minimum, shape->Maximum, shape->List);
        };
        auto group = std::find_if(groups.begin(), groups.end(), same);
        if (group == groups.end()) {
          groups.push_back({*shape, Json::array()});
          // Set again from the end because push_back may have moved the elements that group
          // pointed into.
          group = groups.end() - 1;
        }
        // The class's name, with " (speed)" added for the speed variant.
        group->second.push_back(name);
      }
    }
    Json offered = Json::array();
    for (auto& [shape, classes] : groups) {
      Json j = {{"classes", std::move(classes)}};
      j.update(ShapeJson(shape));
      offered.push_back(std::move(j));
    }
    // Every item field is listed as committed at once; the plain field rules each give their own
    // time.
    items.push_back({{"name", "Items[N]." + std::string(field.Name)},
                     {"needs", "Equipment"},
                     {"committed", CommitName(CommitTime::OnChange)},
                     {"offered", std::move(offered)}});
  }
  return {{"fields", std::move(fields)}, {"item_fields", std::move(items)}};
}

// ---- Edits -------------------------------------------------------------------------------------

struct Request {
  std::string Name;   // as given
  std::string Value;  // as given
  // Resolve sets exactly one of Rule and ItemRule. Item is the index from the name, counted from
  // 0, and stays -1 for a plain field.
  const FieldRule* Rule = nullptr;
  const ItemFieldRule* ItemRule = nullptr;
  int Item = -1;
};

// Names are resolved before the file is opened: an unknown name never touches it.
std::optional<Failure> Resolve(Request& r) {
  // A name of the form Items[N].rest is looked up only among the item fields. If the rest is not
  // found, the whole name is unknown, and FindFieldRule is never tried.
  if (const std::optional<IndexedEditName> item = ParseIndexedName(r.Name, "Items")) {
    r.ItemRule = FindItemFieldRule(item->Rest);
    if (r.ItemRule) {
      r.Item = item->Index;
      return std::nullopt;
    }
  } else if ((r.Rule = FindFieldRule(r.Name)) != nullptr) {
    return std::nullopt;
  }
  return Failure{kExitUsage, "unknown name " + r.Name + " (--list names every field)"};
}

// A plain field shows the rule's own Name, not the name as typed. An item field shows
// ItemName(Item) followed by the field's name.
std::string DisplayName(const Request& r) {
  return r.Rule ? r.Rule->Name : ItemName(r.Item) + "." + std::string(r.ItemRule->Name);
}

// The value of a list field as its number, with its entry's text beside it.
Json ValueJson(const ValueShape& shape, std::int32_t value) {
  // A list value whose number has no entry text is printed as the bare number, as any other value
  // is. Otherwise both the number and the text are printed.
  if (shape.Kind != ValueKind::List) return value;
  const std::string_view text = ListText(shape, value);
  if (text.empty()) return value;
  return {{"value", value}, {"text", Latin1ToUtf8(std::string(text))}};
}

// The value is tried as Latin-1 first, so a list entry with 8-bit text can match. A value that
// cannot be converted is parsed as given. `problem` is written only on failure, in wording chosen
// by the shape's kind.
std::optional<std::int32_t> ParseValue(const Request& r, const ValueShape& shape, std::string& problem) {
  const std::optional<std::string> latin1 = Utf8ToLatin1(r.Value);
  const std::optional<std::int32_t> v = ParseFieldValue(shape, latin1 ? *latin1 : r.Value);
  if (!v) {
    switch (shape.Kind) {
      case ValueKind::Number: problem = "is not a whole number from -2147483648 to 2147483647"; break;
      case ValueKind::Flag: problem = "is not 0 or 1"; break;
      default: problem = "is no entry of the field's list (--list gives them)"; break;
    }
  }
  return v;
}

// Applies one edit to the session; the summary entry, or the failure.
std::variant<Json, Failure> Apply(const Request& r, SavefileState& state, EditSession& session) {
  // The failures checked first concern what the file lacks (kExitFailed); the later ones concern
  // what the request gets wrong (kExitUsage). A failure returns before the session is touched. A
  // success has already committed its value to the session, though nothing is written until Run
  // saves.
  const std::string name = DisplayName(r);
  auto bad = [&](const std::string& problem) {
    return Failure{kExitUsage, name + ": the value \"" + r.Value + "\" " + problem};
  };
  if (r.Rule) {
    const FieldRule& rule = *r.Rule;
    if (!state.Loaded(rule.Part)) {
      return Failure{kExitFailed,
                     name + ": the " + std::string(DataPartName(rule.Part)) + " data of this file could not be loaded"};
    }
    if (!session.Editable(rule)) {
      return Failure{kExitFailed, name +
                                      ": its slot of the Skills table holds another skill, so the window cannot "
                                      "edit it either"};
    }
    std::string problem;
    const std::optional<std::int32_t> value = ParseValue(r, rule.Shape, problem);
    if (!value) return bad(problem);
    // Read before Commit, so `old` is the value before this edit. After an earlier edit of the
    // same name, that is the earlier edit's result, not the file's value.
    const std::int32_t old = session.Recorded(rule);
    const std::int32_t stored = session.Commit(rule, *value);
    Json entry = {{"name", name}, {"old", ValueJson(rule.Shape, old)}, {"new", ValueJson(rule.Shape, *value)}};
    // `stored` appears only when Commit stored something other than the parsed value, such as the
    // nearer bound of the range.
    if (stored != *value) entry["stored"] = stored;
    return entry;
  }

  // Every item edit needs the Equipment table, whichever field it sets.
  if (!state.EquipmentLoaded()) return Failure{kExitFailed, name + ": the Equipment table of this file was not found"};
  if (!session.HasItem(r.Item)) {
    return Failure{kExitUsage, name + ": there is no item " + std::to_string(r.Item) + "; the file holds " +
                                   std::to_string(state.EquipmentCount) + " items, counted from 0"};
  }
  const ItemClass itemClass = session.ClassOfItem(r.Item);
  // The same field can have a different range for each item. Nullopt means this item's class, with
  // or without its speed word, does not offer the field.
  const std::optional<ValueShape> shape = ItemFieldShape(*r.ItemRule, itemClass, session.ItemHasSpeedWord(r.Item));
  if (!shape) {
    // The item's ObjectCode value is turned into an object name for the failure text.
    const std::string_view object = ObjectNameOf(session.ItemValue(r.Item, *FindItemFieldRule("ObjectCode")));
    return Failure{kExitUsage, name + ": a " + std::string(ItemClassName(itemClass)) + " item (" +
                                   Latin1ToUtf8(std::string(object)) + ") has no " + std::string(r.ItemRule->Name)};
  }
  // Text bypasses ParseValue. The value must convert to Latin-1, hold no zero byte and fit in
  // Maximum bytes. The length is counted after conversion, so "é" counts once, though the argument
  // holds it in two bytes.
  if (shape->Kind == ValueKind::Text) {
    const std::optional<std::string> latin1 = Utf8ToLatin1(r.Value);
    if (!latin1) return bad("has a character that is not 8-bit text");
    if (latin1->find('\0') != std::string::npos) return bad("holds a zero byte");
    if (latin1->size() > static_cast<std::size_t>(shape->Maximum)) {
      return bad("is longer than " + std::to_string(shape->Maximum) + " characters");
    }
    const std::string old = session.ItemName(r.Item);
    session.CommitItemName(r.Item, *latin1);
    // `new` echoes the argument as typed, which is already UTF-8.
    return Json{{"name", name}, {"old", Latin1ToUtf8(old)}, {"new", r.Value}};
  }
  std::string problem;
  const std::optional<std::int32_t> value = ParseValue(r, *shape, problem);
  if (!value) return bad(problem);
  const std::int32_t old = session.ItemValue(r.Item, *r.ItemRule);
  // The shape passed in is the one computed for this item, so the range applied is that of its
  // class.
  const std::int32_t stored = session.CommitItem(r.Item, *r.ItemRule, *shape, *value);
  Json entry = {{"name", name}, {"old", ValueJson(*shape, old)}, {"new", ValueJson(*shape, *value)}};
  if (stored != *value) entry["stored"] = stored;
  return entry;
}

// What the save also changes that no edit set: values brought into range, flags written as 0
// or 1, bits no check box shows.
Json Normalisations(const EditSession& session, const std::vector<Request>& requests) {
  // Gathers the values the requests named and asks PendingChanges for every change the save will
  // make. Changes marked Edited are dropped, which leaves only what the save alters on its own.
  std::vector<ValueRef> edited;
  for (const Request& r : requests) {
    if (r.ItemRule) {
      edited.push_back({nullptr, r.Item, r.ItemRule});
    } else if (r.Rule->Target == FieldTarget::BirthdayMonth || r.Rule->Target == FieldTarget::BirthdayDay) {
      edited.push_back({FindFieldRule("Background.Birthday")});
    } else {
      edited.push_back({r.Rule});
    }
  }
  Json list = Json::array();
  for (const PendingChange& change : PendingChanges(session, edited)) {
    if (change.Reason == PendingChange::Why::Edited) continue;
    list.push_back(
        {{"name", change.Name}, {"old", change.InFile}, {"new", change.AfterSaving}, {"normalisation", true}});
  }
  return list;
}

// Keeps the text up to the first CR or LF; Run prints a save message's Details on separate lines.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

// Joins a message into one line by dropping CRs and turning LFs into spaces: "a\r\nb" becomes "a
// b".
std::string OneLine(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') continue;
    out += text[i] == '\n' ? ' ' : text[i];
  }
  return out;
}

}  // namespace

// Runs against the real file system; the other overload takes any FileSystem.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  return Run(arguments, out, err, SystemFileSystem());
}

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err, FileSystem& files) {
  // With AfterFirstOperand, a savefile named "-odd.svg" given first is reported as an unknown
  // option, while "-- -odd.svg" opens it.
  const cli::CommandLine line =
      cli::ParseCommandLine(arguments, {"--dry-run", "--no-backup", "--list"}, cli::DashOperands::AfterFirstOperand);
  if (const std::optional<int> answered = cli::AnswerHelpOrUnknownOption(line, "tovarin-edit", kUsage, out, err)) {
    return *answered;
  }
  const bool dryRun = line.Has("--dry-run"), noBackup = line.Has("--no-backup"), list = line.Has("--list");
  const std::vector<std::string>& operands = line.Operands;
  // --list answers before any operand is read, so no file is opened.
  if (list) {
    out << ListJson().dump(2) << '\n';
    return kExitOk;
  }
  if (operands.empty()) {
    err << "tovarin-edit: no savefile given\n" << kUsage;
    return kExitUsage;
  }
  const std::string path = operands.front();
  std::vector<Request> requests;
  // Each edit is split at its first '=', so "Items[0].CustomName=a=b" gets the value "a=b". All
  // names are resolved before the file is opened, and the first bad one ends the run.
  for (std::size_t i = 1; i < operands.size(); ++i) {
    const std::size_t eq = operands[i].find('=');
    if (eq == std::string::npos || eq == 0) {
      err << "tovarin-edit: " << operands[i] << " is no NAME=VALUE edit\n";
      return kExitUsage;
    }
    Request r;
    r.Name = operands[i].substr(0, eq);
    r.Value = operands[i].substr(eq + 1);
    if (const std::optional<Failure> f = Resolve(r)) {
      err << "tovarin-edit: " << f->Text << '\n';
      return f->ExitCode;
    }
    requests.push_back(std::move(r));
  }

  // An exception thrown by the load, the edits or the save ends the run with kExitFailed and its
  // text.
  try {
    SavefileState state;
    EditSession session(state);
    NullWindowSteps window;
    MessageRecorder messages;
    Lifecycle lifecycle(state, window, messages, &session, files);
    lifecycle.SetMakeBackups(!noBackup);
    state.FileName = path;
    // A backup is put back through the window's Backups dialog, never edited in place.
    if (IsInBackupFolder(path, BackupFolder(), files)) {
      err << "tovarin-edit: " << OneLine(texts::BackupNotOpened(path).Text) << '\n';
      return kExitFailed;
    }
    // A dry run only reads; an edit holds the file from load to save, as the window does.
    state.File = dryRun ? files.OpenReadOnly(path) : files.OpenExclusiveReadWrite(path);
    if (!state.File) {
      err << "tovarin-edit: cannot open " << path
          << (dryRun ? "\n" : " for writing: it is missing, not writable, or held by another program\n");
      return kExitFailed;
    }
    // A save of this file that did not finish is put back first, as the window does; a dry run
    // only says that there is one.
    bool interrupted = false;
    if (dryRun) {
      // Only reports whether a journal of this canonical path is pending; nothing is put back.
      interrupted = HasUnfinishedSave(files, *state.File, files.CanonicalPath(path), JournalFolder());
    } else {
      lifecycle.RecoverUnfinishedSave();
      for (const Message& m : messages.Messages) err << "tovarin-edit: " << OneLine(m.Text) << '\n';
      messages.Messages.clear();
      // A journal left by another file's save is only reported; the run goes on.
      if (lifecycle.LastRecovery() == Recovery::EarlierFile) {
        err << "tovarin-edit: " << texts::kEarlierFileSaveDropped << '\n';
      }
      // These outcomes stop the run before the load, and the file is left as recovery found it.
      if (lifecycle.LastRecovery() == Recovery::OtherWrites || lifecycle.LastRecovery() == Recovery::NotPutBack) {
        err << "tovarin-edit: nothing was written\n";
        return kExitFailed;
      }
    }
    if (!CheckVersion(state, messages)) {
      // The reason CheckVersion gave is the last message it recorded.
      err << "tovarin-edit: " << OneLine(messages.Messages.back().Text) << '\n';
      return kExitFailed;
    }
    lifecycle.LoadFile();
    // Copied now, before the edits and the save add more, so the summary lists the load's messages
    // (and the unfinished-save note of a dry run).
    std::vector<Message> loadMessages = messages.Messages;
    if (interrupted) {
      loadMessages.insert(loadMessages.begin(), texts::UnfinishedSaveNotPutBack());
      err << "tovarin-edit: " << texts::kUnfinishedSaveNotPutBack << '\n';
    }

    Json edits = Json::array();
    // Edits are applied left to right. The first failure returns before SaveFile and before any
    // summary is printed.
    for (const Request& r : requests) {
      auto result = Apply(r, state, session);
      if (auto* failure = std::get_if<Failure>(&result)) {
        err << "tovarin-edit: " << failure->Text << "; nothing was written\n";
        return failure->ExitCode;
      }
      edits.push_back(std::move(std::get<Json>(result)));
    }

    Json summary = Json::object();
    summary["path"] = path;
    // Stays false for a dry run, a run without edits and a failed save; it becomes true only after
    // a Saved result.
    summary["written"] = false;
    summary["recovered"] = lifecycle.LastRecovery() == Recovery::PutBack;
    if (interrupted) summary["interrupted_save"] = true;
    summary["backup"] = nullptr;  // the copy of the file as it was, once made
    summary["edits"] = std::move(edits);
    // Without edits nothing is saved, so nothing is normalised either.
    summary["normalisations"] = requests.empty() ? Json::array() : Normalisations(session, requests);
    summary["messages"] = inspect::MessagesJson(loadMessages);
    if (!dryRun && !requests.empty()) {
      // It never asks: a question the save raises (no backup could be made, another program
      // wrote into the file, no journal could be written) is answered No, and nothing is written.
      messages.Messages.clear();
      // Every question the save asks is answered No, so it ends as Declined or Failed, never
      // waiting for input.
      messages.Answer = ButtonNo;
      lifecycle.SaveFile();
      for (const Message& m : messages.Messages) {
        err << "tovarin-edit: " << FirstLine(m.Text) << '\n';
        for (const std::string& detail : m.Details) err << "tovarin-edit:   " << detail << '\n';
      }
      switch (lifecycle.LastSave().Result) {
        case SaveResult::Saved: break;
        case SaveResult::Declined: err << "tovarin-edit: nothing was written\n"; return kExitFailed;
        // The summary is still printed, with the reason added.
        case SaveResult::Failed:
          // The file is as it was (or its journal puts it back at the next open).
          summary["reason"] = lifecycle.LastSave().Reason;
          err << "tovarin-edit: " << lifecycle.LastSave().Reason << '\n';
          out << summary.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
          return kExitFailed;
      }
      summary["written"] = true;
      // The backup path is set only when a backup was made; with --no-backup it stays null.
      if (!lifecycle.LastBackup().empty()) summary["backup"] = lifecycle.LastBackup();
    }
    // Invalid UTF-8 in the summary, such as a path that is not UTF-8, is replaced rather than
    // making dump throw.
    out << summary.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    return kExitOk;
  } catch (const std::exception& e) {
    err << "tovarin-edit: " << e.what() << '\n';
    return kExitFailed;
  }
}

}  // namespace tovarin::edit
