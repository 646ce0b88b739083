// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Drives the real main window on the offscreen platform, for the widget tests (their main() is
// gui_main.cpp).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "savefile/file_system.h"
#include "savefile/messages.h"
#include "tests/testing/saved_bytes.h"

class QAbstractButton;
class QComboBox;
class QDialog;
class QWidget;
class SpinEdit;
class TFormBackups;
class TFormMain;

namespace tovarin::test {

class EditorHarness {
 public:
  // Creates the window with `arguments` (the first is the savefile to open), a MessageRecorder
  // for every message box, and modal dialogs recorded instead of shown; shows the window and waits
  // until it is active, so focus events arrive.
  // `files`: the file system the window works through (null: the system's).
  explicit EditorHarness(const QStringList& arguments = {}, FileSystem* files = nullptr);
  // The same with the arguments as bytes, as the program takes them from its command line.
  explicit EditorHarness(const std::vector<std::string>& arguments, FileSystem* files = nullptr);
  ~EditorHarness();

  TFormMain& Window() const;
  MessageRecorder& Messages() const;
  // Object names of the dialogs run modally so far ("TFormAbout", "TFormCredits").
  QStringList DialogsOpened() const;
  // What the Open dialog answers next (nothing = cancelled).
  void SetOpenDialogAnswer(std::optional<QString> path);
  // What the Save dialog of Save Copy As answers next (nothing = cancelled), and the names it was
  // shown as suggestions so far.
  void SetSaveCopyAnswer(std::optional<QString> path);
  QStringList SaveCopySuggestions() const;
  // Runs `handle` on every modal dialog after it is recorded, in place of its event loop: it can
  // read the dialog, show it and press its keys (null: the dialog only is recorded).
  void HandleDialogs(std::function<void(QDialog&)> handle) const;
  // Runs `open` (a menu item triggered, a key pressed) and `handle` on the modal dialog it opens,
  // shown; then the keyboard comes back to the window, as when the dialog's own event loop ends.
  // A test failure names `what` when it opened no dialog.
  void RunDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& handle,
                 const char* what) const;

  // findChild by object name; adds a test failure when there is none.
  template <class T> T* Find(const QString& objectName) const {
    T* widget = FindWidget<T>(objectName);
    if (!widget) ADD_FAILURE() << "no control named " << objectName.toStdString();
    return widget;
  }

  // Gives the widget the keyboard focus and waits for it.
  void Focus(QWidget* widget) const;
  // Focuses the field, selects its text and types `text` key by key.
  void TypeInto(SpinEdit* field, const QString& text) const;
  // Moves the focus out of whatever holds it (to a neutral control), so exit handlers run.
  void Leave() const;
  // Picks row `row` of a list as a user does (raises activated).
  void Pick(QComboBox* list, int row) const;
  void Click(QAbstractButton* button) const;
  // The menu commands, through their menu items.
  void Save() const;
  void Reload() const;
  void Close() const;

 private:
  template <class T> T* FindWidget(const QString& objectName) const { return Root()->findChild<T*>(objectName); }
  QObject* Root() const;  // the main window
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Drops `text` from another program on `under`, as Qt delivers a drop: to the widget if it
// accepts drops, else to its nearest parent that does. False when nothing took it.
bool DropText(QWidget* under, const QString& text);

// The rows of the three-column list named `list` in `dialog`, each as "A | B | C"; none when the
// dialog has no such list (the Changes dialog with nothing to list shows only a line of text).
QStringList ListRows(const QDialog& dialog, const char* list);

// A numeric field and the range text that status panel 2 shows while it has the focus.
struct RangeText {
  const char* Field;
  const char* Text;
};
// Enters each field in turn: status panel 2 shows its range text, and is empty again once the
// field is left.
void ExpectRangeTexts(const EditorHarness& editor, std::initializer_list<RangeText> fields);

// A backups dialog listing one backup of "hero.svg" (200000 bytes, made 2026-12-12 14:42:05.317
// UTC) in which Stats.Level differs (20 in the backup, 40 now), with no file behind it: for the
// checks every window of the program gets (colours, accessible names).
std::unique_ptr<TFormBackups> OneBackupDialog(QWidget* parent);

}  // namespace tovarin::test
