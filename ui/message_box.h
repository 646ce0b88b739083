// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The user's messages as modal message boxes: every message box of the program is made here.
#pragma once

#include "savefile/messages.h"

class QMessageBox;
class QWidget;

namespace tovarin::ui {

// A message box for `message`, not yet shown: the kind's icon and title, the text with CR LF as
// line breaks, the buttons in their fixed order with their captions, Enter on the default button
// and Escape (or closing the box) on the escape button, centred over the main window when shown.
// Each button carries its tovarin::Button in the property "button".
QMessageBox* CreateMessageBox(const tovarin::Message& message, QWidget* parent);
// The button that answered a box made by CreateMessageBox, after it closed.
tovarin::Button AnswerOf(const QMessageBox& box, unsigned buttons);

// Shows each message in a box made by CreateMessageBox and waits for the answer.
class MessageBoxes : public tovarin::MessageSink {
 public:
  explicit MessageBoxes(QWidget* parent) : parent_(parent) {}
  tovarin::Button Show(const tovarin::Message& message) override;

 private:
  QWidget* parent_;
};

}  // namespace tovarin::ui
