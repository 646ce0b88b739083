// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace tovarin {
namespace {

const std::string kAddress = kContactAddress;

// Each builder is checked for kind, title, full text with its \r\n line breaks, and offered
// buttons. Every check but the text one prints the expected text, so a failing case can be told
// apart.
TEST(Messages, TextsKindsAndButtons) {
  // buttons holds the Button flags ORed together, as the message's Buttons field holds them.
  struct Case {
    Message message;
    MessageKind kind;
    const char* title;
    std::string text;
    unsigned buttons;
  };
  const std::string releases = "Are you sure this is a G13, G14, G15 or G16pr2 savefile?";
  const std::string sendIt = "If so, please compress it with WinZip, PKZip or similar and send it to " + kAddress + "!";
  // The SaveFailed pair differs only in FileAfterFailure, which picks the last paragraph. The
  // boolean in RecoveryRefused words the unfinished operation as a save when false and as a
  // restore of a backup when true. JournalFailed is the one warning here that asks, so it offers
  // Yes and No.
  const Case cases[] = {
      {texts::OpenFailed("C:\\games\\a b.svg"), MessageKind::Error, "Error",
       "I couldn't open the file C:\\games\\a b.svg", ButtonAbort},
      {texts::NotASavefile("x.svg"), MessageKind::Error, "Error", "The file x.svg is not an Ulvane 0.9.9 savefile",
       ButtonCancel},
      {texts::SaveFailed("x.svg", "No space left on device", texts::FileAfterFailure::AsBefore), MessageKind::Error,
       "Error",
       "I couldn't save the file x.svg\r\n\r\nNo space left on device\r\n\r\nThe file is as it was before this save.",
       ButtonOK},
      {texts::SaveFailed("x.svg", "Input/output error", texts::FileAfterFailure::PutBackAtNextOpen), MessageKind::Error,
       "Error",
       "I couldn't save the file x.svg\r\n\r\nInput/output error\r\n\r\nThe file could not be put back; Tovarin-32 "
       "will put it back when it next opens the file.",
       ButtonOK},
      {texts::SaveRecovered("x.svg"), MessageKind::Information, "Information",
       "The last save of x.svg did not finish.\r\n\r\nTovarin-32 has put the file back as it was before that save.",
       ButtonOK},
      {texts::RecoveryRefused("x.svg", false), MessageKind::Warning, "Warning",
       "The last save of x.svg did not finish, and another program has written the file since.\r\n\r\nTovarin-32 "
       "left it as it is.",
       ButtonOK},
      {texts::RecoveryRefused("x.svg", true), MessageKind::Warning, "Warning",
       "The last restore of a backup into x.svg did not finish, and another program has written the file since."
       "\r\n\r\nTovarin-32 left it as it is.",
       ButtonOK},
      {texts::RecoveryFailed("x.svg", "Input/output error", true), MessageKind::Warning, "Warning",
       "The last restore of a backup into x.svg did not finish, and I couldn't put the file back: Input/output error"
       "\r\n\r\nTovarin-32 will try again when it next opens the file.",
       ButtonOK},
      {texts::JournalFailed("x.svg", "No space left on device", false), MessageKind::Warning, "Warning",
       "I couldn't write the journal for x.svg: No space left on device\r\n\r\nSave it without one?",
       ButtonYes | ButtonNo},
      {texts::ConfirmSave("x.svg"), MessageKind::Confirmation, "Confirm", "Do you want to save the file x.svg",
       ButtonYes | ButtonNo},
      {texts::PartNotLoaded(), MessageKind::Warning, "Warning",
       "I could't load part of your character's data!\r\n\r\nIf the error persists, please compress the savefile "
       "with WinZip, PKZip or similar and send it to " +
           kAddress,
       ButtonOK},
      {texts::SkillsNotFound(), MessageKind::Warning, "Warning",
       "I couldn't locate the Skills table\r\n" + releases + "\r\n\r\n" + sendIt, ButtonOK},
      {texts::WeaponSkillsNotFound(), MessageKind::Warning, "Warning",
       "I couldn't locate the Weapon Skills table\r\n" + releases + "\r\n\r\n" + sendIt, ButtonOK},
      {texts::SpellsNotFound(), MessageKind::Warning, "Warning",
       "I couldn't locate the Spells table\r\n" + releases + "\r\n\r\n" + sendIt, ButtonOK},
      {texts::EquipmentTooFewTurns(), MessageKind::Warning, "Warning",
       "I couldn't locate the Equipment table\r\nTo find its offset, your character must have played for at least 3 "
       "turns (--just go to Terinyo!)",
       ButtonOK},
      {texts::EquipmentNotFound(), MessageKind::Warning, "Warning",
       "I couldn't locate the Equipment table\r\n" + releases +
           "\r\nIf so, take off the item(s) you want to edit and then retry\r\n(To verify its offset, I need at least "
           "3 "
           "items)",
       ButtonOK},
      {texts::EquipmentTooBig(), MessageKind::Warning, "Warning",
       "The Equipment table is too big!\r\n(You are carrying more than 430 items)\r\nDrop some and then retry",
       ButtonOK},
  };
  // The text check adds no note because a failing string comparison already prints both texts.
  for (const Case& c : cases) {
    EXPECT_EQ(c.message.Kind, c.kind) << c.text;
    EXPECT_EQ(c.message.Title, c.title) << c.text;
    EXPECT_EQ(c.message.Text, c.text);
    EXPECT_EQ(c.message.Buttons, c.buttons) << c.text;
  }
  EXPECT_STREQ(TitleOf(MessageKind::Information), "Information");
}

// OK and Cancel are the only captions without an ampersand marking an access key. EscapeButton and
// DefaultButton each pick one button out of a set of flags.
TEST(Messages, ButtonsAnswerLikeTheDesktop) {
  const std::pair<Button, const char*> captions[] = {
      {ButtonYes, "&Yes"},       {ButtonNo, "&No"},       {ButtonOK, "OK"},
      {ButtonCancel, "Cancel"},  {ButtonAbort, "&Abort"}, {ButtonRetry, "&Retry"},
      {ButtonIgnore, "&Ignore"}, {ButtonAll, "&All"},     {ButtonHelp, "&Help"}};
  for (const auto& [button, caption] : captions) EXPECT_STREQ(ButtonCaption(button), caption);

  // Escape gives Cancel whenever Cancel is offered. With Yes and No but no Cancel it gives No.
  // With a single button it gives that button, and of Abort, Retry and Ignore it gives Abort.
  EXPECT_EQ(EscapeButton(ButtonOK | ButtonCancel), ButtonCancel);
  EXPECT_EQ(EscapeButton(ButtonYes | ButtonNo | ButtonCancel), ButtonCancel);
  EXPECT_EQ(EscapeButton(ButtonYes | ButtonNo), ButtonNo);
  EXPECT_EQ(EscapeButton(ButtonOK), ButtonOK);
  EXPECT_EQ(EscapeButton(ButtonAbort), ButtonAbort);
  EXPECT_EQ(EscapeButton(ButtonAbort | ButtonRetry | ButtonIgnore), ButtonAbort);
  // Enter prefers Yes to No, but OK to Yes when both are offered.
  EXPECT_EQ(DefaultButton(ButtonYes | ButtonNo), ButtonYes);
  EXPECT_EQ(DefaultButton(ButtonOK | ButtonCancel), ButtonOK);
  EXPECT_EQ(DefaultButton(ButtonYes | ButtonOK), ButtonOK);
  // For a message, its own Default wins only if that button is among the offered ones; ConfirmSave
  // sets none that changes the usual Yes.
  Message careful = texts::ConfirmSave("a");
  EXPECT_EQ(DefaultButton(careful), ButtonYes);
  careful.Default = ButtonNo;
  EXPECT_EQ(DefaultButton(careful), ButtonNo);
  careful.Default = ButtonCancel;  // not offered: the usual one
  EXPECT_EQ(DefaultButton(careful), ButtonYes);
  // Saving without a journal is never the answer Enter gives.
  EXPECT_EQ(DefaultButton(texts::JournalFailed("a", "r", true)), ButtonNo);
  // Escape also lands on No here, so neither key saves without a journal.
  EXPECT_EQ(EscapeButton(texts::JournalFailed("a", "r", true).Buttons), ButtonNo);

  // MessageRecorder answers No until Answer is set and keeps every message it is shown, three by
  // the end.
  MessageRecorder recorder;
  EXPECT_EQ(recorder.Show(texts::ConfirmSave("a")), ButtonNo);
  recorder.Answer = ButtonYes;
  EXPECT_EQ(recorder.Show(texts::ConfirmSave("a")), ButtonYes);
  // A recorded Answer that the message does not offer falls back to the one button PartNotLoaded
  // has, OK.
  EXPECT_EQ(recorder.Show(texts::PartNotLoaded()), ButtonOK);  // Yes is not offered
  EXPECT_EQ(recorder.Messages.size(), 3u);
}

}  // namespace
}  // namespace tovarin
