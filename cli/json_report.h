// tovarin-inspect: loads a savefile read-only, exactly as the editor would, and describes what
// the editor would see as one JSON document.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "savefile/messages.h"

namespace tovarin::inspect {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNotLoaded = 1;  // cannot be opened, or not a savefile
inline constexpr int kExitUsage = 2;

struct Inspection {
  nlohmann::ordered_json Document;
  std::vector<Message> Messages;  // every message the load showed, in order
  int ExitCode = kExitOk;
};

// Opens path read-only, checks the signature and runs the editor's load on it.
Inspection InspectSavefile(const std::string& path);

// 8-bit savefile text (names) as UTF-8: every byte is taken as a Latin-1 character.
std::string Latin1ToUtf8(const std::string& bytes);

// The whole command: arguments without the program name. Writes the document (or the help text)
// to out, usage errors and failure messages to err; returns the exit code.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace tovarin::inspect
