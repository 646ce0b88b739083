// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The life of the open savefile: opening and checking it, loading every block and table,
// writing them back in place, reloading and closing.
#include "savefile/lifecycle.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <new>

#include "savefile/backup_review.h"
#include "savefile/backups.h"
#include "savefile/blocks.h"
#include "savefile/edit_session.h"
#include "savefile/equipment.h"
#include "savefile/journal.h"
#include "savefile/load_searches.h"
#include "savefile/other_writes.h"
#include "savefile/save_copy.h"
#include "savefile/save_writes.h"
#include "savefile/tables.h"
#include "savefile/wide_text.h"

namespace tovarin {
namespace {

// Reads one table at its offset into its buffer and keeps a copy as read; a failed read or a
// failed allocation leaves the table unloaded with both released.
void LoadTable(FileDevice& file, LoadedPart& table, std::int64_t size) {
  try {
    if (ReadTable(file, table.Offset, size, table.Bytes)) {
      table.AsRead = table.Bytes;
      table.Loaded = true;
      return;
    }
  } catch (const std::bad_alloc&) {
  }
  std::vector<std::uint8_t>().swap(table.Bytes);
  std::vector<std::uint8_t>().swap(table.AsRead);
  table.Loaded = false;
}

// After a save that wrote everything, each loaded table's copy as read becomes its bytes as now
// written, so the next save writes only what changes after it.
void KeepWrittenTables(SavefileState& state) {
  for (const DataPart part : kTableParts) {
    LoadedPart& table = state.Part(part);
    if (!table.Loaded) continue;
    try {
      table.AsRead.assign(table.Bytes.begin(), table.Bytes.end());
    } catch (const std::bad_alloc&) {
      // Without a copy the next save writes the whole table, as it was read to be written.
      std::vector<std::uint8_t>().swap(table.AsRead);
    }
  }
}

// Once the player chose to overwrite what another program wrote, the file as it is now is what
// each table is held as, so that the save writes the editor's values wherever the file differs.
void HoldTheFileAsItIs(SavefileState& state) {
  FileDevice& file = *state.File;
  state.Owned.ReadFrom(file);
  for (const DataPart part : kTableParts) {
    LoadedPart& table = state.Part(part);
    if (!table.Loaded) continue;
    const std::size_t size = table.Bytes.size();
    try {
      table.AsRead.assign(size, 0);
      if (file.ReadAt(table.Offset, table.AsRead.data(), static_cast<std::int64_t>(size)) ==
          static_cast<std::int64_t>(size))
        continue;
    } catch (const std::bad_alloc&) {
    }
    // Nothing known of the file: the whole table is written.
    std::vector<std::uint8_t>().swap(table.AsRead);
  }
}

}  // namespace

void NullWindowSteps::SetStatusText(int panel, const std::string& text) {
  if (panel >= 0 && panel < 3) StatusHistory[panel].push_back(text);
}

bool OpenFileReadWrite(SavefileState& state, const std::string& path, MessageSink& messages, FileSystem& files) {
  state.File = files.OpenExclusiveReadWrite(path);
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

  ForEachBlock(state, [&](DataPart part, auto& block) { state.Loaded(part) = ReadBlock(file, block); });

  window.SetStatusText(2, "Loading variable-offset data...");
  for (const DataPart part : kTableParts) state.Part(part).Offset = -1;
  state.EquipmentCount = 0;

  LoadSearches searches(file);
  if (LocateSkillsTable(searches.Skills, state, messages)) {
    LoadTable(file, state.Part(DataPart::Skills), kSkillsTableSize);
  }
  if (LocateWeaponSkillsTable(searches.WeaponSkills, state, messages)) {
    LoadTable(file, state.Part(DataPart::WeaponSkills), kWeaponSkillsTableSize);
  }
  if (state.BackgroundLoaded() && LocateSpellsTable(state, messages)) {
    LoadTable(file, state.Part(DataPart::Spells), kSpellsTableSize);
  }
  if (state.SkillsLoaded() && LocateEquipmentTable(file, state, messages, searches.BegunEquipment())) {
    state.EquipmentCount = CountEquipmentTable(file, state, messages);
    if (state.EquipmentCount >= 1) {
      LoadTable(file, state.Part(DataPart::Equipment),
                static_cast<std::int64_t>(state.EquipmentCount) * kItemRecordSize);
    }
  }

  OwnLoadedParts(state);

  if (!state.SkillsLoaded() || !state.WeaponSkillsLoaded() || !state.EquipmentLoaded()) {
    messages.Show(texts::PartNotLoaded());
  }
  window.SetStatusText(2, "");
}

bool WriteAll(SavefileState& state) {
  if (state.File == nullptr) return false;
  FileDevice& file = *state.File;
  const SavePlan plan = PlanSave(state, file);
  if (!plan.Problem.empty()) return false;
  if (MakeWrites(file, plan.Writes)) {
    (void)PutBack(file, plan.Writes);
    // The copies stay as they were, so that a retry writes every change again.
    state.Owned.ReadFrom(file);
    return false;
  }
  // The same writes, followed in the image, keep it as the file now is.
  FollowWrites(state.Owned, plan.Writes);
  KeepWrittenTables(state);
  return true;
}

Lifecycle::Lifecycle(SavefileState& state, WindowSteps& window, MessageSink& messages, EditSession* model,
                     FileSystem& files)
    : state_(state), window_(window), messages_(messages), model_(model), files_(files) {}

void Lifecycle::FormCreate(const std::vector<std::string>& arguments) {
  window_.HidePages();
  window_.SetNoFileState();
  OpenFromCommandLine(arguments);
  if (state_.IsOpen()) LoadFile();
}

bool Lifecycle::FormClose() { return !state_.IsOpen() || CloseFile(); }

void Lifecycle::OpenFromCommandLine(const std::vector<std::string>& arguments) {
  state_.File.reset();
  if (!arguments.empty()) {
    state_.FileName = arguments.front();
    if (OpenForEditing(state_.FileName)) RecoverUnfinishedSave();
  }
  if (state_.IsOpen() && CheckVersion(state_, messages_)) return;
  ReleaseFile();
}

bool Lifecycle::OpenForEditing(const std::string& path) {
  if (IsInBackupFolder(path, BackupFolder(), files_)) {
    messages_.Show(texts::BackupNotOpened(path));
    return false;
  }
  return OpenFileReadWrite(state_, path, messages_, files_);
}

void Lifecycle::OpenWithDialog() {
  window_.SetStatusText(1, "Opening file...");
  if (std::optional<std::string> chosen = window_.ChooseFileToOpen()) {
    state_.FileName = *chosen;
    if (OpenForEditing(state_.FileName)) RecoverUnfinishedSave();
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
  if (earlierFileDropped_) window_.SetStatusText(2, texts::kEarlierFileSaveDropped);
  earlierFileDropped_ = false;
}

void Lifecycle::RecoverUnfinishedSave() {
  lastRecovery_ = Recovery::NoJournal;
  if (!state_.IsOpen()) return;
  const RecoveryResult found =
      tovarin::RecoverUnfinishedSave(files_, *state_.File, files_.CanonicalPath(state_.FileName), JournalFolder());
  lastRecovery_ = found.Outcome;
  switch (found.Outcome) {
    case Recovery::PutBack:
      messages_.Show(found.Restore ? texts::RestoreRecovered(state_.FileName) : texts::SaveRecovered(state_.FileName));
      break;
    case Recovery::OtherWrites: messages_.Show(texts::RecoveryRefused(state_.FileName, found.Restore)); break;
    case Recovery::NotPutBack:
      messages_.Show(texts::RecoveryFailed(state_.FileName, found.Error.message(), found.Restore));
      break;
    case Recovery::EarlierFile: earlierFileDropped_ = true; break;
    case Recovery::NoJournal:
    case Recovery::TornJournal: break;
  }
}

void Lifecycle::SaveFile() { (void)Save(false); }

void Lifecycle::WithEditsCollected(const std::string& status, const std::function<void()>& work) {
  window_.SetBusyCursor(true);
  window_.SetStatusText(2, status);
  const int page = window_.ActivePage();
  window_.HidePages();
  window_.CollectAll();
  if (model_) model_->Collect();
  work();
  if (model_) model_->Display();
  window_.DisplayAll();
  window_.SetActivePage(page);
  window_.ShowPages();
  window_.SetStatusText(2, "");
  window_.SetBusyCursor(false);
}

SaveResult Lifecycle::Save(bool closing) {
  if (!state_.IsOpen()) return SaveResult::Failed;
  lastBackup_.clear();
  lastSave_ = {};
  WithEditsCollected("Saving changes...", [&] { lastSave_.Result = WriteSave(closing); });
  // The data stays in memory, so the user can save again once the cause is mended.
  if (lastSave_.Result == SaveResult::Failed) {
    messages_.Show(texts::SaveFailed(state_.FileName, lastSave_.Reason, failedAfter_));
  }
  return lastSave_.Result;
}

SaveResult Lifecycle::Fail(std::string reason, texts::FileAfterFailure after) {
  lastSave_.Reason = std::move(reason);
  failedAfter_ = after;
  return SaveResult::Failed;
}

SaveResult Lifecycle::WriteSave(bool closing) {
  FileDevice& file = *state_.File;
  // When another program has replaced or removed the file, the one held is no longer the one the
  // path leads to: nothing is written into it.
  if (!file.IsFileAt(state_.FileName)) return Fail(texts::kFileReplacedDuringSave);
  if (!FinishEarlierSave()) return SaveResult::Failed;
  // The check for other programs' writes, again right before the journal: what appeared while the
  // player answered or the backup was made is asked about too.
  do {
    if (!MayWrite(closing)) return SaveResult::Declined;
  } while (!state_.Owned.SameAs(file));
  if (!file.IsFileAt(state_.FileName)) return Fail(texts::kFileReplacedDuringSave);

  const SavePlan plan = PlanSave(state_, file);
  if (!plan.Problem.empty()) return Fail(plan.Problem);
  // Room for every write first, so that a full disk usually fails before any byte is written.
  for (const SaveWrite& w : plan.Writes) {
    if (const std::error_code error = file.Reserve(w.Offset, static_cast<std::int64_t>(w.After.size()))) {
      return Fail(error.message());
    }
  }

  // The journal: a device that is no file (a test's) saves without one.
  const std::optional<FileIdentity> identity = file.Identity();
  const std::string canonicalPath = files_.CanonicalPath(state_.FileName);
  std::string journal;
  if (identity) {
    const std::string folder = JournalFolder();
    std::error_code error = std::make_error_code(std::errc::no_such_file_or_directory);  // no data folder
    if (!folder.empty()) {
      journal = JournalPath(folder, canonicalPath);
      error = WriteJournal(files_, journal, Journal{canonicalPath, *identity, plan.Writes});
    }
    if (error) {
      journal.clear();
      if (messages_.Show(texts::JournalFailed(state_.FileName, error.message(), closing)) != ButtonYes) {
        lastSave_.Reason = "the journal could not be written: " + error.message();
        return SaveResult::Declined;
      }
    }
  }

  std::error_code error = MakeWrites(file, plan.Writes);
  // Once the journal is gone the save is done; a journal that cannot be removed would put it back.
  if (!error && !journal.empty()) {
    error = files_.Remove(journal);
    if (!error) {
      (void)files_.SyncFolder(PathText(NativePath(journal).parent_path()));
      journal.clear();
    }
  }
  // A file replaced or removed at any point of the save: the writes went into the file held,
  // which no path leads to any more. It is put back all the same, and the save is not done.
  const bool replaced = !error && !file.IsFileAt(state_.FileName);
  if (error || replaced) {
    const std::string reason = replaced ? texts::kFileReplacedDuringSave : error.message();
    if (PutBack(file, plan.Writes)) {
      state_.Owned.ReadFrom(file);
      return Fail(reason,
                  journal.empty() ? texts::FileAfterFailure::NotPutBack : texts::FileAfterFailure::PutBackAtNextOpen);
    }
    if (!journal.empty()) (void)RemoveJournal(files_, journal);
    return Fail(reason);
  }
  // The same writes, followed in the image, keep it as the file now is; after a failed save the
  // copies stay as they were, so that a retry writes every change again.
  FollowWrites(state_.Owned, plan.Writes);
  KeepWrittenTables(state_);
  return SaveResult::Saved;
}

bool Lifecycle::FinishEarlierSave() {
  const RecoveryResult earlier =
      tovarin::RecoverUnfinishedSave(files_, *state_.File, files_.CanonicalPath(state_.FileName), JournalFolder());
  switch (earlier.Outcome) {
    case Recovery::PutBack:
      // The file is back as before that save: the image follows, so that only other programs'
      // writes count as changes.
      FollowWrites(state_.Owned, earlier.Writes, true);
      return true;
    case Recovery::OtherWrites:
      Fail(earlier.Restore ? texts::kWrittenSinceUnfinishedRestore : texts::kWrittenSinceUnfinishedSave);
      return false;
    case Recovery::NotPutBack: Fail(earlier.Error.message(), texts::FileAfterFailure::PutBackAtNextOpen); return false;
    case Recovery::NoJournal:
    case Recovery::TornJournal:
    case Recovery::EarlierFile: return true;
  }
  return true;
}

bool Lifecycle::MayWrite(bool closing) {
  if (!state_.Owned.SameAs(*state_.File)) {
    const std::vector<std::string> changes = ChangesByAnotherProgram(state_, *state_.File);
    if (messages_.Show(texts::ChangedByAnotherProgram(state_.FileName, closing, changes)) != ButtonYes) {
      lastSave_.Reason = "the file was changed by another program since it was loaded";
      return false;
    }
    HoldTheFileAsItIs(state_);
    // What the other program wrote is kept in a backup before it is overwritten.
    backupDue_ = true;
  }
  if (backupDue_ && makeBackups_) {
    const BackupResult backup = MakeBackup(*state_.File, state_.FileName, BackupFolder(),
                                           clock_ ? clock_() : std::chrono::system_clock::now(), files_);
    if (!backup.Made && messages_.Show(texts::BackupFailed(state_.FileName, backup.Reason, closing)) != ButtonYes) {
      lastSave_.Reason = "no backup could be made: " + backup.Reason;
      return false;
    }
    lastBackup_ = backup.Path;
  }
  backupDue_ = false;
  return true;
}

bool Lifecycle::SaveCopyAs() {
  if (!state_.IsOpen()) return false;
  const std::optional<std::string> target = window_.ChooseCopyName(SuggestedCopyName(state_.FileName));
  if (!target) return false;
  // The edits as a save collects them, the field being edited included.
  std::optional<Message> problem;
  WithEditsCollected("Saving a copy...", [&] { problem = SaveCopy(state_, *target, files_); });
  if (problem) messages_.Show(*problem);
  return !problem;
}

bool Lifecycle::RestoreBackup(const std::string& backupPath, const std::string& backupTime, bool unsavedEdits) {
  if (!state_.IsOpen()) return false;
  const std::string when = BackupLocalTime(backupTime);
  const std::string name = PathText(NativePath(state_.FileName).filename());
  if (messages_.Show(texts::ConfirmRestore(name, when, unsavedEdits)) != ButtonYes) return false;
  FileDevice& file = *state_.File;
  if (!file.IsFileAt(state_.FileName)) {
    messages_.Show(
        texts::RestoreFailed(state_.FileName, texts::kFileReplacedBeforeRestore, texts::FileAfterFailure::AsBefore));
    return false;
  }
  // Read from this handle alone: the backup made of the file now may rotate the chosen one away.
  const std::unique_ptr<FileDevice> backup = files_.OpenReadOnly(backupPath);
  if (!backup) {
    messages_.Show(texts::RestoreFailed(state_.FileName, "I couldn't open the backup " + backupPath,
                                        texts::FileAfterFailure::AsBefore));
    return false;
  }
  window_.SetBusyCursor(true);
  window_.SetStatusText(2, "Restoring backup...");
  texts::FileAfterFailure after = texts::FileAfterFailure::AsBefore;
  const std::string reason = WriteRestore(*backup, after);
  window_.SetStatusText(2, "");
  window_.SetBusyCursor(false);
  if (!reason.empty()) {
    messages_.Show(texts::RestoreFailed(state_.FileName, reason, after));
    // A file that could not be put back is shown as it now is.
    if (after != texts::FileAfterFailure::AsBefore) Reload();
    return false;
  }
  const int page = window_.ActivePage();
  LoadFile();
  window_.SetActivePage(page);
  window_.SetStatusText(2, "Restored the backup of " + when + ".");
  return true;
}

std::string Lifecycle::WriteRestore(FileDevice& backup, texts::FileAfterFailure& after) {
  FileDevice& file = *state_.File;
  const BackupResult before =
      MakeBackup(file, state_.FileName, BackupFolder(), clock_ ? clock_() : std::chrono::system_clock::now(), files_);
  if (!before.Made) return "I couldn't make a backup copy of the file as it is now: " + before.Reason;
  // The journal names that backup: a restore cut short is put back from it at the next open.
  std::string journal;
  if (const std::optional<FileIdentity> identity = file.Identity()) {
    const std::string folder = JournalFolder();
    const std::string canonicalPath = files_.CanonicalPath(state_.FileName);
    std::error_code error = std::make_error_code(std::errc::no_such_file_or_directory);  // no data folder
    if (!folder.empty()) {
      std::optional<std::vector<std::uint64_t>> pages = PageFingerprints(backup, error);
      if (!pages) return "I couldn't read the backup: " + error.message();
      journal = JournalPath(folder, canonicalPath);
      error = WriteRestoreJournal(
          files_, journal, RestoreJournal{canonicalPath, *identity, before.Path, backup.Size(), std::move(*pages)});
    }
    if (error) return "the journal could not be written: " + error.message();
  }
  std::error_code error = CopyInPlace(backup, file);
  // Once the journal is gone the restore is done; a journal that cannot be removed would put it back.
  if (!error && !journal.empty()) {
    error = RemoveJournal(files_, journal);
    if (!error) journal.clear();
  }
  // A file replaced or removed at any point: the bytes went into the file held, which no path
  // leads to any more. It is put back all the same, and the restore is not done.
  const bool replaced = !error && !file.IsFileAt(state_.FileName);
  if (!error && !replaced) return {};
  const std::string reason = replaced ? texts::kFileReplacedDuringRestore : error.message();
  // Put back from the backup just made, as the next open would.
  const std::unique_ptr<FileDevice> copy = files_.OpenReadOnly(before.Path);
  if (copy && !CopyInPlace(*copy, file)) {
    if (!journal.empty()) (void)RemoveJournal(files_, journal);
    return reason;
  }
  after = journal.empty() ? texts::FileAfterFailure::NotPutBack : texts::FileAfterFailure::PutBackAtNextOpen;
  return reason;
}

void Lifecycle::Reload() {
  if (!state_.IsOpen()) return;
  const int page = window_.ActivePage();
  RecoverUnfinishedSave();
  LoadFile();
  window_.SetActivePage(page);
}

bool Lifecycle::CloseFile() {
  window_.SetStatusText(1, "Closing file...");
  if (window_.SaveEnabled() && messages_.Show(texts::ConfirmSave(state_.FileName)) == ButtonYes &&
      Save(true) == SaveResult::Failed) {
    // The file stays open with the edits: closing now would throw them away.
    window_.SetStatusText(1, "Editing character: " + state_.CharacterName());
    return false;
  }
  window_.HidePages();
  state_.ReleaseTables();
  ReleaseFile();
  window_.SetNoFileState();
  window_.SetStatusText(1, "");
  return true;
}

void Lifecycle::ReleaseFile() {
  state_.Owned.Clear();
  state_.File.reset();
  state_.FileName.clear();
}

}  // namespace tovarin
