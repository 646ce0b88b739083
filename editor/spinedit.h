// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The numeric field of every page: an integer text box with up and down arrows. Unlike
// QSpinBox it lets the user type a value beyond its range; the value is brought into range when
// the field is left (the owner calls normalize()).
#pragma once

#include <QWidget>
#include <cstdint>

class QLineEdit;
class QToolButton;

class SpinEdit : public QWidget {
  Q_OBJECT

 public:
  explicit SpinEdit(QWidget* parent = nullptr);

  // Bounds; minimum == maximum means no bound at all (any int32).
  void setRange(std::int32_t minimum, std::int32_t maximum);
  void setMinimum(std::int32_t minimum);
  std::int32_t minimum() const;
  std::int32_t maximum() const;
  bool hasBounds() const;

  // Shows v clamped into the range (unchanged when there is no bound) as decimal text.
  void setValue(std::int32_t v);
  // Parses the text as a signed decimal int32; anything else (empty, a lone sign, a separator,
  // letters, beyond the int32 limits) gives the minimum. Never clamps.
  std::int32_t value() const;
  // setValue(value()): drops leading zeros, clamps, replaces non-numbers by the minimum.
  void normalize();
  // The value a save stores: normalize(), then value(). Collect steps read fields through it, so
  // that no text outside the range (pasted, or typed while the field was never left) reaches
  // the savefile.
  std::int32_t committedValue();

  QString text() const;
  void setText(const QString& text);
  QLineEdit* lineEdit() const;

  // Number of keys refused with a beep since creation (for the tests).
  int refusedKeys() const;

  // Gives the keyboard focus back to the field after a command took it away (Save, Reload, Undo),
  // with its whole text selected. That does not enter the field: it is entered once the player
  // types into it, steps it or clicks into it, and leaving it before then runs no exit handling.
  // A stay in progress ends without its exit: the command has taken care of it.
  void giveFocusBack();
  // The field has the focus given back and was not entered since.
  bool hasFocusGivenBack() const;

 signals:
  // Every change of the text: each keystroke, each step, setValue and normalize when they change it.
  void changed();
  // The field got the keyboard focus.
  void entered();
  // The field lost the keyboard focus (also when the page it is on is hidden while it has it).
  void exited();
  // The focus given back arrived, and later went without the field being entered.
  void focusReturned();
  void focusReturnEnded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void stepBy(int delta);
  // Ends the current stay in the field: emits exited once per entered; or ends a focus given back.
  void leave();
  // The player acts on a field whose focus was given back: it is entered now.
  void enterIfGivenBack();
  QLineEdit* edit_;
  QToolButton* up_;
  QToolButton* down_;
  std::int32_t minimum_ = 0;
  std::int32_t maximum_ = 0;
  int refused_ = 0;
  bool inside_ = false;       // between entered and exited
  bool givenBack_ = false;    // the focus was given back and the field is not entered
  bool settingText_ = false;  // the text is set from code, not typed
};
