// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Messages for the user leave the core through MessageSink; the editor shows them in modal
// message boxes, the inspector and the tests record them.
#pragma once

#include <string>
#include <vector>

namespace tovarin {

inline constexpr char kContactAddress[] = "savefiles@tovarin32.example";

enum class MessageKind { Warning, Error, Information, Confirmation };

// Buttons in the order they appear in a box.
enum Button : unsigned {
  ButtonNone = 0,
  ButtonYes = 1u << 0,
  ButtonNo = 1u << 1,
  ButtonOK = 1u << 2,
  ButtonCancel = 1u << 3,
  ButtonAbort = 1u << 4,
  ButtonRetry = 1u << 5,
  ButtonIgnore = 1u << 6,
  ButtonAll = 1u << 7,
  ButtonHelp = 1u << 8,
};

struct Message {
  MessageKind Kind = MessageKind::Information;
  std::string Title;  // "Warning", "Error", "Information" or "Confirm"
  std::string Text;   // lines separated by CR LF
  unsigned Buttons = ButtonOK;
  // The button Enter presses; ButtonNone for the usual one (OK if present, else Yes).
  Button Default = ButtonNone;
  // Lines that end Text, one item each (values another program changed, say): a program that
  // prints only a message's first line prints these after it.
  std::vector<std::string> Details;
};

const char* TitleOf(MessageKind kind);
// Caption of one button: "&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All", "&Help".
const char* ButtonCaption(Button button);
// The button a dismissed box answers with: Cancel if present, else No; else the only button.
Button EscapeButton(unsigned buttons);
// The button Enter presses: OK if present, else Yes.
Button DefaultButton(unsigned buttons);
// The button Enter presses in this message's box: its own default when the box offers it, else the
// usual one.
Button DefaultButton(const Message& message);

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows the message and returns the button that answered it.
  virtual Button Show(const Message& message) = 0;
};

// Records every message; answers with a preset button when the box offers it, else with the
// box's escape answer.
class MessageRecorder : public MessageSink {
 public:
  Button Show(const Message& message) override;
  std::vector<Message> Messages;
  Button Answer = ButtonNo;
};

// The texts the core shows. Each builds a complete Message (kind, title, text, buttons).
namespace texts {
Message OpenFailed(const std::string& path);    // Error, "I couldn't open the file " + path, Abort
Message ReadOnlyFile(const std::string& path);  // Warning, "The file " + path + " is read-only.", OK
Message NotASavefile(const std::string& path);  // Error, version message, Cancel
// Warning, OK: a file in the backups folder is not opened for editing.
Message BackupNotOpened(const std::string& path);
// Error, OK: "I couldn't save the file FILE", the reason, and what became of the file; when the
// file was replaced or removed, how to keep the edits.
enum class FileAfterFailure {
  AsBefore,           // the file is as it was before the save
  PutBackAtNextOpen,  // the journal stays: the next open puts it back
  NotPutBack,         // saved without a journal: nothing can put it back
};
Message SaveFailed(const std::string& path, const std::string& reason, FileAfterFailure after);
// Save Copy As: Warning, OK, the name refused (already there, or the open file itself); Error,
// OK, the copy could not be made.
Message CopyNameTaken(const std::string& path);
Message CopyIsTheOpenFile(const std::string& path);
Message CopyFailed(const std::string& path, const std::string& reason);
Message ConfirmSave(const std::string& path);  // Confirmation, "Do you want to save the file " + path, Yes|No
Message PartNotLoaded();                       // Warning, the summary warning, OK
Message SkillsNotFound();                      // Warning, OK
Message WeaponSkillsNotFound();                // Warning, OK
Message SpellsNotFound();                      // Warning, OK
Message EquipmentTooFewTurns();                // Warning, OK
Message EquipmentNotFound();                   // Warning, OK
Message EquipmentTooBig();                     // Warning, OK
// Warning, Yes|No, Enter and Escape both No. `closing`: asked on the way to closing the file,
// where No closes it without saving, and the text says so. `changes` (other_writes.h), when any,
// end the text after an empty line, one a line, and are its details.
Message ChangedByAnotherProgram(const std::string& path, bool closing, const std::vector<std::string>& changes = {});
Message BackupFailed(const std::string& path, const std::string& reason, bool closing);
// Warning, Yes|No, Enter and Escape both No: the save journal could not be written.
Message JournalFailed(const std::string& path, const std::string& reason, bool closing);
// At open: the last save did not finish and was put back (Information), or the last save or
// restore (`restore`) could not be put back because another program wrote the file since
// (Warning), or could not be written back (Warning).
Message SaveRecovered(const std::string& path);
Message RecoveryRefused(const std::string& path, bool restore);
Message RecoveryFailed(const std::string& path, const std::string& reason, bool restore);
// Confirmation, "Confirm", Yes|No, Enter and Escape both No: whether to put the file `name` back
// as the backup of `when` holds it; with unsaved edits the text says they are discarded.
Message ConfirmRestore(const std::string& name, const std::string& when, bool unsavedEdits);
// Error, OK: "I couldn't restore the file FILE", the reason, and what became of the file.
Message RestoreFailed(const std::string& path, const std::string& reason, FileAfterFailure after);
// Information, OK: at open, a restore that did not finish was put back.
Message RestoreRecovered(const std::string& path);
// Warning, OK: what a program that only reads says of a file whose last save did not finish.
Message UnfinishedSaveNotPutBack();

// Reasons and notes.
inline constexpr char kFileReplacedDuringSave[] =
    "The file was replaced or removed by another program while it was being saved.";
inline constexpr char kFileCutShort[] =
    "The file is shorter than when it was loaded: another program has cut it short.";
inline constexpr char kWrittenSinceUnfinishedSave[] =
    "The last save of this file did not finish, and another program has written the file since.";
inline constexpr char kWrittenSinceUnfinishedRestore[] =
    "The last restore of a backup into this file did not finish, and another program has written the file since.";
inline constexpr char kFileReplacedBeforeRestore[] =
    "The file was replaced or removed by another program since it was opened.";
inline constexpr char kFileReplacedDuringRestore[] =
    "The file was replaced or removed by another program while the backup was being restored.";
inline constexpr char kEarlierFileSaveDropped[] = "An unfinished save of an earlier file at this path was dropped.";
inline constexpr char kUnfinishedSaveNotPutBack[] =
    "The last save of this file did not finish; open it in the editor or with tovarin-edit to put it back.";
}  // namespace texts

}  // namespace tovarin
