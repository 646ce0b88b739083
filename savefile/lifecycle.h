// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The life of the one open savefile: open, check, load, save, reload, close. The window steps
// these call are an interface the editor implements; the sequence lives here.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "savefile/file_system.h"
#include "savefile/journal.h"
#include "savefile/messages.h"
#include "savefile/state.h"

namespace tovarin {

// What the lifecycle asks of the window. Status panels: 1 file state, 2 progress.
class WindowSteps {
 public:
  virtual ~WindowSteps() = default;
  virtual void SetBusyCursor(bool busy) = 0;
  virtual void SetStatusText(int panel, const std::string& text) = 0;
  virtual void HidePages() = 0;  // runs the focused field's exit handling first
  virtual void ShowPages() = 0;
  virtual void SetNoFileState() = 0;
  virtual void SetLoadedState() = 0;  // Open disabled, Close enabled, EnableSaveReload(true)
  virtual bool SaveEnabled() const = 0;
  virtual void ApplyLoadedFlags() = 0;
  virtual void HideLookupLists() = 0;
  virtual void DisplayAll() = 0;
  virtual void CollectAll() = 0;
  virtual int ActivePage() const = 0;
  virtual void SetActivePage(int index) = 0;
  // The Open dialog; nothing when the user cancels.
  virtual std::optional<std::string> ChooseFileToOpen() = 0;
  // The Save dialog of Save Copy As, showing `suggested`; nothing when the user cancels.
  virtual std::optional<std::string> ChooseCopyName(const std::string& suggested) = 0;
};

// Steps that do nothing: for the inspector and for tests of the core alone.
class NullWindowSteps : public WindowSteps {
 public:
  void SetBusyCursor(bool) override {}
  void SetStatusText(int panel, const std::string& text) override;  // remembers the texts
  void HidePages() override {}
  void ShowPages() override {}
  void SetNoFileState() override { loaded_ = false; }
  void SetLoadedState() override { loaded_ = true; }
  bool SaveEnabled() const override { return loaded_; }
  void ApplyLoadedFlags() override {}
  void HideLookupLists() override {}
  void DisplayAll() override {}
  void CollectAll() override {}
  int ActivePage() const override { return page_; }
  void SetActivePage(int index) override { page_ = index; }
  std::optional<std::string> ChooseFileToOpen() override { return std::nullopt; }
  std::optional<std::string> ChooseCopyName(const std::string&) override { return std::nullopt; }
  std::vector<std::string> StatusHistory[3];

 private:
  bool loaded_ = false;
  int page_ = 0;
};

inline constexpr int kBackgroundAndTimePage = 1;

// Opens path for reading and writing without sharing; on failure shows the open-failure message.
bool OpenFileReadWrite(SavefileState& state, const std::string& path, MessageSink& messages,
                       FileSystem& files = SystemFileSystem());
// Compares the 3-byte signature; on failure shows the version message.
bool CheckVersion(SavefileState& state, MessageSink& messages);
// Reads the name, the ten blocks and the four tables, in order, with status texts and messages.
void ReadAll(SavefileState& state, WindowSteps& window, MessageSink& messages);
// Writes every loaded block and table in order (the writes PlanSave works out), then syncs.
// After a save that fully succeeded each table's copy as read becomes its bytes and the image of
// the owned bytes follows the writes. When a write or the sync fails, the bytes before the save
// are written back, the copies and the image stay as they were, and the result is false; false
// too when the file no longer holds every part.
bool WriteAll(SavefileState& state);

// How a save ended.
enum class SaveResult {
  Saved,
  Declined,  // the player answered No to a question of the save: nothing was written
  Failed,    // the save could not be made; its error box was shown
};

class EditSession;

class Lifecycle {
 public:
  // With an edit model, a load and a save run its display step (after the load and after the
  // writes) and a save its collect step (after the window's own, before the writes). Every file
  // operation goes through `files` (the system's unless a test gives its own).
  Lifecycle(SavefileState& state, WindowSteps& window, MessageSink& messages, EditSession* model = nullptr,
            FileSystem& files = SystemFileSystem());
  // HidePages, SetNoFileState, OpenFromCommandLine, LoadFile when a file is open.
  // `arguments` are the command-line arguments after the program's own name.
  void FormCreate(const std::vector<std::string>& arguments);
  // CloseFile when a file is open; false when the file stays open (the window then stays too).
  bool FormClose();
  void OpenFromCommandLine(const std::vector<std::string>& arguments);
  void OpenWithDialog();
  void MenuItemOpenClick();  // OpenWithDialog, then LoadFile when a file is open
  // LoadFile; when a journal of a save of an earlier file at this path was dropped, status panel
  // 2 says so afterwards.
  void LoadFile();
  // Looks for the journal of a save of the file just opened that did not finish, and puts the
  // file back as it was before that save (journal.h); shows what it found. Runs after the open,
  // before the version check; Reload runs it again.
  void RecoverUnfinishedSave();
  Recovery LastRecovery() const { return lastRecovery_; }
  // Saves the edits. Before it writes, the save compares the owned bytes with the file and asks
  // before it overwrites another program's writes; before the first write after a load, and
  // before a write that overwrites another program's, it backs the file up, and asks before it
  // writes without a backup. Right before it writes, it compares the owned bytes again (new
  // changes: it asks again), checks that the path still leads to the file held, works out its
  // writes, reserves their room on the disk and writes the journal (asking before it saves
  // without one). Then it writes, syncs, checks the path again, and removes the journal. A write
  // that fails, or a file replaced or removed meanwhile, puts the bytes before the save back and
  // is reported with the save-failure message. No to any question writes nothing; the edits
  // always stay in memory.
  void SaveFile();
  // Save Copy As: asks for a new name, collects the edits as a save does, and writes the copy there
  // (save_copy.h); the open file is not written and stays open. A refusal or a failure is shown.
  // False when no copy was made.
  bool SaveCopyAs();
  void Reload();  // keeps the active page
  // Puts the savefile back as the backup at `backupPath` (made at `backupTime`, a listing's UTC
  // time) holds it. Asks first (with `unsavedEdits`, saying they are discarded). Opens the backup
  // and reads it from that handle, refuses a file the path no longer leads to, backs the file up
  // as it is now and writes a restore journal naming that backup, then writes the backup's bytes
  // into the held file in place, giving it the backup's size, and syncs. Any failure puts the file
  // back from the backup just made (or leaves that to the next open) and shows why. After a
  // restore the file is loaded again and status panel 2 says which backup was restored. True
  // when the file was restored.
  bool RestoreBackup(const std::string& backupPath, const std::string& backupTime, bool unsavedEdits);
  // What the last save did: whether it wrote the file and, when not, why.
  struct SaveReport {
    SaveResult Result = SaveResult::Declined;
    std::string Reason;  // the system's reason, or the question declined
  };
  const SaveReport& LastSave() const { return lastSave_; }
  // Whether saves back the file up first (true unless told otherwise): a command told to save
  // without a backup makes none and asks nothing about it.
  void SetMakeBackups(bool make) { makeBackups_ = make; }
  // The clock that names backups (the system's unless a test gives its own); it never orders them.
  void SetClock(std::function<std::chrono::system_clock::time_point()> clock) { clock_ = std::move(clock); }
  // The backup the last save made; empty when it made none.
  const std::string& LastBackup() const { return lastBackup_; }
  // Yes to the question saves; No to a question of that save closes without saving. False, with
  // the file kept open and the edits kept, when that save failed.
  bool CloseFile();

 private:
  SaveResult Save(bool closing);
  // Collects the edits from the pages and the edit model (the focused field's included), runs
  // `work` with status panel 2 saying `status` and the pages hidden, then shows the edits again
  // on the page that was active.
  void WithEditsCollected(const std::string& status, const std::function<void()>& work);
  SaveResult WriteSave(bool closing);
  SaveResult Fail(std::string reason, texts::FileAfterFailure after = texts::FileAfterFailure::AsBefore);
  // The check for other programs' writes and the backup; false when the player declined to write.
  bool MayWrite(bool closing);
  // Applies a journal left by an earlier save of this session that could not be put back; false
  // (the save failed) when it cannot be.
  bool FinishEarlierSave();
  void ReleaseFile();
  // Opens the file for the session; a file in the backups folder is refused with its warning, and
  // is never opened.
  bool OpenForEditing(const std::string& path);
  // The restore's writes after the question; the reason it failed (empty when it did not) and
  // what became of the file.
  std::string WriteRestore(FileDevice& backup, texts::FileAfterFailure& after);
  bool backupDue_ = false;
  bool makeBackups_ = true;
  bool earlierFileDropped_ = false;
  std::string lastBackup_;
  std::function<std::chrono::system_clock::time_point()> clock_;
  Recovery lastRecovery_ = Recovery::NoJournal;
  SaveReport lastSave_;
  texts::FileAfterFailure failedAfter_ = texts::FileAfterFailure::AsBefore;
  SavefileState& state_;
  WindowSteps& window_;
  MessageSink& messages_;
  EditSession* model_;
  FileSystem& files_;
};

}  // namespace tovarin
