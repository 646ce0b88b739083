// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The drop-down list of every page: pick-only, its value is the row index. What it adds to
// QComboBox:
// - the mouse wheel picks only once the user has gone into the list; turned over a list on the
//   way elsewhere it changes nothing;
// - it drops down under the field as a list of maxVisibleItems() rows, not as a menu over the
//   whole screen, and opens quickly however long it is (every row has the height of the first);
// - typing the first letters of a name picks it, and a space typed in the middle of a name goes on
//   with the search, so names of several words can be reached by typing; the same letter typed
//   again goes on to the next name starting with it, round to the top. The dropped-down list
//   searches the same way.
// Only a pick by the user raises activated() (also a pick by typing); a selection from code never
// does. A list may have the button-face background, in its field and in its drop-down part.
#pragma once

#include <QComboBox>
#include <QElapsedTimer>

class PickList : public QComboBox {
  Q_OBJECT

 public:
  explicit PickList(QWidget* parent = nullptr);

  void setButtonFace(bool buttonFace);
  bool buttonFace() const;

  void showPopup() override;

 protected:
  void changeEvent(QEvent* event) override;
  void initStyleOption(QStyleOptionComboBox* option) const override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static constexpr int kNotSearching = -2;
  // The row that the typed character `key` finds, going on from the row `current`: -1 when none
  // does, kNotSearching for a space that continues no search.
  int TypeAhead(const QKeyEvent* key, int current);

  QString typed_;             // the characters of the search under way
  QElapsedTimer lastLetter_;  // when the last letter of a search was typed
  bool buttonFace_ = false;
  bool styling_ = false;  // the constructor is giving the list its style
};
