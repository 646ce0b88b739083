// Drives the real main window on the offscreen platform. gui_support.cpp also provides main():
// a QApplication on the offscreen platform running the GoogleTest cases.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "savefile/messages.h"

class QAbstractButton;
class QComboBox;
class QWidget;
class SpinEdit;
class TFormMain;

namespace tovarin::test {

class EditorHarness {
 public:
  // Creates the window with `arguments` (the first is the savefile to open), a MessageRecorder
  // for every message box, and modal dialogs recorded instead of shown; shows the window and waits
  // until it is active, so focus events arrive.
  explicit EditorHarness(const QStringList& arguments = {});
  ~EditorHarness();

  TFormMain& Window() const;
  MessageRecorder& Messages() const;
  // Object names of the dialogs run modally so far ("TFormAbout", "TFormCredits").
  QStringList DialogsOpened() const;
  // What the Open dialog answers next (nothing = cancelled).
  void SetOpenDialogAnswer(std::optional<QString> path);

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
  template <class T> T* FindWidget(const QString& objectName) const {
    return Root()->findChild<T*>(objectName);
  }
  QObject* Root() const;  // the main window
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tovarin::test
