// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Open dialog of the Open command, and the Save dialog of Save Copy As.
#pragma once

#include <QFileDialog>
#include <QString>

namespace tovarin {
class MessageSink;
}

// Qt's own Save dialog of Save Copy As: titled "Save a copy of the Ulvane savefile", the Open
// dialog's filters, `suggested` (a path) chosen in its folder. It never asks to replace a file: the
// copy refuses every name that is taken, once the dialog has closed.
QFileDialog* CreateSaveCopyDialog(QWidget* parent, const QString& suggested);

class OpenDialog : public QFileDialog {
  Q_OBJECT

 public:
  // Titled "Open Ulvane savefile", savefiles or all files, an existing file only. `messages`
  // shows its refusals; null: message boxes of its own.
  explicit OpenDialog(QWidget* parent, tovarin::MessageSink* messages = nullptr);
  ~OpenDialog() override;

  // Refuses, and stays open, when the chosen file is one this user may not write: the editor
  // writes into the file it opens.
  void accept() override;

 private:
  tovarin::MessageSink* messages_;
};
