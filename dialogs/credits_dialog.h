// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Credits dialog: one read-only text of thanks.
#pragma once

#include <QDialog>
#include <QString>

class TFormCredits : public QDialog {
  Q_OBJECT

 public:
  // The text of thanks, lines separated by "\n".
  static QString CreditsText();

  explicit TFormCredits(QWidget* parent = nullptr);
};
