// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The life of the one open savefile: open, check, load, save, reload, close. The window steps
// these call are an interface the editor implements; the sequence lives here.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
  std::vector<std::string> StatusHistory[3];

 private:
  bool loaded_ = false;
  int page_ = 0;
};

inline constexpr int kBackgroundAndTimePage = 1;

// Opens path for reading and writing without sharing; on failure shows the open-failure message.
bool OpenFileReadWrite(SavefileState& state, const std::string& path, MessageSink& messages);
// Compares the 3-byte signature; on failure shows the version message.
bool CheckVersion(SavefileState& state, MessageSink& messages);
// Reads the name, the ten blocks and the four tables, in order, with status texts and messages.
void ReadAll(SavefileState& state, WindowSteps& window, MessageSink& messages);
// Writes every loaded block and table in order, then syncs. Blocks are written whole; a table
// writes only the bytes in which it differs from its copy as read (SavefileState), and after a
// save that fully succeeded each copy becomes its table's bytes and the image of the owned bytes
// follows the writes. False when any seek, write or sync failed; everything that could be written
// was written, the copies are kept as they were, and the image is read from the file again.
bool WriteAll(SavefileState& state);

class EditSession;

class Lifecycle {
 public:
  // With an edit model, a load and a save run its display step (after the load and after the
  // writes) and a save its collect step (after the window's own, before the writes).
  Lifecycle(SavefileState& state, WindowSteps& window, MessageSink& messages, EditSession* model = nullptr);
  // HidePages, SetNoFileState, OpenFromCommandLine, LoadFile when a file is open.
  // `arguments` are the command-line arguments after the program's own name.
  void FormCreate(const std::vector<std::string>& arguments);
  // CloseFile when a file is open.
  void FormClose();
  void OpenFromCommandLine(const std::vector<std::string>& arguments);
  void OpenWithDialog();
  void MenuItemOpenClick();  // OpenWithDialog, then LoadFile when a file is open
  void LoadFile();
  // Reports a failed write with the save-failure message. When the path no longer leads to the
  // file held (another program replaced or removed it), nothing is written and the same message
  // is shown. Before it writes, the save compares the owned bytes with the file and asks before
  // it overwrites another program's writes; before the first write after a load, and before a
  // write that overwrites another program's, it backs the file up, and asks before it writes
  // without a backup. No to either question writes nothing and keeps the edits in memory.
  void SaveFile();
  void Reload();  // keeps the active page
  // Whether saves back the file up first (true unless told otherwise): a command told to save
  // without a backup makes none and asks nothing about it.
  void SetMakeBackups(bool make) { makeBackups_ = make; }
  // The backup the last save made; empty when it made none.
  const std::string& LastBackup() const { return lastBackup_; }
  void CloseFile();  // Yes to the question saves; No to a question of that save closes without saving

 private:
  void Save(bool closing);
  // The check for other programs' writes and the backup; false when the player declined to write.
  bool MayWrite(bool closing);
  void ReleaseFile();
  bool backupDue_ = false;
  bool makeBackups_ = true;
  std::string lastBackup_;
  SavefileState& state_;
  WindowSteps& window_;
  MessageSink& messages_;
  EditSession* model_;
};

}  // namespace tovarin
