// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Backups dialog: every backup of the open savefile, newest first, with its time, its size and
// how many values differ from the file as it is now; the differences of the backup chosen; and
// Restore, which asks the window to put that backup back.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "savefile/backup_review.h"

class QPushButton;
class QTreeWidget;

class TFormBackups : public QDialog {
  Q_OBJECT

 public:
  // What the dialog asks of the window: the differences of one backup against the file now, and
  // the restore of one (true when it was restored: the dialog then closes).
  struct Services {
    std::function<tovarin::BackupComparison(const tovarin::BackupEntry&)> Compare;
    std::function<bool(const tovarin::BackupEntry&)> Restore;
  };

  TFormBackups(QWidget* parent, const QString& fileName, std::vector<tovarin::BackupReview> backups, Services services);

 private:
  void ShowChanges();
  void RestoreChosen();
  int ChosenRow() const;

  std::vector<tovarin::BackupReview> backups_;
  Services services_;
  QTreeWidget* list_ = nullptr;
  QTreeWidget* changes_ = nullptr;
  QPushButton* restore_ = nullptr;
};
