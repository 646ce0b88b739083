// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/round_trip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "savefile/blocks.h"
#include "savefile/equipment.h"
#include "savefile/fields.h"
#include "savefile/lifecycle.h"
#include "savefile/tables.h"
#include "tests/testing/reference_searches.h"

namespace tovarin::roundtrip {
namespace {

// Bytes a save writes at one offset.
struct Write {
  const char* Part;
  std::int64_t Offset;
  std::vector<std::uint8_t> Bytes;
};

template <class Block> void AddBlock(std::vector<Write>& writes, const char* part, const Block& block) {
  const auto raw = detail::EncodeBlock(block);
  std::size_t at = 0;
  for (const Piece& piece : Block::Pieces) {
    writes.push_back({part, piece.FileOffset,
                      std::vector<std::uint8_t>(raw.begin() + static_cast<std::ptrdiff_t>(at),
                                                raw.begin() + static_cast<std::ptrdiff_t>(at + piece.Length))});
    at += static_cast<std::size_t>(piece.Length);
  }
}

// The bytes the file held for each table when a save begins: as read at the load, then as the
// last successful save left the table. Kept here, apart from the state's own copies.
struct HeldTables {
  std::array<std::vector<std::uint8_t>, kDataPartCount> Bytes;
  std::vector<std::uint8_t>& operator[](DataPart part) { return Bytes.at(static_cast<std::size_t>(part)); }
  const std::vector<std::uint8_t>& operator[](DataPart part) const { return Bytes.at(static_cast<std::size_t>(part)); }
};

HeldTables TablesOf(const SavefileState& s) {
  HeldTables held;
  for (const DataPart part : kTableParts) held[part] = s.Part(part).Bytes;
  return held;
}

// Each maximal run of the first `length` bytes in which the table differs from what the file held.
void AddChangedRuns(std::vector<Write>& writes, const char* part, std::int64_t offset,
                    const std::vector<std::uint8_t>& table, const std::vector<std::uint8_t>& held, std::size_t length) {
  if (held.size() != table.size()) {  // nothing known of the file: the whole table
    writes.push_back(
        {part, offset, std::vector<std::uint8_t>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(length))});
    return;
  }
  std::size_t k = 0;
  while (k < length) {
    if (table[k] == held[k]) {
      ++k;
      continue;
    }
    std::size_t end = k;
    while (end < length && table[end] != held[end]) ++end;
    writes.push_back({part, offset + static_cast<std::int64_t>(k),
                      std::vector<std::uint8_t>(table.begin() + static_cast<std::ptrdiff_t>(k),
                                                table.begin() + static_cast<std::ptrdiff_t>(end))});
    k = end;
  }
}

// What WriteAll writes from the state as it stands, in its order: every loaded block whole, and
// of every loaded table the runs that changed. The 12 bytes the Spells table shares with the
// Skills table are the Skills table's to write while it is loaded.
std::vector<Write> PlannedWrites(const SavefileState& s, const HeldTables& held) {
  static constexpr DataPart kSaveOrder[] = {
      DataPart::ElapsedTime,  DataPart::Background,   DataPart::History,       DataPart::Stats,
      DataPart::Attributes,   DataPart::Intrinsics,   DataPart::NonIntrinsics, DataPart::CorruptionEffects,
      DataPart::Achievements, DataPart::WeaponSkills, DataPart::Spells,        DataPart::Skills,
      DataPart::Equipment,    DataPart::Exploration,
  };
  std::vector<Write> w;
  for (const DataPart part : kSaveOrder) {
    if (!s.Loaded(part)) continue;
    const char* name = DataPartName(part);
    if (WithBlock(s, part, [&](const auto& block) { AddBlock(w, name, block); })) continue;
    const std::vector<std::uint8_t>& table = s.Part(part).Bytes;
    AddChangedRuns(w, name, s.Part(part).Offset, table, held[part],
                   part == DataPart::Spells && s.SkillsLoaded() ? std::size_t{kSpellsBeforeSkills} : table.size());
  }
  return w;
}

// A device in memory that logs where each write landed and how many bytes it wrote.
class LoggingDevice : public MemoryDevice {
 public:
  using MemoryDevice::MemoryDevice;
  std::int64_t Seek(std::int64_t offset) override {
    const std::int64_t reached = MemoryDevice::Seek(offset);
    if (reached >= 0) position_ = reached;
    return reached;
  }
  std::int64_t Write(const void* buffer, std::int64_t n) override {
    const std::int64_t written = MemoryDevice::Write(buffer, n);
    Writes.push_back({position_, written});
    if (written > 0) position_ += written;
    return written;
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> Writes;

 private:
  std::int64_t position_ = 0;
};

// The present entries of slots 0 to 40, as a multiset of their 20 bytes (sorted).
using SkillEntries = std::vector<std::array<std::uint8_t, kSkillEntrySize>>;
SkillEntries PresentEntries(const std::vector<std::uint8_t>& table) {
  SkillEntries entries;
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    const auto* e = table.data() + static_cast<std::size_t>(slot) * kSkillEntrySize;
    if (e[kSkillPresentAt] == 0) continue;
    std::array<std::uint8_t, kSkillEntrySize> entry;
    std::copy(e, e + kSkillEntrySize, entry.begin());
    entries.push_back(entry);
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

// A table as the game stores it: present entries first in strictly ascending skill number (0 to
// 40), every later slot the empty entry. Only such a table comes back from expansion and
// compaction byte for byte.
bool IsCompactSkillsTable(const std::vector<std::uint8_t>& table) {
  const auto empty = EmptySkillEntry();
  int last = -1;
  bool inEmpties = false;
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    const auto* e = table.data() + static_cast<std::size_t>(slot) * kSkillEntrySize;
    if (e[kSkillPresentAt] != 0) {
      if (inEmpties || e[kSkillNumberAt] > 40 || e[kSkillNumberAt] <= last) return false;
      last = e[kSkillNumberAt];
    } else {
      if (std::memcmp(e, empty.data(), empty.size()) != 0) return false;
      inEmpties = true;
    }
  }
  return true;
}

// Changes every loaded part in memory, as a user could: each block field, every byte of the
// Weapon Skills, Spells and Equipment tables, and the values of the present skills.
void EditEverything(SavefileState& s, std::uint32_t seed) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  auto block = [&](auto& b) {
    b.ForEachField([&](auto& field) { field = static_cast<std::remove_reference_t<decltype(field)>>(next()); });
  };
  block(s.ElapsedTime);
  block(s.Background);
  block(s.History);
  block(s.Stats);
  block(s.Attributes);
  block(s.Intrinsics);
  block(s.NonIntrinsics);
  block(s.CorruptionEffects);
  block(s.Achievements);
  block(s.Exploration);
  for (auto* table : {&s.WeaponSkillsTable(), &s.SpellsTable(), &s.EquipmentTable()}) {
    for (std::uint8_t& b : *table) b = static_cast<std::uint8_t>(next() >> 24);
  }
  // A new value for every skill the character has, committed as the Skills & Spells page commits it.
  if (s.SkillsTable().size() == kSkillsTableSize) {
    for (int slot = 0; slot < kSkillSlots; ++slot) {
      if (SkillSlot(s.SkillsTable(), slot).Present() != 0) {
        CommitSkillValue(s.SkillsTable(), slot, static_cast<std::int32_t>(1 + next() % 127));
      }
    }
  }
}

// The window's part: display expands the Skills table, collect compacts it; the writes are
// planned the moment before WriteAll runs, against what the file held for each table.
class RoundTripWindow : public NullWindowSteps {
 public:
  explicit RoundTripWindow(SavefileState& state) : state_(state) {}
  void DisplayAll() override {
    if (state_.SkillsLoaded()) ExpandSkills(state_.SkillsTable());
  }
  void CollectAll() override {
    if (state_.SkillsLoaded()) CompactSkills(state_.SkillsTable());
    Planned = PlannedWrites(state_, Held);
    Collected = TablesOf(state_);
  }
  HeldTables Held;
  std::vector<Write> Planned;
  HeldTables Collected;  // the tables as the save wrote them

 private:
  SavefileState& state_;
};

// Checks one save: no message, the size kept, the device written exactly where and as planned,
// and so the file is `before` with the planned writes replayed on it in order.
std::string CheckSave(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                      const std::vector<Write>& planned, const LoggingDevice& file, const MessageRecorder& messages) {
  if (!messages.Messages.empty()) return "the save reported a failure: " + messages.Messages[0].Text;
  const auto size = static_cast<std::int64_t>(before.size());
  if (static_cast<std::int64_t>(after.size()) != size) return "the save changed the file's size";
  std::vector<std::uint8_t> expected = before;
  std::vector<std::uint8_t> covered(before.size(), 0);
  for (const Write& w : planned) {
    if (w.Offset < 0 || w.Offset + static_cast<std::int64_t>(w.Bytes.size()) > size) {
      return std::string(w.Part) + ": write outside the file";
    }
    std::copy(w.Bytes.begin(), w.Bytes.end(), expected.begin() + w.Offset);
    std::fill_n(covered.begin() + w.Offset, w.Bytes.size(), 1);
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> places;
  for (const Write& w : planned) places.push_back({w.Offset, static_cast<std::int64_t>(w.Bytes.size())});
  if (file.Writes != places) {
    const std::size_t n = std::min(file.Writes.size(), places.size());
    std::size_t k = 0;
    while (k < n && file.Writes[k] == places[k]) ++k;
    const std::string landed = k < file.Writes.size() ? std::to_string(file.Writes[k].second) + " bytes at " +
                                                            std::to_string(file.Writes[k].first)
                                                      : "nothing";
    const std::string wanted = k < places.size()
                                   ? std::string(planned[k].Part) + ", " + std::to_string(places[k].second) +
                                         " bytes at " + std::to_string(places[k].first)
                                   : "nothing";
    return "write " + std::to_string(k) + " put " + landed + " where the plan has " + wanted;
  }
  if (after != expected) {
    const auto differs = std::mismatch(after.begin(), after.end(), expected.begin());
    const auto k = static_cast<std::size_t>(differs.first - after.begin());
    return "byte " + std::to_string(k) +
           (covered[k] ? " is not what the save wrote there" : " outside every part changed");
  }
  return "";
}

// Loads `original`, optionally edits everything, saves, saves again without edits, and checks;
// the first failed check ends the run.
void RunInto(Outcome& out, const std::vector<std::uint8_t>& original, bool edit, std::uint32_t editSeed) {
  SavefileState& s = out.State;
  auto owned = std::make_unique<LoggingDevice>(original);
  LoggingDevice& file = *owned;
  s.File = std::move(owned);
  s.FileName = "memory.svg";
  RoundTripWindow window(s);
  MessageRecorder messages;
  Lifecycle lifecycle(s, window, messages);
  auto fail = [&](const std::string& what) { out.Failure = what; };
  const auto size = static_cast<std::int64_t>(original.size());

  lifecycle.LoadFile();
  out.LoadMessages = messages.Messages;
  if (messages.Messages.size() > 5) return fail("more than five messages in one load");

  // The tables were found exactly where the reference searches find them.
  MemoryDevice plain(original);
  const reference::TableOffsets expected = reference::LoadOffsets(plain, s.SkillsLoaded());
  const reference::TableOffsets found{s.SkillsOffset(), s.WeaponSkillsOffset(), s.EquipmentOffset()};
  if (found != expected) {
    auto offsets = [](const reference::TableOffsets& o) {
      return "Skills " + std::to_string(o.Skills) + ", Weapon Skills " + std::to_string(o.WeaponSkills) +
             ", Equipment " + std::to_string(o.Equipment);
    };
    return fail("the searches found " + offsets(found) + " where the reference searches find " + offsets(expected));
  }

  // Every loaded part lies inside the file, at a 32-bit offset, with a buffer of its size and a
  // copy as read of the same bytes; a part not loaded keeps neither.
  struct Table {
    const char* name;
    bool loaded;
    std::int32_t offset;
    const std::vector<std::uint8_t>& buffer;
    const std::vector<std::uint8_t>& asRead;
    std::int64_t size;
    std::vector<std::uint8_t>& held;
  };
  auto tableOf = [&](DataPart part, std::int64_t size) {
    const LoadedPart& p = s.Part(part);
    return Table{DataPartName(part), p.Loaded, p.Offset, p.Bytes, p.AsRead, size, window.Held[part]};
  };
  const Table tables[] = {
      tableOf(DataPart::Skills, kSkillsTableSize),
      tableOf(DataPart::WeaponSkills, kWeaponSkillsTableSize),
      tableOf(DataPart::Spells, kSpellsTableSize),
      tableOf(DataPart::Equipment, static_cast<std::int64_t>(s.EquipmentCount) * kItemRecordSize),
  };
  for (const Table& t : tables) {
    if (!t.loaded) {
      if (!t.buffer.empty() || !t.asRead.empty())
        return fail(std::string(t.name) + ": buffer kept for a table that is not loaded");
      continue;
    }
    if (t.offset < 0 || t.offset + t.size > size) return fail(std::string(t.name) + ": loaded outside the file");
    if (static_cast<std::int64_t>(t.buffer.size()) != t.size)
      return fail(std::string(t.name) + ": buffer of the wrong size");
    t.held.assign(original.begin() + t.offset, original.begin() + t.offset + t.size);
    if (t.asRead != t.held) return fail(std::string(t.name) + ": the copy as read is not what the file holds");
  }
  if (s.SpellsLoaded() && s.SpellsOffset() != s.SkillsOffset() - kSpellsBeforeSkills)
    return fail("Spells not 756 bytes before Skills");
  if (s.EquipmentLoaded()) {
    if (!s.SkillsLoaded()) return fail("Equipment loaded without the Skills table");
    if (s.EquipmentCount < 1 || s.EquipmentCount > 422) return fail("Equipment count out of range");
    for (int k = 0; k < s.EquipmentCount; ++k) {
      if (Item(s.EquipmentTable(), k).Get(ItemField::TurnStamp) != s.TurnCounter)
        return fail("an item without the turn stamp");
    }
  }
  // The display's arrangement keeps every entry of the table as read.
  if (s.SkillsLoaded()) {
    std::vector<std::uint8_t> compacted = s.SkillsTable();
    CompactSkills(compacted);
    if (PresentEntries(s.SkillsTable()) != PresentEntries(compacted)) return fail("Skills: compaction lost an entry");
    if (!std::equal(s.SkillsTable().begin() + 820, s.SkillsTable().end(), original.begin() + s.SkillsOffset() + 820)) {
      return fail("Skills: slot 41 changed");
    }
  }

  if (edit) EditEverything(s, editSeed);
  const SkillEntries expandedEntries = s.SkillsLoaded() ? PresentEntries(s.SkillsTable()) : SkillEntries{};
  messages.Messages.clear();
  file.Writes.clear();
  lifecycle.SaveFile();
  out.Saved = file.Bytes();
  const std::vector<std::uint8_t>& saved = out.Saved;
  if (std::string failure = CheckSave(original, saved, window.Planned, file, messages); !failure.empty()) {
    return fail(failure);
  }

  // The compaction before the write kept every present entry.
  if (s.SkillsLoaded() && PresentEntries(window.Collected[DataPart::Skills]) != expandedEntries) {
    return fail("Skills: the save lost an entry");
  }

  // Without edits, no table has a byte to write but a Skills table that the game did not write
  // (out of order, unknown numbers, untidy empty slots), which may come back rearranged; and
  // every block goes back with the bytes it was read with.
  if (!edit) {
    const bool untidySkills = s.SkillsLoaded() && !IsCompactSkillsTable(std::vector<std::uint8_t>(
                                                      original.begin() + s.SkillsOffset(),
                                                      original.begin() + s.SkillsOffset() + kSkillsTableSize));
    for (const Write& w : window.Planned) {
      if (untidySkills && std::string(w.Part) == "Skills") continue;
      if (!std::equal(w.Bytes.begin(), w.Bytes.end(), original.begin() + w.Offset)) {
        return fail(std::string(w.Part) + ": written back with other bytes than were read");
      }
    }
  }

  // A second save writes the blocks again and of the tables only what changed since the first.
  window.Held = window.Collected;
  messages.Messages.clear();
  file.Writes.clear();
  lifecycle.SaveFile();
  if (std::string failure = CheckSave(saved, file.Bytes(), window.Planned, file, messages); !failure.empty()) {
    return fail("second save: " + failure);
  }
}

}  // namespace

Outcome Run(const std::vector<std::uint8_t>& original, bool edit, std::uint32_t editSeed) {
  Outcome out;
  RunInto(out, original, edit, editSeed);
  return out;
}

}  // namespace tovarin::roundtrip
