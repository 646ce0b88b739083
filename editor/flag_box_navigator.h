// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A group of check boxes that is one stop of the Tab key: Tab reaches its first box only, and the
// arrow keys move between the boxes. Up and Down follow the group's sequence; Left and Right jump
// to the nearest box of the neighbouring column (in a single column they act as Up and Down).
#pragma once

#include <QObject>
#include <vector>

class QCheckBox;

class FlagBoxNavigator : public QObject {
 public:
  // What the arrow keys do at either end of the sequence.
  enum class Ends {
    Stop,  // the key is used up, as on a group of options (the flag pages)
    Wrap,  // the key goes round to the other end (the Equipment page's item flags)
  };
  // Makes the first box a tab stop and the others boxes the focus reaches by click or arrow key.
  FlagBoxNavigator(QObject* parent, std::vector<QCheckBox*> sequence, Ends ends = Ends::Stop);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int IndexOf(const QCheckBox* box) const;
  QCheckBox* Step(int at, int delta) const;
  bool HasOtherColumn(const QCheckBox* box) const;
  // The box of the nearest column on that side, on the row nearest to the box's own.
  QCheckBox* Sideways(const QCheckBox* box, bool right) const;

  std::vector<QCheckBox*> sequence_;
  Ends ends_;
};
