// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/backups_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "editor/accessibility.h"
#include "ui/core_text.h"
#include "ui/font.h"
#include "ui/palette.h"
#include "ui/placement.h"

namespace {

// A flat, read-only list with one row chosen at a time; rootIsDecorated(false) drops the tree
// indent, and the focus frame spans the whole row.
QTreeWidget* MakeList(QWidget* parent, const char* objectName, const QStringList& headers) {
  auto* list = new QTreeWidget(parent);
  list->setObjectName(QString::fromLatin1(objectName));
  list->setHeaderLabels(headers);
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setAllColumnsShowFocus(true);
  return list;
}

// A screen reader reads the whole row when the player comes to it.
void DescribeRow(QTreeWidgetItem* row, const QStringList& parts) {
  // The text is set on column 0 only, joined with ", ", e.g. "date, size, count".
  row->setData(0, Qt::AccessibleTextRole, parts.join(QStringLiteral(", ")));
}

}  // namespace

// The list is not sorted here, so top-level row i shows backups_[i]; ShowChanges and RestoreChosen
// index backups_ by the row on that rule.
TFormBackups::TFormBackups(QWidget* parent, const QString& fileName, std::vector<tovarin::BackupReview> backups,
                           Services services)
    : QDialog(parent), backups_(std::move(backups)), services_(std::move(services)) {
  setObjectName(QStringLiteral("FormBackups"));
  setWindowTitle(QStringLiteral("Backups of ") + fileName);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(tovarin::ui::ProgramFont());
  tovarin::ui::UseProgramPalette(this);
  tovarin::ui::PlaceWhenShown(this, tovarin::ui::Placement::OverMainWindow);

  auto* layout = new QVBoxLayout(this);
  list_ =
      MakeList(this, "ListBackups", {QStringLiteral("Made"), QStringLiteral("Size"), QStringLiteral("Against now")});
  for (const tovarin::BackupReview& backup : backups_) {
    auto* row = new QTreeWidgetItem(list_);
    row->setText(0, tovarin::ui::FromCoreText(tovarin::BackupLocalTime(backup.Entry.Time)));
    row->setText(1, tovarin::ui::FromCoreText(tovarin::SizeText(backup.Entry.Size)));
    row->setText(2, tovarin::ui::FromCoreText(tovarin::DifferingText(backup)));
    row->setToolTip(0, tovarin::ui::FromCoreText(backup.Entry.Path));
    DescribeRow(row, {row->text(0), row->text(1), row->text(2)});
  }
  // Columns are sized after every row is in, so each fits its widest text.
  for (int column = 0; column < 3; ++column) list_->resizeColumnToContents(column);
  list_->setMinimumSize(480, 160);
  layout->addWidget(list_);

  changes_ = MakeList(this, "ListBackupChanges",
                      {QStringLiteral("Value"), QStringLiteral("In the backup"), QStringLiteral("Now")});
  changes_->setMinimumSize(480, 200);
  layout->addWidget(changes_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  restore_ = new QPushButton(QStringLiteral("&Restore"), this);
  restore_->setObjectName(QStringLiteral("ButtonRestore"));
  // Neither button is an auto default, so Enter in a list presses neither Restore nor Close.
  restore_->setAutoDefault(false);
  // Disabled until ShowChanges sees a chosen row.
  restore_->setEnabled(false);
  connect(restore_, &QPushButton::clicked, this, &TFormBackups::RestoreChosen);
  buttons->addWidget(restore_);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("ButtonClose"));
  close->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  // No row is chosen until the player picks one: Restore waits for it.
  list_->setCurrentItem(nullptr);
  // Connected after the selection is cleared, so that clearing does not run ShowChanges.
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &TFormBackups::ShowChanges);
  NameControl(list_, QStringLiteral("Backups"));
  NameControl(changes_, QStringLiteral("Differences from now"));
  // Runs after the lists are named, so it skips them; the buttons have captions of their own and
  // are skipped too.
  NameUncaptionedControls(this);  // the buttons say their own captions
  list_->setFocus();
}

int TFormBackups::ChosenRow() const {
  const QList<QTreeWidgetItem*> chosen = list_->selectedItems();
  // -1 when nothing is chosen; otherwise the row's index, which is also its index in backups_.
  return chosen.isEmpty() ? -1 : list_->indexOfTopLevelItem(chosen.first());
}

void TFormBackups::ShowChanges() {
  changes_->clear();
  const int row = ChosenRow();
  // Restore follows the choice even when no Compare service is given; the changes list then stays
  // empty.
  restore_->setEnabled(row >= 0);
  if (row < 0 || !services_.Compare) return;
  // A reference, so the count stored here is what later redraws of the row show.
  tovarin::BackupReview& backup = backups_[static_cast<std::size_t>(row)];
  const tovarin::BackupComparison comparison = services_.Compare(backup.Entry);
  // A savefile too large to count every backup has the chosen one counted now.
  backup.Counted = true;
  // Cleared first and set only when the comparison succeeded, so a failed one leaves no earlier
  // count behind; three differing rows give 3.
  backup.Differing.reset();
  if (comparison.Compared) backup.Differing = static_cast<int>(comparison.Rows.size());
  QTreeWidgetItem* item = list_->topLevelItem(row);
  item->setText(2, tovarin::ui::FromCoreText(tovarin::DifferingText(backup)));
  // Column 2 has changed, so the row's spoken text is rebuilt from the new cells.
  DescribeRow(item, {item->text(0), item->text(1), item->text(2)});
  for (const tovarin::DifferenceRow& difference : comparison.Rows) {
    auto* change = new QTreeWidgetItem(changes_);
    change->setText(0, tovarin::ui::FromCoreText(difference.Name));
    change->setText(1, tovarin::ui::FromCoreText(difference.A));
    change->setText(2, tovarin::ui::FromCoreText(difference.B));
    // The values are read with their side named, e.g. "Level, in the backup 3, now 5".
    DescribeRow(change, {change->text(0), QStringLiteral("in the backup ") + change->text(1),
                         QStringLiteral("now ") + change->text(2)});
  }
  for (int column = 0; column < 3; ++column) changes_->resizeColumnToContents(column);
}

void TFormBackups::RestoreChosen() {
  const int row = ChosenRow();
  // Without a chosen row or a Restore service, nothing happens.
  if (row < 0 || !services_.Restore) return;
  // The dialog closes as accepted only when Restore reports success; on failure it stays open.
  if (services_.Restore(backups_[static_cast<std::size_t>(row)].Entry)) accept();
}
