// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Changes dialog: every value a save now would write differently from the file, with what
// the file holds and what the save writes; a value a save changes by itself is marked so.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "savefile/pending_changes.h"

class QTreeWidget;

class TFormChanges : public QDialog {
  Q_OBJECT

 public:
  TFormChanges(QWidget* parent, std::vector<tovarin::PendingChange> changes);

  // The value of the row the player chose (Enter or a double click on it), once the dialog closed.
  std::optional<tovarin::ValueRef> Chosen() const { return chosen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Choose(int row);

  std::vector<tovarin::PendingChange> changes_;
  QTreeWidget* list_ = nullptr;
  std::optional<tovarin::ValueRef> chosen_;
};
