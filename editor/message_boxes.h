// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The user's messages as modal message boxes.
#pragma once

#include <QString>
#include <string>

#include "savefile/messages.h"

class QMessageBox;
class QWidget;

// Text from the savefile core: UTF-8 (the program's texts, most paths), with every byte that is not
// part of well-formed UTF-8 read as a single-byte character (a character's name, a file name from
// an old disk), so that every byte shows as something.
QString FromCoreText(const std::string& text);

// A message box for `message`, not yet shown: the kind's icon and title, the text with CR LF as
// line breaks, the buttons in their fixed order with their captions, Enter on the default button
// and Escape (or closing the box) on the escape button. Each button carries its tovarin::Button
// in the property "button".
QMessageBox* CreateMessageBox(const tovarin::Message& message, QWidget* parent);
// The button that answered a box made by CreateMessageBox, after it closed.
tovarin::Button AnswerOf(const QMessageBox& box, unsigned buttons);

class MessageBoxes : public tovarin::MessageSink {
 public:
  explicit MessageBoxes(QWidget* parent) : parent_(parent) {}
  tovarin::Button Show(const tovarin::Message& message) override;

 private:
  QWidget* parent_;
};
