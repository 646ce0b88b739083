// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The life of the open savefile: opening and checking it, loading every block and table,
// writing them back in place, reloading and closing.
#include "savefile/lifecycle.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>

#include "savefile/backups.h"
#include "savefile/blocks.h"
#include "savefile/edit_session.h"
#include "savefile/equipment.h"
#include "savefile/tables.h"

namespace tovarin {
namespace {

// Reads one table at its offset into its buffer and keeps a copy as read; a failed read or a
// failed allocation leaves the table unloaded with both released.
bool LoadTable(FileDevice& file, std::int64_t offset, std::int64_t size, std::vector<std::uint8_t>& buffer,
               std::vector<std::uint8_t>& asRead) {
  try {
    if (ReadTable(file, offset, size, buffer)) {
      asRead = buffer;
      return true;
    }
  } catch (const std::bad_alloc&) {
  }
  std::vector<std::uint8_t>().swap(buffer);
  std::vector<std::uint8_t>().swap(asRead);
  return false;
}

// The first `count` bytes of a buffer, or all of it when it is shorter.
std::span<const std::uint8_t> Head(const std::vector<std::uint8_t>& buffer, std::size_t count) {
  return std::span<const std::uint8_t>(buffer).first(std::min(count, buffer.size()));
}

// After a save that wrote everything, each loaded table's copy as read becomes its bytes as now
// written, so the next save writes only what changes after it.
void KeepWrittenTables(SavefileState& state) {
  auto keep = [](bool loaded, const std::vector<std::uint8_t>& table, std::vector<std::uint8_t>& asRead) {
    if (!loaded) return;
    try {
      asRead.assign(table.begin(), table.end());
    } catch (const std::bad_alloc&) {
      // Without a copy the next save writes the whole table, as it was read to be written.
      std::vector<std::uint8_t>().swap(asRead);
    }
  };
  keep(state.SkillsLoaded, state.SkillsTable, state.SkillsTableAsRead);
  keep(state.WeaponSkillsLoaded, state.WeaponSkillsTable, state.WeaponSkillsTableAsRead);
  keep(state.SpellsLoaded, state.SpellsTable, state.SpellsTableAsRead);
  keep(state.EquipmentLoaded, state.EquipmentTable, state.EquipmentTableAsRead);
}

// Visits every loaded block and table in the savefile's order, the order a save writes them in:
// block(b) for a block, table(offset, bytes, bytesAsRead, length) for a table, where `bytes` are
// the bytes the table writes and `length` is the whole table's. The last 12 bytes of the Spells
// table are the first 12 of the Skills table: while the Skills table is loaded it alone writes
// them, after the Spells table, so they hold its copy.
template <class Block, class Table> void ForEachLoadedPart(const SavefileState& state, Block&& block, Table&& table) {
  auto tableIf = [&](bool loaded, std::int32_t offset, std::span<const std::uint8_t> bytes,
                     std::span<const std::uint8_t> asRead, std::size_t length) {
    if (loaded) table(offset, bytes, asRead, length);
  };
  if (state.ElapsedTimeLoaded) block(state.ElapsedTime);
  if (state.BackgroundLoaded) block(state.Background);
  if (state.HistoryLoaded) block(state.History);
  if (state.StatsLoaded) block(state.Stats);
  if (state.AttributesLoaded) block(state.Attributes);
  if (state.IntrinsicsLoaded) block(state.Intrinsics);
  if (state.NonIntrinsicsLoaded) block(state.NonIntrinsics);
  if (state.CorruptionEffectsLoaded) block(state.CorruptionEffects);
  if (state.AchievementsLoaded) block(state.Achievements);
  tableIf(state.WeaponSkillsLoaded, state.WeaponSkillsOffset, state.WeaponSkillsTable, state.WeaponSkillsTableAsRead,
          state.WeaponSkillsTable.size());
  const std::size_t spellsOwnBytes = state.SkillsLoaded ? kSpellsBeforeSkills : kSpellsTableSize;
  tableIf(state.SpellsLoaded, state.SpellsOffset, Head(state.SpellsTable, spellsOwnBytes),
          Head(state.SpellsTableAsRead, spellsOwnBytes), state.SpellsTable.size());
  tableIf(state.SkillsLoaded, state.SkillsOffset, state.SkillsTable, state.SkillsTableAsRead, state.SkillsTable.size());
  tableIf(state.EquipmentLoaded, state.EquipmentOffset, state.EquipmentTable, state.EquipmentTableAsRead,
          state.EquipmentTable.size());
  if (state.ExplorationLoaded) block(state.Exploration);
}

// Writes every loaded block and table into `file`. Blocks are written whole. A table writes only
// the bytes that differ from its copy as read (every byte when wholeTables): where it overlaps a
// block or another table, the bytes it did not change stay as that part wrote them. A table that
// the file no longer holds in full (another program cut the file short) is not saved, even when
// none of its changed bytes lie beyond the end.
bool WriteParts(FileDevice& file, const SavefileState& state, bool wholeTables) {
  bool ok = true;
  ForEachLoadedPart(
      state, [&](const auto& b) { ok = WriteBlock(file, b) && ok; },
      [&](std::int32_t offset, std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> asRead,
          std::size_t length) {
        if (!WriteChangedBytes(file, offset, bytes, wholeTables ? std::span<const std::uint8_t>() : asRead)) ok = false;
        const std::int64_t size = file.Size();
        if (size >= 0 && offset + static_cast<std::int64_t>(length) > size) ok = false;
      });
  return ok;
}

// The image of the owned bytes as just read: every loaded block and table, written into it in the
// savefile's order, so that bytes two parts share hold what a save would leave there.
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
  state.Owned.Own(std::move(ranges), state.File->Size());
  (void)WriteParts(state.Owned, state, true);
}

// Once the player chose to overwrite what another program wrote, the file as it is now is what
// each table is held as, so that the save writes the editor's values wherever the file differs.
void HoldTheFileAsItIs(SavefileState& state) {
  FileDevice& file = *state.File;
  state.Owned.ReadFrom(file);
  auto reread = [&](bool loaded, std::int32_t offset, std::vector<std::uint8_t>& asRead, std::size_t size) {
    if (!loaded) return;
    try {
      asRead.assign(size, 0);
      if (file.ReadAt(offset, asRead.data(), static_cast<std::int64_t>(size)) == static_cast<std::int64_t>(size))
        return;
    } catch (const std::bad_alloc&) {
    }
    // Nothing known of the file: the whole table is written.
    std::vector<std::uint8_t>().swap(asRead);
  };
  reread(state.SkillsLoaded, state.SkillsOffset, state.SkillsTableAsRead, state.SkillsTable.size());
  reread(state.WeaponSkillsLoaded, state.WeaponSkillsOffset, state.WeaponSkillsTableAsRead,
         state.WeaponSkillsTable.size());
  reread(state.SpellsLoaded, state.SpellsOffset, state.SpellsTableAsRead, state.SpellsTable.size());
  reread(state.EquipmentLoaded, state.EquipmentOffset, state.EquipmentTableAsRead, state.EquipmentTable.size());
}

}  // namespace

void NullWindowSteps::SetStatusText(int panel, const std::string& text) {
  if (panel >= 0 && panel < 3) StatusHistory[panel].push_back(text);
}

bool OpenFileReadWrite(SavefileState& state, const std::string& path, MessageSink& messages) {
  state.File = OpenExclusiveReadWrite(path);
  if (state.File == nullptr) {
    messages.Show(texts::OpenFailed(path));
    return false;
  }
  return true;
}

bool CheckVersion(SavefileState& state, MessageSink& messages) {
  bool passes = false;
  if (state.File != nullptr) {
    std::array<std::uint8_t, 3> signature{};
    passes = state.File->ReadAt(0, signature.data(), 3) == 3 && signature == kVersionSignature;
  }
  if (!passes) messages.Show(texts::NotASavefile(state.FileName));
  return passes;
}

void ReadAll(SavefileState& state, WindowSteps& window, MessageSink& messages) {
  // The buffers of an earlier load go before anything is read again.
  state.ReleaseTables();
  state.Owned.Clear();
  if (state.File == nullptr) return;
  FileDevice& file = *state.File;

  window.SetStatusText(2, "Loading fixed-offset data...");
  ReadCharacterName(file, state.NameBuffer);
  window.SetStatusText(1, "Editing character: " + state.CharacterName());

  state.ElapsedTimeLoaded = ReadBlock(file, state.ElapsedTime);
  state.BackgroundLoaded = ReadBlock(file, state.Background);
  state.HistoryLoaded = ReadBlock(file, state.History);
  state.StatsLoaded = ReadBlock(file, state.Stats);
  state.AttributesLoaded = ReadBlock(file, state.Attributes);
  state.IntrinsicsLoaded = ReadBlock(file, state.Intrinsics);
  state.NonIntrinsicsLoaded = ReadBlock(file, state.NonIntrinsics);
  state.CorruptionEffectsLoaded = ReadBlock(file, state.CorruptionEffects);
  state.AchievementsLoaded = ReadBlock(file, state.Achievements);
  state.ExplorationLoaded = ReadBlock(file, state.Exploration);

  window.SetStatusText(2, "Loading variable-offset data...");
  state.SkillsOffset = state.WeaponSkillsOffset = state.SpellsOffset = state.EquipmentOffset = -1;
  state.EquipmentCount = 0;

  if (LocateSkillsTable(file, state, messages)) {
    state.SkillsLoaded =
        LoadTable(file, state.SkillsOffset, kSkillsTableSize, state.SkillsTable, state.SkillsTableAsRead);
  }
  if (LocateWeaponSkillsTable(file, state, messages)) {
    state.WeaponSkillsLoaded = LoadTable(file, state.WeaponSkillsOffset, kWeaponSkillsTableSize,
                                         state.WeaponSkillsTable, state.WeaponSkillsTableAsRead);
  }
  if (state.BackgroundLoaded && LocateSpellsTable(state, messages)) {
    state.SpellsLoaded =
        LoadTable(file, state.SpellsOffset, kSpellsTableSize, state.SpellsTable, state.SpellsTableAsRead);
  }
  if (state.SkillsLoaded && LocateEquipmentTable(file, state, messages)) {
    state.EquipmentCount = CountEquipmentTable(file, state, messages);
    if (state.EquipmentCount >= 1) {
      state.EquipmentLoaded =
          LoadTable(file, state.EquipmentOffset, static_cast<std::int64_t>(state.EquipmentCount) * kItemRecordSize,
                    state.EquipmentTable, state.EquipmentTableAsRead);
    }
  }

  OwnLoadedParts(state);

  if (!state.SkillsLoaded || !state.WeaponSkillsLoaded || !state.EquipmentLoaded) {
    messages.Show(texts::PartNotLoaded());
  }
  window.SetStatusText(2, "");
}

bool WriteAll(SavefileState& state) {
  if (state.File == nullptr) return false;
  bool ok = WriteParts(*state.File, state, false);
  if (!state.File->Sync()) ok = false;
  if (ok) {
    // The same writes, replayed into the image, keep it as the file now is.
    (void)WriteParts(state.Owned, state, false);
    // After a failed save the copies stay as they were, so that a retry writes every change again.
    KeepWrittenTables(state);
  } else {
    state.Owned.ReadFrom(*state.File);
  }
  return ok;
}

Lifecycle::Lifecycle(SavefileState& state, WindowSteps& window, MessageSink& messages, EditSession* model)
    : state_(state), window_(window), messages_(messages), model_(model) {}

void Lifecycle::FormCreate(const std::vector<std::string>& arguments) {
  window_.HidePages();
  window_.SetNoFileState();
  OpenFromCommandLine(arguments);
  if (state_.IsOpen()) LoadFile();
}

void Lifecycle::FormClose() {
  if (state_.IsOpen()) CloseFile();
}

void Lifecycle::OpenFromCommandLine(const std::vector<std::string>& arguments) {
  state_.File.reset();
  if (!arguments.empty()) {
    state_.FileName = arguments.front();
    OpenFileReadWrite(state_, state_.FileName, messages_);
  }
  if (state_.IsOpen() && CheckVersion(state_, messages_)) return;
  ReleaseFile();
}

void Lifecycle::OpenWithDialog() {
  window_.SetStatusText(1, "Opening file...");
  if (std::optional<std::string> chosen = window_.ChooseFileToOpen()) {
    state_.FileName = *chosen;
    OpenFileReadWrite(state_, state_.FileName, messages_);
  }
  if (!state_.IsOpen() || !CheckVersion(state_, messages_)) ReleaseFile();
  window_.SetStatusText(1, "");
}

void Lifecycle::MenuItemOpenClick() {
  OpenWithDialog();
  if (state_.IsOpen()) LoadFile();
}

void Lifecycle::LoadFile() {
  if (!state_.IsOpen()) return;
  window_.SetBusyCursor(true);
  window_.HidePages();
  ReadAll(state_, window_, messages_);
  backupDue_ = true;
  window_.SetLoadedState();
  window_.ApplyLoadedFlags();
  window_.HideLookupLists();
  if (model_) model_->Display();
  window_.DisplayAll();
  window_.SetActivePage(kBackgroundAndTimePage);
  window_.ShowPages();
  window_.SetBusyCursor(false);
}

void Lifecycle::SaveFile() { Save(false); }

void Lifecycle::Save(bool closing) {
  if (!state_.IsOpen()) return;
  lastBackup_.clear();
  window_.SetBusyCursor(true);
  window_.SetStatusText(2, "Saving changes...");
  const int page = window_.ActivePage();
  window_.HidePages();
  window_.CollectAll();
  if (model_) model_->Collect();
  // When another program has replaced or removed the file, the one held is no longer the one the
  // path leads to: nothing is written into it, and the edits stay in memory.
  bool failed = !state_.File->IsFileAt(state_.FileName);
  if (!failed && MayWrite(closing)) failed = !WriteAll(state_);
  if (model_) model_->Display();
  window_.DisplayAll();
  window_.SetActivePage(page);
  window_.ShowPages();
  window_.SetStatusText(2, "");
  window_.SetBusyCursor(false);
  // The data stays in memory, so the user can save again once the cause is mended.
  if (failed) messages_.Show(texts::SaveFailed(state_.FileName));
}

bool Lifecycle::MayWrite(bool closing) {
  if (!state_.Owned.SameAs(*state_.File)) {
    if (messages_.Show(texts::ChangedByAnotherProgram(state_.FileName, closing)) != ButtonYes) return false;
    HoldTheFileAsItIs(state_);
    // What the other program wrote is kept in a backup before it is overwritten.
    backupDue_ = true;
  }
  if (backupDue_ && makeBackups_) {
    const BackupResult backup = MakeBackup(*state_.File, state_.FileName, BackupFolder());
    if (!backup.Made && messages_.Show(texts::BackupFailed(state_.FileName, backup.Reason, closing)) != ButtonYes) {
      return false;
    }
    lastBackup_ = backup.Path;
  }
  backupDue_ = false;
  return true;
}

void Lifecycle::Reload() {
  if (!state_.IsOpen()) return;
  const int page = window_.ActivePage();
  LoadFile();
  window_.SetActivePage(page);
}

void Lifecycle::CloseFile() {
  window_.SetStatusText(1, "Closing file...");
  if (window_.SaveEnabled() && messages_.Show(texts::ConfirmSave(state_.FileName)) == ButtonYes) Save(true);
  window_.HidePages();
  state_.ReleaseTables();
  ReleaseFile();
  window_.SetNoFileState();
  window_.SetStatusText(1, "");
}

void Lifecycle::ReleaseFile() {
  state_.Owned.Clear();
  state_.File.reset();
  state_.FileName.clear();
}

}  // namespace tovarin
