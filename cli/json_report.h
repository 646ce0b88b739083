// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// tovarin-inspect: loads a savefile read-only, exactly as the editor would, and describes what
// the editor would see as one JSON document.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "savefile/messages.h"

namespace tovarin::inspect {

inline constexpr int kExitOk = cli::kExitOk;
inline constexpr int kExitNotLoaded = 1;  // cannot be opened, or not a savefile
inline constexpr int kExitUsage = cli::kExitUsage;

struct Inspection {
  nlohmann::ordered_json Document;
  std::vector<Message> Messages;  // every message the load showed, in order
  int ExitCode = kExitOk;
};

// Opens path read-only, checks the signature and runs the editor's load on it. A file whose last
// save did not finish is described as it is, with "interrupted_save": true (left out otherwise)
// and a message that says so; nothing is put back.
Inspection InspectSavefile(const std::string& path);

// Whether the savefile at path has the journal of a save that did not finish (read-only: the
// journal is neither applied nor removed).
bool HasInterruptedSave(const std::string& path);

// Loads both savefiles read-only and gives, as a JSON object, every difference as
// {"a": ..., "b": ...}: a part only one file loaded by its name, every named value by its name
// (the blocks' fields, skills, weapon skills with their Progress and Thresholds, spells, the items
// by index, every word of the record), the items only one file has, whole; "Size"; then every
// other differing byte in runs "Bytes[FIRST..LAST]". An empty object only for files that are the
// same byte for byte. Exit code 1, with the failures' messages, when either file cannot be loaded
// or read.
Inspection DiffSavefiles(const std::string& pathA, const std::string& pathB);

// Item `index` of an Equipment table as the inspector prints it: its index, object code, object
// name, class, speed word, then every other word of the record by its name.
nlohmann::ordered_json ItemJson(std::vector<std::uint8_t>& table, int index);

// The messages a load or save showed, each as {"kind", "title", "text"}.
nlohmann::ordered_json MessagesJson(const std::vector<Message>& messages);

// The backups of savefiles named like savefilePath (its file name), newest first:
// [{"path", "time" (ISO 8601 with the UTC offset), "size"}].
nlohmann::ordered_json BackupsJson(const std::string& savefilePath);

// The whole command: arguments without the program name. Writes the document (or the help text)
// to out, usage errors and failure messages to err; returns the exit code.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace tovarin::inspect
