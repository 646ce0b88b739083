// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "ui/message_box.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "ui/captions.h"
#include "ui/core_text.h"
#include "ui/palette.h"
#include "ui/placement.h"

namespace tovarin::ui {

namespace {

// The fixed order in which buttons are added to a box. When neither DefaultButton nor the message
// picks one, Enter goes to the first button in this order that the box has.
constexpr std::array<tovarin::Button, 9> kButtonOrder = {
    tovarin::ButtonYes,   tovarin::ButtonNo,     tovarin::ButtonOK,  tovarin::ButtonCancel, tovarin::ButtonAbort,
    tovarin::ButtonRetry, tovarin::ButtonIgnore, tovarin::ButtonAll, tovarin::ButtonHelp,
};

// A kind outside the four cases, such as an integer cast to MessageKind, falls through to a box
// without an icon.
QMessageBox::Icon IconOf(tovarin::MessageKind kind) {
  switch (kind) {
    case tovarin::MessageKind::Warning: return QMessageBox::Warning;
    case tovarin::MessageKind::Error: return QMessageBox::Critical;
    case tovarin::MessageKind::Information: return QMessageBox::Information;
    case tovarin::MessageKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// The name of the Qt property on each button that holds its tovarin::Button value.
// CreateMessageBox sets it and AnswerOf reads it back, so the two must use the same name.
constexpr char kButtonProperty[] = "button";

}  // namespace

QMessageBox* CreateMessageBox(const tovarin::Message& message, QWidget* parent) {
  auto* box = new QMessageBox(parent);
  box->setObjectName(QStringLiteral("MessageBox"));
  PlaceWhenShown(box, Placement::OverMainWindow);
  UseProgramPalette(box);
  box->setIcon(IconOf(message.Kind));
  box->setWindowTitle(FromCoreText(message.Title));
  // With plain text, any markup characters in the message show as they are.
  box->setTextFormat(Qt::PlainText);
  QString text = FromCoreText(message.Text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  box->setText(text);

  unsigned buttons = message.Buttons;
  // With none of the low nine bits set, the box gets OK alone. `shown` carries that corrected set,
  // so DefaultButton judges the same buttons that are added below.
  if ((buttons & 0x1ffu) == 0) buttons = tovarin::ButtonOK;  // a box always has a way out
  tovarin::Message shown = message;
  shown.Buttons = buttons;
  tovarin::Button enter = tovarin::DefaultButton(shown);
  if (enter == tovarin::ButtonNone) {
    // Without OK or Yes, Enter presses the button that has the focus: the first one.
    for (tovarin::Button b : kButtonOrder) {
      if (buttons & b) {
        enter = b;
        break;
      }
    }
  }
  // The escape button is taken from the corrected set, so a message with no buttons escapes on the
  // OK button it was given.
  const tovarin::Button escape = tovarin::EscapeButton(buttons);
  for (tovarin::Button b : kButtonOrder) {
    if (!(buttons & b)) continue;
    // One role for all of them keeps the buttons in their fixed order on every platform.
    const QString caption = QString::fromLatin1(tovarin::ButtonCaption(b));
    QPushButton* button = box->addButton(caption, QMessageBox::ActionRole);
    button->setObjectName(QStringLiteral("Button") + WithoutAccelerators(caption));
    button->setProperty(kButtonProperty, static_cast<unsigned>(b));
    if (b == enter) box->setDefaultButton(button);
    if (b == escape) box->setEscapeButton(button);
  }
  return box;
}

// Closing the box without a click leaves clickedButton null. A missing or zero property is also
// possible. In both cases the answer falls back to the escape button, with the same rule that an
// empty set becomes OK, so it matches the escape button CreateMessageBox set.
tovarin::Button AnswerOf(const QMessageBox& box, unsigned buttons) {
  if (const QAbstractButton* clicked = box.clickedButton()) {
    bool ok = false;
    const unsigned b = clicked->property(kButtonProperty).toUInt(&ok);
    if (ok && b != 0) return static_cast<tovarin::Button>(b);
  }
  if ((buttons & 0x1ffu) == 0) buttons = tovarin::ButtonOK;
  return tovarin::EscapeButton(buttons);
}

tovarin::Button MessageBoxes::Show(const tovarin::Message& message) {
  QMessageBox* box = CreateMessageBox(message, parent_);
  // The busy cursor of a load must not hang over the box the user has to answer.
  const bool busy = QGuiApplication::overrideCursor() != nullptr;
  // The arrow is pushed on top of the busy cursor and popped after the box, which leaves the
  // load's own override in place.
  if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  box->exec();
  if (busy) QGuiApplication::restoreOverrideCursor();
  if (parent_ && parent_->isVisible()) parent_->activateWindow();
  // AnswerOf reads the clicked button from the box, so it must run before the delete below.
  const tovarin::Button answer = AnswerOf(*box, message.Buttons);
  delete box;
  return answer;
}

}  // namespace tovarin::ui
