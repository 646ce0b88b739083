// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The writes of a save: the walk over the loaded parts in the savefile's order, and the writes
// worked out from it.
#include "savefile/save_writes.h"

#include <algorithm>
#include <array>
#include <span>

#include "savefile/blocks.h"
#include "savefile/messages.h"
#include "savefile/tables.h"

namespace tovarin {
namespace {

// The first `count` bytes of a buffer, or all of it when it is shorter.
std::span<const std::uint8_t> Head(const std::vector<std::uint8_t>& buffer, std::size_t count) {
  return std::span<const std::uint8_t>(buffer).first(std::min(count, buffer.size()));
}

// Visits every loaded block and table in the savefile's order, the order a save writes them in:
// block(b) for a block, table(offset, bytes, bytesAsRead, length) for a table, where `bytes` are
// the bytes the table writes and `length` is the whole table's. The last 12 bytes of the Spells
// table are the first 12 of the Skills table: while the Skills table is loaded it alone writes
// them, after the Spells table, so they hold its copy.
template <class Block, class Table> void ForEachLoadedPart(const SavefileState& state, Block&& block, Table&& table) {
  static constexpr std::array<DataPart, kDataPartCount> kWriteOrder = {
      DataPart::ElapsedTime,  DataPart::Background,   DataPart::History,       DataPart::Stats,
      DataPart::Attributes,   DataPart::Intrinsics,   DataPart::NonIntrinsics, DataPart::CorruptionEffects,
      DataPart::Achievements, DataPart::WeaponSkills, DataPart::Spells,        DataPart::Skills,
      DataPart::Equipment,    DataPart::Exploration};
  for (const DataPart part : kWriteOrder) {
    if (!state.Loaded(part) || WithBlock(state, part, block)) continue;
    const LoadedPart& t = state.Part(part);
    const std::size_t ownBytes =
        part == DataPart::Spells && state.SkillsLoaded() ? std::size_t{kSpellsBeforeSkills} : t.Bytes.size();
    table(t.Offset, Head(t.Bytes, ownBytes), Head(t.AsRead, ownBytes), t.Bytes.size());
  }
}

// A device that takes every write and keeps it, in order, as a SaveWrite (its After bytes).
class WriteRecorder : public FileDevice {
 public:
  std::int64_t Seek(std::int64_t offset) override {
    if (offset < 0) return -1;
    position_ = offset;
    return position_;
  }
  std::int64_t Read(void*, std::int64_t) override { return -1; }
  std::int64_t Write(const void* buffer, std::int64_t n) override {
    if (n <= 0) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    Writes.push_back({position_, {}, std::vector<std::uint8_t>(bytes, bytes + n)});
    position_ += n;
    return n;
  }
  bool Sync() override { return true; }
  std::vector<SaveWrite> Writes;

 private:
  std::int64_t position_ = 0;
};

// Every write of a save in its order. A table writes only the bytes that differ from its copy as
// read (every byte when wholeTables): where it overlaps a block or another table, the bytes it did
// not change stay as that part wrote them. `furthest` is the end of the furthest part.
std::vector<SaveWrite> RecordWrites(const SavefileState& state, bool wholeTables, std::int64_t& furthest) {
  WriteRecorder recorder;
  furthest = 0;
  ForEachLoadedPart(
      state,
      [&](const auto& b) {
        (void)WriteBlock(recorder, b);
        for (const Piece& p : b.Pieces) furthest = std::max<std::int64_t>(furthest, p.FileOffset + p.Length);
      },
      [&](std::int32_t offset, std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> asRead,
          std::size_t length) {
        (void)WriteChangedBytes(recorder, offset, bytes, wholeTables ? std::span<const std::uint8_t>() : asRead);
        furthest = std::max<std::int64_t>(furthest, offset + static_cast<std::int64_t>(length));
      });
  return std::move(recorder.Writes);
}

std::error_code ErrorOf(const FileDevice& file) {
  const std::error_code error = file.LastError();
  return error ? error : std::make_error_code(std::errc::io_error);
}

}  // namespace

SavePlan PlanSave(const SavefileState& state, FileDevice& file) {
  SavePlan plan;
  std::int64_t furthest = 0;
  plan.Writes = RecordWrites(state, false, furthest);
  const std::int64_t size = file.Size();
  if (size < 0 || furthest > size) {
    plan.Writes.clear();
    plan.Problem = texts::kFileCutShort;
    return plan;
  }
  for (SaveWrite& w : plan.Writes) {
    const auto length = static_cast<std::int64_t>(w.After.size());
    w.Before.resize(w.After.size());
    if (file.ReadAt(w.Offset, w.Before.data(), length) != length) {
      plan.Writes.clear();
      plan.Problem = ErrorOf(file).message();
      return plan;
    }
  }
  return plan;
}

std::error_code MakeWrites(FileDevice& file, const std::vector<SaveWrite>& writes) {
  for (const SaveWrite& w : writes) {
    const auto length = static_cast<std::int64_t>(w.After.size());
    if (file.WriteAt(w.Offset, w.After.data(), length) != length) return ErrorOf(file);
  }
  if (!file.Sync()) return ErrorOf(file);
  return {};
}

void FollowWrites(OwnedBytes& image, const std::vector<SaveWrite>& writes, bool before) {
  auto follow = [&](const SaveWrite& w) {
    const std::vector<std::uint8_t>& bytes = before ? w.Before : w.After;
    (void)image.WriteAt(w.Offset, bytes.data(), static_cast<std::int64_t>(bytes.size()));
  };
  if (before) {
    std::for_each(writes.rbegin(), writes.rend(), follow);
  } else {
    std::for_each(writes.begin(), writes.end(), follow);
  }
}

void OwnLoadedParts(SavefileState& state) {
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  ForEachLoadedPart(
      state,
      [&](const auto& b) {
        for (const Piece& p : b.Pieces) ranges.emplace_back(p.FileOffset, p.Length);
      },
      [&](std::int32_t offset, std::span<const std::uint8_t>, std::span<const std::uint8_t>, std::size_t length) {
        ranges.emplace_back(offset, static_cast<std::int64_t>(length));
      });
  state.Owned.Own(std::move(ranges), state.File ? state.File->Size() : -1);
  std::int64_t furthest = 0;
  FollowWrites(state.Owned, RecordWrites(state, true, furthest));
}

}  // namespace tovarin
