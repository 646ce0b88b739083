// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/message_boxes.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <string_view>

#include "dialogs/dialog_frame.h"

namespace {

constexpr std::array<tovarin::Button, 9> kButtonOrder = {
    tovarin::ButtonYes,    tovarin::ButtonNo,    tovarin::ButtonOK,  tovarin::ButtonCancel, tovarin::ButtonAbort,
    tovarin::ButtonRetry,  tovarin::ButtonIgnore, tovarin::ButtonAll, tovarin::ButtonHelp,
};

QMessageBox::Icon IconOf(tovarin::MessageKind kind) {
  switch (kind) {
    case tovarin::MessageKind::Warning: return QMessageBox::Warning;
    case tovarin::MessageKind::Error: return QMessageBox::Critical;
    case tovarin::MessageKind::Information: return QMessageBox::Information;
    case tovarin::MessageKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

constexpr char kButtonProperty[] = "button";

}  // namespace

namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the allowed range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

}  // namespace

QString FromCoreText(const std::string& text) {
  QString shown;
  shown.reserve(static_cast<qsizetype>(text.size()));
  std::string_view rest(text);
  while (!rest.empty()) {
    // The longest run of well-formed UTF-8, then a byte that is not, which stands for itself.
    std::size_t run = 0;
    while (run < rest.size()) {
      const std::size_t length = Utf8SequenceAt(rest.substr(run));
      if (length == 0) break;
      run += length;
    }
    shown += QString::fromUtf8(rest.data(), static_cast<qsizetype>(run));
    if (run < rest.size()) {
      shown += QChar(static_cast<unsigned char>(rest[run]));
      ++run;
    }
    rest.remove_prefix(run);
  }
  return shown;
}

QMessageBox* CreateMessageBox(const tovarin::Message& message, QWidget* parent) {
  auto* box = new QMessageBox(parent);
  box->setObjectName(QStringLiteral("MessageBox"));
  tovarin::dialogs::PlaceWhenShown(box, tovarin::dialogs::Placement::OverMainWindow);
  box->setIcon(IconOf(message.Kind));
  box->setWindowTitle(FromCoreText(message.Title));
  box->setTextFormat(Qt::PlainText);
  QString text = FromCoreText(message.Text);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  box->setText(text);

  unsigned buttons = message.Buttons;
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
  const tovarin::Button escape = tovarin::EscapeButton(buttons);
  for (tovarin::Button b : kButtonOrder) {
    if (!(buttons & b)) continue;
    // One role for all of them keeps the buttons in their fixed order on every platform.
    QPushButton* button = box->addButton(QString::fromLatin1(tovarin::ButtonCaption(b)), QMessageBox::ActionRole);
    button->setObjectName(QStringLiteral("Button") + QString::fromLatin1(tovarin::ButtonCaption(b)).remove(u'&'));
    button->setProperty(kButtonProperty, static_cast<unsigned>(b));
    if (b == enter) box->setDefaultButton(button);
    if (b == escape) box->setEscapeButton(button);
  }
  return box;
}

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
  if (busy) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  box->exec();
  if (busy) QGuiApplication::restoreOverrideCursor();
  if (parent_ && parent_->isVisible()) parent_->activateWindow();
  const tovarin::Button answer = AnswerOf(*box, message.Buttons);
  delete box;
  return answer;
}
