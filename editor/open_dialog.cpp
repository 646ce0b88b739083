// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/open_dialog.h"

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "savefile/messages.h"
#include "ui/message_box.h"
#include "ui/palette.h"
#include "ui/placement.h"

namespace {

// Savefiles first, or every file; both dialogs offer the same.
void OfferSavefiles(QFileDialog& dialog) {
  // The first filter is selected, so savefiles are listed by default; "All files" still lets a
  // savefile with another extension be chosen.
  const QStringList filters = {QStringLiteral("Ulvane savefiles (*.svg)"), QStringLiteral("All files (*)")};
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.first());
}

}  // namespace

QFileDialog* CreateSaveCopyDialog(QWidget* parent, const QString& suggested) {
  auto* dialog = new QFileDialog(parent, QStringLiteral("Save a copy of the Ulvane savefile"));
  dialog->setObjectName(QStringLiteral("SaveCopyDialog"));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  OfferSavefiles(*dialog);
  // The suggested path is split: "saves/game.svg" opens the folder saves, made absolute, with
  // game.svg already typed as the name.
  const QFileInfo where(suggested);
  dialog->setDirectory(where.absolutePath());
  dialog->selectFile(where.fileName());
  tovarin::ui::PlaceWhenShown(dialog, tovarin::ui::Placement::OverMainWindow);
  tovarin::ui::UseProgramPalette(dialog);
  return dialog;
}

OpenDialog::OpenDialog(QWidget* parent, tovarin::MessageSink* messages)
    : QFileDialog(parent, QStringLiteral("Open Ulvane savefile")), messages_(messages) {
  setObjectName(QStringLiteral("OpenDialog"));
  // Qt's own dialog on every desktop, so that it behaves and is placed the same everywhere.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptOpen);
  // Only a file that exists can be accepted, so the write check below always has a real file to
  // test.
  setFileMode(QFileDialog::ExistingFile);
  OfferSavefiles(*this);
  tovarin::ui::PlaceWhenShown(this, tovarin::ui::Placement::OverMainWindow);
  tovarin::ui::UseProgramPalette(this);
}

OpenDialog::~OpenDialog() = default;

void OpenDialog::accept() {
  const QStringList files = selectedFiles();
  if (files.size() == 1) {
    const QString& chosen = files.first();
    // The path's bytes in the local file encoding are what access() and the refusal text take, so
    // a name that is not valid text reaches both unchanged.
    const std::string path = QFile::encodeName(chosen).toStdString();
    // isFile skips folders, which accept also receives when the user enters one; access() with
    // W_OK is nonzero when this process may not write the file.
    if (QFileInfo(chosen).isFile() && ::access(path.c_str(), W_OK) != 0) {
      const tovarin::Message refusal = tovarin::texts::ReadOnlyFile(path);
      if (messages_) {
        messages_->Show(refusal);
      } else {
        // Without a sink, a message box over this dialog shows the refusal.
        tovarin::ui::MessageBoxes(this).Show(refusal);
      }
      // Returning before QFileDialog::accept keeps the dialog open for another choice.
      return;
    }
  }
  QFileDialog::accept();
}
