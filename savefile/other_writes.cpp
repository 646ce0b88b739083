// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/other_writes.h"

#include "savefile/blocks.h"
#include "savefile/differences.h"
#include "savefile/edit_session.h"
#include "savefile/equipment.h"
#include "savefile/named_values.h"
#include "savefile/tables.h"

namespace tovarin {
namespace {

constexpr char kArrow[] = " \u2192 ";

// Reads every part `layout` loaded, at the place it was loaded from, out of `from`; a part that
// cannot be read in full is marked unloaded. Tables are kept as the editor holds them: their copy
// as read, and the Skills table expanded.
void ReadPartsAt(const SavefileState& layout, FileDevice& from, SavefileState& out) {
  out.FileName = layout.FileName;
  ForEachBlock(out,
               [&](DataPart part, auto& block) { out.Loaded(part) = layout.Loaded(part) && ReadBlock(from, block); });
  for (const DataPart part : kTableParts) {
    const LoadedPart& source = layout.Part(part);
    LoadedPart& table = out.Part(part);
    table.Offset = source.Offset;
    table.Loaded = source.Loaded && !source.Bytes.empty() &&
                   ReadTable(from, source.Offset, static_cast<std::int64_t>(source.Bytes.size()), table.Bytes);
    if (table.Loaded) {
      table.AsRead = table.Bytes;
    } else {
      table.Bytes.clear();
    }
  }
  out.EquipmentCount = out.EquipmentLoaded() ? layout.EquipmentCount : 0;
  if (out.SkillsLoaded()) ExpandSkills(out.SkillsTable());
}

// Only the parts both reads hold are compared.
void KeepPartsBothHold(SavefileState& a, SavefileState& b) {
  for (int p = 0; p < kDataPartCount; ++p) {
    const auto part = static_cast<DataPart>(p);
    const bool both = a.Loaded(part) && b.Loaded(part);
    a.Loaded(part) = both;
    b.Loaded(part) = both;
  }
}

}  // namespace

std::vector<std::string> ChangesByAnotherProgram(const SavefileState& state, FileDevice& file) {
  std::vector<std::string> lines;
  // The image is a device of its own that holds the owned bytes as last read or written.
  OwnedBytes image = state.Owned;
  SavefileState before, now;
  ReadPartsAt(state, image, before);
  ReadPartsAt(state, file, now);
  KeepPartsBothHold(before, now);
  const EditSession modelBefore(before), modelNow(now);
  const Differences differences = CompareNamedValues(modelBefore, modelNow);
  const auto count = static_cast<int>(differences.Values.size());
  for (int k = 0; k < count && k < kMostListedChanges; ++k) {
    const ValueDifference& d = differences.Values[static_cast<std::size_t>(k)];
    lines.push_back(d.A.Name + ": " + ValueText(d.A) + kArrow + ValueText(d.B));
  }
  if (count > kMostListedChanges) lines.push_back("and " + std::to_string(count - kMostListedChanges) + " more");
  const std::int64_t sizeBefore = state.Owned.Size(), sizeNow = file.Size();
  if (sizeBefore != sizeNow) lines.push_back("Size: " + std::to_string(sizeBefore) + kArrow + std::to_string(sizeNow));
  return lines;
}

}  // namespace tovarin
