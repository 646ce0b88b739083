// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Every difference between two savefiles: the parts only one of them holds, the named values that
// differ, the items only one of them carries, their sizes, and every other byte that differs, in
// runs. Nothing is left out: two files that differ in any byte never compare as the same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "savefile/edit_session.h"
#include "savefile/named_values.h"
#include "savefile/state.h"

namespace tovarin {

// A run shows at most this many bytes of each file; the report keeps at most this many runs.
inline constexpr std::int64_t kShownRunBytes = 32;
inline constexpr int kMostReportedRuns = 100;

struct ValueDifference {
  NamedValue A, B;  // the same name
};

// A maximal run of consecutive differing bytes, FIRST to LAST inclusive, that no differing named
// value is stored in; with the first bytes of each file (at most kShownRunBytes).
struct ByteRun {
  std::int64_t First = 0, Last = 0;
  std::vector<std::uint8_t> A, B;
  std::int64_t Length() const { return Last - First + 1; }
};

struct Differences {
  std::vector<DataPart> Parts;          // loaded from one file only
  std::vector<ValueDifference> Values;  // blocks and tables first, then the items both files carry
  struct OnlyItem {
    int Index = 0;
    bool InA = false;  // else in B
  };
  std::vector<OnlyItem> Items;  // the items one file carries beyond the other's last
  std::int64_t SizeA = 0, SizeB = 0;
  std::vector<ByteRun> Runs;  // the first kMostReportedRuns, in file order
  std::int64_t FurtherRuns = 0;
  // The file that could not be read to the end of the common length; empty when both were.
  std::string Unreadable;

  bool None() const {
    return Parts.empty() && Values.empty() && Items.empty() && SizeA == SizeB && Runs.empty() && Unreadable.empty();
  }
};

// Compares two savefiles loaded read-only as the editor loads them (Skills tables expanded, the
// files still open). Parts are compared where both files loaded them, values by name, items by
// index. Then the files are read side by side in chunks over their common length, skipping holes
// both have, and every differing byte that no differing value is stored in is reported. A value
// covers its bytes only where both files store it at the same place; an item only one file
// carries covers its record when both tables start at the same offset. The Skills table is
// compared expanded, so a skill held in another slot shows as bytes.
Differences CompareSavefiles(const EditSession& a, const EditSession& b);

// The named values that differ between two loaded savefiles (and the items only one carries), as
// CompareSavefiles reports them, without reading any other byte of the files.
Differences CompareNamedValues(const EditSession& a, const EditSession& b);

}  // namespace tovarin
