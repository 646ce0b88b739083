// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/changes_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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

// Builds the "After saving" column: the text a save writes, then a space and the reason text when
// ReasonText gives a non-empty one. An empty reason leaves the value text on its own, with no
// trailing space.
QString AfterSaving(const tovarin::PendingChange& change) {
  QString text = tovarin::ui::FromCoreText(change.AfterSavingText);
  const QString reason = QString::fromLatin1(tovarin::ReasonText(change.Reason));
  if (!reason.isEmpty()) text += u' ' + reason;
  return text;
}

}  // namespace

// The rows are made in the order of changes_, so a row's top-level index is the index into
// changes_ that Choose reads.
TFormChanges::TFormChanges(QWidget* parent, std::vector<tovarin::PendingChange> changes)
    : QDialog(parent), changes_(std::move(changes)) {
  setObjectName(QStringLiteral("FormChanges"));
  setWindowTitle(QStringLiteral("Changes"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(tovarin::ui::ProgramFont());
  tovarin::ui::UseProgramPalette(this);
  tovarin::ui::PlaceWhenShown(this, tovarin::ui::Placement::OverMainWindow);

  auto* layout = new QVBoxLayout(this);
  // With no changes a label stands in for the list, and list_ stays null; the later checks of
  // list_ (naming, focus, the comparison in eventFilter) rely on that.
  if (changes_.empty()) {
    auto* none = new QLabel(QStringLiteral("No changes."), this);
    none->setObjectName(QStringLiteral("LabelNoChanges"));
    none->setTextFormat(Qt::PlainText);
    layout->addWidget(none);
  } else {
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListChanges"));
    list_->setHeaderLabels({QStringLiteral("Value"), QStringLiteral("In the file"), QStringLiteral("After saving")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAllColumnsShowFocus(true);
    for (const tovarin::PendingChange& change : changes_) {
      auto* row = new QTreeWidgetItem(list_);
      row->setText(0, tovarin::ui::FromCoreText(change.Name));
      row->setText(1, tovarin::ui::FromCoreText(change.InFileText));
      row->setText(2, AfterSaving(change));
      // A screen reader reads the whole row when the player comes to it.
      row->setData(0, Qt::AccessibleTextRole,
                   row->text(0) + QStringLiteral(", in the file ") + row->text(1) + QStringLiteral(", after saving ") +
                       row->text(2));
    }
    // Columns are sized only after every row is in, so each fits its widest text.
    for (int column = 0; column < 3; ++column) list_->resizeColumnToContents(column);
    list_->setMinimumSize(560, 240);
    // No row is chosen until the player moves to one: Enter then closes, as Escape does.
    list_->setCurrentItem(nullptr);
    // The filter lets eventFilter see Enter in the list before the tree and the default Close
    // button do.
    list_->installEventFilter(this);
    // A double click chooses that row: Choose keeps its place and accepts.
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { Choose(list_->indexOfTopLevelItem(row)); });
    layout->addWidget(list_);
  }

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("ButtonClose"));
  // Close is the default button, but Enter pressed in the list is taken by eventFilter first.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  if (list_) NameControl(list_, QStringLiteral("Changes"));  // as the title says
  NameUncaptionedControls(this);                             // the button says its own caption
  if (list_) {
    list_->setFocus();
  } else {
    close->setFocus();
  }
}

// Enter in the list chooses the current row only while it is also selected; with no current row,
// or one not selected, the dialog is rejected as Escape would. Returning true uses up the key, so
// the default button does not also fire. Every other event goes on to QDialog.
bool TFormChanges::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      QTreeWidgetItem* row = list_->currentItem();
      if (row && row->isSelected()) {
        Choose(list_->indexOfTopLevelItem(row));
      } else {
        reject();
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFormChanges::Choose(int row) {
  // Ignores any index outside changes_, such as the -1 that indexOfTopLevelItem gives for an item
  // that is not a top-level row, so accept follows only a real row.
  if (row < 0 || row >= static_cast<int>(changes_.size())) return;
  // chosen_ is set before accept so that Chosen() holds it once the dialog is closed; a dialog
  // closed by Close or Escape leaves it empty.
  chosen_ = changes_[static_cast<std::size_t>(row)].Place;
  accept();
}
