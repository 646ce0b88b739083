// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// libFuzzer target: any bytes as a savefile, through the whole load (signature check, every
// block, all four locators, the item count, the table reads) and a save with and without edits,
// in memory. A failed check aborts, so libFuzzer keeps the input that caused it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "savefile/file_device.h"
#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/state.h"
#include "tests/testing/round_trip.h"

// The saves back the file up first: into a folder of the fuzzer's own, never a real home folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "tovarin-fuzz-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tovarin;
  const std::vector<std::uint8_t> bytes(data, data + size);

  {
    SavefileState state;
    state.File = std::make_unique<MemoryDevice>(bytes);
    MessageRecorder messages;
    const bool passes = CheckVersion(state, messages);
    const bool signature = size >= 3 && data[0] == 0x00 && data[1] == 0x09 && data[2] == 0x09;
    if (passes != signature || messages.Messages.size() != (passes ? 0u : 1u)) {
      std::fprintf(stderr, "signature check: %d for a file that %s the signature\n", passes,
                   signature ? "has" : "lacks");
      std::abort();
    }
  }

  for (const bool edit : {false, true}) {
    const roundtrip::Outcome outcome = roundtrip::Run(bytes, edit, static_cast<std::uint32_t>(size));
    if (!outcome.Failure.empty()) {
      std::fprintf(stderr, "load and save %s: %s\n", edit ? "with edits" : "without edits", outcome.Failure.c_str());
      std::abort();
    }
  }
  return 0;
}
