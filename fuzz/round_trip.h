// One load and save of a savefile held in memory, run the way the window runs it: load, expand
// the Skills table for display, (optionally edit), compact it again, write everything back. The
// result says what a save must never do: change the file's size, touch a byte outside the blocks
// and tables it read, write back other bytes than it holds, or lose a skill entry.
//
// Shared by the fuzzer and the property test; header only, so that each can build it with its own
// instrumentation.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "savefile/blocks.h"
#include "savefile/equipment.h"
#include "savefile/lifecycle.h"
#include "savefile/tables.h"

namespace tovarin::roundtrip {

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

// What WriteAll writes from the state as it stands, in its order.
inline std::vector<Write> PlannedWrites(const SavefileState& s) {
  std::vector<Write> w;
  if (s.ElapsedTimeLoaded) AddBlock(w, "ElapsedTime", s.ElapsedTime);
  if (s.BackgroundLoaded) AddBlock(w, "Background", s.Background);
  if (s.HistoryLoaded) AddBlock(w, "History", s.History);
  if (s.StatsLoaded) AddBlock(w, "Stats", s.Stats);
  if (s.AttributesLoaded) AddBlock(w, "Attributes", s.Attributes);
  if (s.IntrinsicsLoaded) AddBlock(w, "Intrinsics", s.Intrinsics);
  if (s.NonIntrinsicsLoaded) AddBlock(w, "NonIntrinsics", s.NonIntrinsics);
  if (s.CorruptionEffectsLoaded) AddBlock(w, "CorruptionEffects", s.CorruptionEffects);
  if (s.AchievementsLoaded) AddBlock(w, "Achievements", s.Achievements);
  if (s.WeaponSkillsLoaded) w.push_back({"WeaponSkills", s.WeaponSkillsOffset, s.WeaponSkillsTable});
  if (s.SpellsLoaded) w.push_back({"Spells", s.SpellsOffset, s.SpellsTable});
  if (s.SkillsLoaded) w.push_back({"Skills", s.SkillsOffset, s.SkillsTable});
  if (s.EquipmentLoaded) w.push_back({"Equipment", s.EquipmentOffset, s.EquipmentTable});
  if (s.ExplorationLoaded) AddBlock(w, "Exploration", s.Exploration);
  return w;
}

// The present entries of slots 0 to 40, as a multiset of their 20 bytes (sorted).
using SkillEntries = std::vector<std::array<std::uint8_t, kSkillEntrySize>>;
inline SkillEntries PresentEntries(const std::vector<std::uint8_t>& table) {
  SkillEntries entries;
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    const auto* e = table.data() + static_cast<std::size_t>(slot) * kSkillEntrySize;
    if (e[4] == 0) continue;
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
inline bool IsCompactSkillsTable(const std::vector<std::uint8_t>& table) {
  const auto empty = EmptySkillEntry();
  int last = -1;
  bool inEmpties = false;
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    const auto* e = table.data() + static_cast<std::size_t>(slot) * kSkillEntrySize;
    if (e[4] != 0) {
      if (inEmpties || e[0] > 40 || e[0] <= last) return false;
      last = e[0];
    } else {
      if (std::memcmp(e, empty.data(), empty.size()) != 0) return false;
      inEmpties = true;
    }
  }
  return true;
}

// Changes every loaded part in memory, as a user could: each block field, every byte of the
// Weapon Skills, Spells and Equipment tables, and the values of the present skills.
inline void EditEverything(SavefileState& s, std::uint32_t seed) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  auto block = [&](auto& b) { b.ForEachField([&](auto& field) { field = static_cast<std::remove_reference_t<decltype(field)>>(next()); }); };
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
  for (auto* table : {&s.WeaponSkillsTable, &s.SpellsTable, &s.EquipmentTable}) {
    for (std::uint8_t& b : *table) b = static_cast<std::uint8_t>(next() >> 24);
  }
  if (s.SkillsTable.size() == kSkillsTableSize) {
    for (int slot = 0; slot < kSkillSlots; ++slot) {
      SkillEntry e = SkillSlot(s.SkillsTable, slot);
      if (e.Present() != 0) {
        e.SetSkillValue(static_cast<std::uint8_t>(1 + next() % 127));
        e.SetByte17(8);
      }
    }
  }
}

// The window's part: display expands the Skills table, collect compacts it; the writes are
// planned the moment before WriteAll runs.
class RoundTripWindow : public NullWindowSteps {
 public:
  explicit RoundTripWindow(SavefileState& state) : state_(state) {}
  void DisplayAll() override {
    if (state_.SkillsLoaded) ExpandSkills(state_.SkillsTable);
  }
  void CollectAll() override {
    if (state_.SkillsLoaded) CompactSkills(state_.SkillsTable);
    Planned = PlannedWrites(state_);
  }
  std::vector<Write> Planned;

 private:
  SavefileState& state_;
};

struct Outcome {
  std::string Failure;  // empty when every check held
  SavefileState State;  // after the save
  std::vector<Message> LoadMessages;
  std::vector<std::uint8_t> Saved;  // the file after the save
};

// Loads `original`, optionally edits everything, saves, and checks; the first failed check ends
// the run.
inline void RunInto(Outcome& out, const std::vector<std::uint8_t>& original, bool edit, std::uint32_t editSeed) {
  SavefileState& s = out.State;
  auto owned = std::make_unique<MemoryDevice>(original);
  MemoryDevice& file = *owned;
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

  // Every loaded part lies inside the file, at a 32-bit offset, with a buffer of its size.
  struct Table {
    const char* name;
    bool loaded;
    std::int32_t offset;
    const std::vector<std::uint8_t>& buffer;
    std::int64_t size;
  };
  const Table tables[] = {
      {"Skills", s.SkillsLoaded, s.SkillsOffset, s.SkillsTable, kSkillsTableSize},
      {"WeaponSkills", s.WeaponSkillsLoaded, s.WeaponSkillsOffset, s.WeaponSkillsTable, kWeaponSkillsTableSize},
      {"Spells", s.SpellsLoaded, s.SpellsOffset, s.SpellsTable, kSpellsTableSize},
      {"Equipment", s.EquipmentLoaded, s.EquipmentOffset, s.EquipmentTable,
       static_cast<std::int64_t>(s.EquipmentCount) * kItemRecordSize},
  };
  for (const Table& t : tables) {
    if (!t.loaded) {
      if (!t.buffer.empty()) return fail(std::string(t.name) + ": buffer kept for a table that is not loaded");
      continue;
    }
    if (t.offset < 0 || t.offset + t.size > size) return fail(std::string(t.name) + ": loaded outside the file");
    if (static_cast<std::int64_t>(t.buffer.size()) != t.size) return fail(std::string(t.name) + ": buffer of the wrong size");
  }
  if (s.SpellsLoaded && s.SpellsOffset != s.SkillsOffset - kSpellsBeforeSkills) return fail("Spells not 756 bytes before Skills");
  if (s.EquipmentLoaded) {
    if (!s.SkillsLoaded) return fail("Equipment loaded without the Skills table");
    if (s.EquipmentCount < 1 || s.EquipmentCount > 422) return fail("Equipment count out of range");
    for (int k = 0; k < s.EquipmentCount; ++k) {
      if (Item(s.EquipmentTable, k).Get(ItemField::TurnStamp) != s.TurnCounter) return fail("an item without the turn stamp");
    }
  }
  // The display's arrangement keeps every entry of the table as read.
  if (s.SkillsLoaded) {
    std::vector<std::uint8_t> compacted = s.SkillsTable;
    CompactSkills(compacted);
    if (PresentEntries(s.SkillsTable) != PresentEntries(compacted)) return fail("Skills: compaction lost an entry");
    if (!std::equal(s.SkillsTable.begin() + 820, s.SkillsTable.end(),
                    original.begin() + s.SkillsOffset + 820)) {
      return fail("Skills: slot 41 changed");
    }
  }

  if (edit) EditEverything(s, editSeed);
  const SkillEntries expandedEntries = s.SkillsLoaded ? PresentEntries(s.SkillsTable) : SkillEntries{};
  messages.Messages.clear();
  lifecycle.SaveFile();
  if (!messages.Messages.empty()) return fail("the save reported a failure: " + messages.Messages[0].Text);

  out.Saved = file.Bytes();
  const std::vector<std::uint8_t>& saved = out.Saved;
  if (static_cast<std::int64_t>(saved.size()) != size) return fail("the save changed the file's size");

  // Replaying the planned writes, in order, on the original gives the file byte for byte; bytes
  // that no write covers stay as they were.
  std::vector<std::uint8_t> expected = original;
  std::vector<std::uint8_t> covered(original.size(), 0);
  for (const Write& w : window.Planned) {
    if (w.Offset < 0 || w.Offset + static_cast<std::int64_t>(w.Bytes.size()) > size) {
      return fail(std::string(w.Part) + ": write outside the file");
    }
    std::copy(w.Bytes.begin(), w.Bytes.end(), expected.begin() + w.Offset);
    std::fill_n(covered.begin() + w.Offset, w.Bytes.size(), 1);
  }
  if (saved != expected) {
    const auto differs = std::mismatch(saved.begin(), saved.end(), expected.begin());
    const auto k = static_cast<std::size_t>(differs.first - saved.begin());
    return fail("byte " + std::to_string(k) +
                (covered[k] ? " is not what the save wrote there" : " outside every part changed"));
  }

  // The compaction before the write kept every present entry.
  if (s.SkillsLoaded) {
    const Write* skills = nullptr;
    for (const Write& w : window.Planned) {
      if (std::string(w.Part) == "Skills") skills = &w;
    }
    if (skills == nullptr) return fail("Skills loaded but not written");
    if (PresentEntries(skills->Bytes) != expandedEntries) return fail("Skills: the save lost an entry");
  }

  // Without edits, every part goes back with the bytes it was read with; only a Skills table that
  // the game did not write (out of order, unknown numbers, untidy empty slots) may come back
  // rearranged.
  if (!edit) {
    for (const Write& w : window.Planned) {
      const bool skills = std::string(w.Part) == "Skills";
      if (skills && !IsCompactSkillsTable(std::vector<std::uint8_t>(original.begin() + w.Offset,
                                                                    original.begin() + w.Offset + kSkillsTableSize))) {
        continue;
      }
      if (!std::equal(w.Bytes.begin(), w.Bytes.end(), original.begin() + w.Offset)) {
        return fail(std::string(w.Part) + ": written back with other bytes than were read");
      }
    }
  }
}

inline Outcome Run(const std::vector<std::uint8_t>& original, bool edit = false, std::uint32_t editSeed = 1) {
  Outcome out;
  RunInto(out, original, edit, editSeed);
  return out;
}

}  // namespace tovarin::roundtrip
