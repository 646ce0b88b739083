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

OpenDialog::OpenDialog(QWidget* parent, tovarin::MessageSink* messages)
    : QFileDialog(parent, QStringLiteral("Open Ulvane savefile")), messages_(messages) {
  setObjectName(QStringLiteral("OpenDialog"));
  // Qt's own dialog on every desktop, so that it behaves and is placed the same everywhere.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptOpen);
  setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = {QStringLiteral("Ulvane savefiles (*.svg)"), QStringLiteral("All files (*)")};
  setNameFilters(filters);
  selectNameFilter(filters.first());
  tovarin::ui::PlaceWhenShown(this, tovarin::ui::Placement::OverMainWindow);
  tovarin::ui::UseProgramPalette(this);
}

OpenDialog::~OpenDialog() = default;

void OpenDialog::accept() {
  const QStringList files = selectedFiles();
  if (files.size() == 1) {
    const QString& chosen = files.first();
    const std::string path = QFile::encodeName(chosen).toStdString();
    if (QFileInfo(chosen).isFile() && ::access(path.c_str(), W_OK) != 0) {
      const tovarin::Message refusal = tovarin::texts::ReadOnlyFile(path);
      if (messages_) {
        messages_->Show(refusal);
      } else {
        tovarin::ui::MessageBoxes(this).Show(refusal);
      }
      return;
    }
  }
  QFileDialog::accept();
}
