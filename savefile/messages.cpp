// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Titles, button captions and the texts of every message the savefile core shows.
#include "savefile/messages.h"

#include <initializer_list>

namespace tovarin {
namespace {

// Every multi-line text uses CR LF as its line separator, as Message::Text requires; SaveFailed
// and CarefulQuestion also append it directly when they add a paragraph.
constexpr char kCrLf[] = "\r\n";

// The separator goes only between lines, never after the last. An empty string in the list makes a
// blank line, so {"a", "", "b"} gives "a\r\n\r\nb"; an empty list gives an empty string.
std::string JoinLines(std::initializer_list<std::string> lines) {
  std::string text;
  bool first = true;
  for (const std::string& line : lines) {
    if (!first) text += kCrLf;
    text += line;
    first = false;
  }
  return text;
}

// The title always comes from the kind through TitleOf, so the two cannot disagree. Default stays
// ButtonNone unless a caller sets it afterwards, as CarefulQuestion and ConfirmRestore do.
Message Make(MessageKind kind, std::string text, unsigned buttons) {
  Message m;
  m.Kind = kind;
  m.Title = TitleOf(kind);
  m.Text = std::move(text);
  m.Buttons = buttons;
  return m;
}

// The first words of a message about a save or a restore into `path` that did not finish.
std::string LastUnfinished(const std::string& path, bool restore) {
  // Both openings stop just before " did not finish", which each caller appends along with its own
  // ending.
  return restore ? "The last restore of a backup into " + path : "The last save of " + path;
}

// TableNotFound and EquipmentNotFound share this line, so both ask the same question about the
// game release.
const std::string kGameReleases = "Are you sure this is a G13, G14, G15 or G16pr2 savefile?";

// The Skills, Weapon Skills and Spells messages all come from this builder; only the table name in
// the first line differs.
Message TableNotFound(const std::string& table) {
  return Make(MessageKind::Warning,
              JoinLines({"I couldn't locate the " + table + " table", kGameReleases, "",
                         std::string("If so, please compress it with WinZip, PKZip or similar and send it to ") +
                             kContactAddress + "!"}),
              ButtonOK);
}

}  // namespace

// The switch names every MessageKind, so the empty string is returned only for a value outside the
// enum.
const char* TitleOf(MessageKind kind) {
  switch (kind) {
    case MessageKind::Warning: return "Warning";
    case MessageKind::Error: return "Error";
    case MessageKind::Information: return "Information";
    case MessageKind::Confirmation: return "Confirm";
  }
  return "";
}

// Only single buttons match a case. ButtonNone, or a value with several bits set, falls through to
// the empty string.
const char* ButtonCaption(Button button) {
  switch (button) {
    case ButtonYes: return "&Yes";
    case ButtonNo: return "&No";
    case ButtonOK: return "OK";
    case ButtonCancel: return "Cancel";
    case ButtonAbort: return "&Abort";
    case ButtonRetry: return "&Retry";
    case ButtonIgnore: return "&Ignore";
    case ButtonAll: return "&All";
    case ButtonHelp: return "&Help";
    case ButtonNone: break;
  }
  return "";
}

// Cancel wins over No, so a Yes|No|Cancel box escapes with Cancel. Otherwise the loop checks the
// bits from Yes up to Help in box order; for Yes|OK it returns Yes. A zero mask returns
// ButtonNone.
Button EscapeButton(unsigned buttons) {
  if (buttons & ButtonCancel) return ButtonCancel;
  if (buttons & ButtonNo) return ButtonNo;
  // The only button, or the first in box order when there are several.
  for (unsigned bit = 1; bit <= ButtonHelp; bit <<= 1) {
    if (buttons & bit) return static_cast<Button>(bit);
  }
  return ButtonNone;
}

// Only OK or Yes can be the usual default. A box with, say, only Abort has no Enter button and
// gets ButtonNone.
Button DefaultButton(unsigned buttons) {
  if (buttons & ButtonOK) return ButtonOK;
  if (buttons & ButtonYes) return ButtonYes;
  return ButtonNone;
}

// A Default that the box does not offer is ignored. Default No on an OK-only box therefore still
// gives OK.
Button DefaultButton(const Message& message) {
  if (message.Default != ButtonNone && (message.Buttons & message.Default)) return message.Default;
  return DefaultButton(message.Buttons);
}

// Every message is recorded before it is answered. With Answer set to Yes, a Yes|No question
// returns Yes, while an OK box, which lacks Yes, returns its escape answer, OK.
Button MessageRecorder::Show(const Message& message) {
  Messages.push_back(message);
  if (Answer != ButtonNone && (message.Buttons & Answer)) return Answer;
  return EscapeButton(message.Buttons);
}

namespace texts {

Message OpenFailed(const std::string& path) {
  // Abort is the box's only button, so dismissing the box answers Abort as well.
  return Make(MessageKind::Error, "I couldn't open the file " + path, ButtonAbort);
}

Message ReadOnlyFile(const std::string& path) {
  return Make(MessageKind::Warning, "The file " + path + " is read-only.", ButtonOK);
}

Message NotASavefile(const std::string& path) {
  return Make(MessageKind::Error, "The file " + path + " is not an Ulvane 0.9.9 savefile", ButtonCancel);
}

Message BackupNotOpened(const std::string& path) {
  return Make(MessageKind::Warning,
              JoinLines({path + " is one of Tovarin-32's backups.", "",
                         "Open the savefile and use File \u25b8 Backups... to restore it."}),
              ButtonOK);
}

namespace {

// What became of the file after a failed save or restore: as it was `before` ("before this
// save"), or what is left to put it back.
std::string StateAfterFailure(FileAfterFailure after, const char* before) {
  // Only AsBefore uses `before`. The other two cases replace the whole sentence, because then the
  // file is not as it was.
  switch (after) {
    case FileAfterFailure::PutBackAtNextOpen:
      return "The file could not be put back; Tovarin-32 will put it back when it next opens the file.";
    case FileAfterFailure::NotPutBack: return "The file could not be put back.";
    case FileAfterFailure::AsBefore: break;
  }
  return std::string("The file is as it was ") + before + ".";
}

}  // namespace

Message SaveFailed(const std::string& path, const std::string& reason, FileAfterFailure after) {
  std::string text =
      JoinLines({"I couldn't save the file " + path, "", reason, "", StateAfterFailure(after, "before this save")});
  // The reason is compared by its text with the constant. Only a caller that passes exactly that
  // reason gets the Save Copy As hint.
  if (reason == kFileReplacedDuringSave) {
    text += std::string(kCrLf) + kCrLf + "Use File \u25b8 Save Copy As... to keep your changes.";
  }
  return Make(MessageKind::Error, std::move(text), ButtonOK);
}

Message CopyNameTaken(const std::string& path) {
  return Make(MessageKind::Warning, path + " already exists. Choose a new name.", ButtonOK);
}

Message CopyIsTheOpenFile(const std::string& path) {
  return Make(MessageKind::Warning, path + " is the savefile you are editing. Choose a new name.", ButtonOK);
}

Message CopyFailed(const std::string& path, const std::string& reason) {
  return Make(MessageKind::Error, JoinLines({"I couldn't save the copy " + path, "", reason}), ButtonOK);
}

Message ConfirmSave(const std::string& path) {
  return Make(MessageKind::Confirmation, "Do you want to save the file " + path, ButtonYes | ButtonNo);
}

Message PartNotLoaded() {
  return Make(MessageKind::Warning,
              std::string("I could't load part of your character's data!") + kCrLf + kCrLf +
                  "If the error persists, please compress the savefile with WinZip, PKZip or similar and send it to " +
                  kContactAddress,
              ButtonOK);
}

Message SkillsNotFound() { return TableNotFound("Skills"); }
Message WeaponSkillsNotFound() { return TableNotFound("Weapon Skills"); }
Message SpellsNotFound() { return TableNotFound("Spells"); }

Message EquipmentTooFewTurns() {
  return Make(
      MessageKind::Warning,
      JoinLines({"I couldn't locate the Equipment table",
                 "To find its offset, your character must have played for at least 3 turns (--just go to Terinyo!)"}),
      ButtonOK);
}

Message EquipmentNotFound() {
  return Make(MessageKind::Warning,
              JoinLines({"I couldn't locate the Equipment table", kGameReleases,
                         "If so, take off the item(s) you want to edit and then retry",
                         "(To verify its offset, I need at least 3 items)"}),
              ButtonOK);
}

Message EquipmentTooBig() {
  return Make(MessageKind::Warning,
              JoinLines({"The Equipment table is too big!",
                         "(You are carrying more than " + std::to_string(430) + " items)", "Drop some and then retry"}),
              ButtonOK);
}

namespace {

// A question before a save that could lose what is on disk: No is the safe answer, so Enter and
// Escape both give it.
Message CarefulQuestion(std::string text, bool closing) {
  // The closing note is appended before Make. It ends the question, and ChangedByAnotherProgram
  // adds its change lines after it.
  if (closing) text += std::string(kCrLf) + kCrLf + "If you answer No, the file is closed without saving your changes.";
  Message m = Make(MessageKind::Warning, std::move(text), ButtonYes | ButtonNo);
  // Enter gives No because of this Default, and EscapeButton also returns No for Yes|No, so either
  // way of leaving the box declines.
  m.Default = ButtonNo;
  return m;
}

}  // namespace

Message ChangedByAnotherProgram(const std::string& path, bool closing, const std::vector<std::string>& changes) {
  Message m = CarefulQuestion("The file " + path +
                                  " was changed by another program since it was loaded. Is the game still running?" +
                                  kCrLf + kCrLf + "Overwrite it with your changes?",
                              closing);
  // The changes are placed twice: as the last lines of Text, for viewers that show the whole text,
  // and in Details, for programs that print only the first line.
  if (!changes.empty()) {
    m.Text += std::string(kCrLf) + kCrLf;
    // The first change follows the blank line directly; each later change starts on a new line.
    for (std::size_t k = 0; k < changes.size(); ++k) m.Text += (k == 0 ? "" : kCrLf) + changes[k];
    m.Details = changes;
  }
  return m;
}

Message BackupFailed(const std::string& path, const std::string& reason, bool closing) {
  return CarefulQuestion(
      "I couldn't make a backup copy of the file " + path + ": " + reason + kCrLf + kCrLf + "Save it without a backup?",
      closing);
}

Message JournalFailed(const std::string& path, const std::string& reason, bool closing) {
  return CarefulQuestion(
      "I couldn't write the journal for " + path + ": " + reason + kCrLf + kCrLf + "Save it without one?", closing);
}

Message ConfirmRestore(const std::string& name, const std::string& when, bool unsavedEdits) {
  std::string text =
      "Put " + name + " back as it was on " + when + "?" + kCrLf + kCrLf + "The file as it is now is backed up first.";
  // The discard warning is added only when there are unsaved edits. Like the careful questions,
  // this box defaults to No, so Enter and Escape both refuse the restore.
  if (unsavedEdits) text += std::string(kCrLf) + kCrLf + "Your unsaved changes are discarded.";
  Message m = Make(MessageKind::Confirmation, std::move(text), ButtonYes | ButtonNo);
  m.Default = ButtonNo;
  return m;
}

// Unlike SaveFailed, this message never adds the Save Copy As hint. Only the "before the restore"
// wording of StateAfterFailure differs from the save's.
Message RestoreFailed(const std::string& path, const std::string& reason, FileAfterFailure after) {
  return Make(MessageKind::Error,
              JoinLines({"I couldn't restore the file " + path, "", reason, "",
                         StateAfterFailure(after, "before the restore")}),
              ButtonOK);
}

Message RestoreRecovered(const std::string& path) {
  return Make(MessageKind::Information,
              JoinLines({LastUnfinished(path, true) + " did not finish.", "",
                         "Tovarin-32 has put the file back as it was before that restore."}),
              ButtonOK);
}

Message SaveRecovered(const std::string& path) {
  return Make(MessageKind::Information,
              JoinLines({LastUnfinished(path, false) + " did not finish.", "",
                         "Tovarin-32 has put the file back as it was before that save."}),
              ButtonOK);
}

// `restore` only switches the opening words. Both kinds of unfinished operation then say the file
// was left as another program wrote it.
Message RecoveryRefused(const std::string& path, bool restore) {
  return Make(
      MessageKind::Warning,
      JoinLines({LastUnfinished(path, restore) + " did not finish, and another program has written the file since.", "",
                 "Tovarin-32 left it as it is."}),
      ButtonOK);
}

Message RecoveryFailed(const std::string& path, const std::string& reason, bool restore) {
  return Make(MessageKind::Warning,
              JoinLines({LastUnfinished(path, restore) + " did not finish, and I couldn't put the file back: " + reason,
                         "", "Tovarin-32 will try again when it next opens the file."}),
              ButtonOK);
}

// The text is the shared constant, so this box and any caller that prints
// kUnfinishedSaveNotPutBack as plain text say exactly the same words.
Message UnfinishedSaveNotPutBack() { return Make(MessageKind::Warning, kUnfinishedSaveNotPutBack, ButtonOK); }

}  // namespace texts
}  // namespace tovarin
