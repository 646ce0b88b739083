// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The main window: menu, tool buttons, the page control with the nine pages, the status bar, and
// the commands that open, save, reload and close the savefile.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "savefile/edit_history.h"
#include "savefile/edit_session.h"
#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/state.h"

class FieldBindings;
class PageControl;
class QAction;
class QDialog;
class QFileDialog;
class QKeyEvent;
class QLabel;
class QToolButton;
class StatusBar;
class ClientScrollArea;

// What the window uses from the desktop; the tests replace them.
struct EditorServices {
  tovarin::MessageSink* Messages = nullptr;            // null: real message boxes
  std::function<void(QDialog&)> RunDialog;             // empty: dialog.exec()
  std::function<std::optional<QString>()> ChooseFile;  // empty: the real Open dialog
  // Given the suggested path; empty: the real Save dialog of Save Copy As.
  std::function<std::optional<QString>(const QString& suggested)> ChooseCopyName;
  tovarin::FileSystem* Files = nullptr;  // null: the system's file system
};

class TFormMain : public QMainWindow, public tovarin::WindowSteps {
  Q_OBJECT

 public:
  // Builds the window and runs FormCreate: the first argument, if any, is opened and loaded
  // before the window is first shown.
  explicit TFormMain(const QStringList& arguments, EditorServices services = {}, QWidget* parent = nullptr);
  // The same with the arguments as the bytes the program was given: a file name need not be
  // valid text in any encoding.
  explicit TFormMain(const std::vector<std::string>& arguments, EditorServices services = {},
                     QWidget* parent = nullptr);
  ~TFormMain() override;

  // The Open dialog as the Open command shows it; `messages` shows its refusals (null: message
  // boxes over the dialog).
  static QFileDialog* CreateOpenDialog(QWidget* parent, tovarin::MessageSink* messages = nullptr);

  QString StatusText(int panel) const;
  PageControl* Pages() const { return pageControl_; }
  // The savefile state and the edit model the pages show.
  tovarin::SavefileState& State() { return state_; }
  tovarin::EditSession& Model() { return model_; }
  // The pages' controls as bound to the model.
  FieldBindings& Fields() const { return *fields_; }

  // Command handlers.
  void MenuItemOpenClick();
  void MenuItemCloseClick();
  void MenuItemSaveClick();
  void MenuItemSaveCopyClick();
  void MenuItemReloadClick();
  void MenuItemBackupsClick();
  void MenuItemExitClick();
  void MenuItemUndoClick();
  void MenuItemRedoClick();
  void MenuItemChangesClick();
  void MenuItemAboutClick();
  void MenuItemCreditsClick();

  // Window routines.
  void SetNoFileState() override;
  void EnableSaveReload(bool enabled);
  void HidePages() override;
  void ShowPages() override;
  static void SetChildrenVisible(QWidget* panel, bool visible);
  void ApplyLoadedFlags() override;
  void HideLookupLists() override;
  // Every control shows the model's values again (the model's display step ran before).
  void DisplayAll() override;
  // Nothing to do: every control has given its value to the model, which collects.
  void CollectAll() override {}
  int ActivePage() const override;

  // Status panel 2: the range text of the numeric field that has the focus.
  void SetRangeText(const QString& text);

  // The rest of the window's part in the savefile lifecycle.
  void SetBusyCursor(bool busy) override;
  void SetStatusText(int panel, const std::string& text) override;
  void SetLoadedState() override;
  bool SaveEnabled() const override;
  void SetActivePage(int index) override;
  std::optional<std::string> ChooseFileToOpen() override;
  std::optional<std::string> ChooseCopyName(const std::string& suggested) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void closeEvent(QCloseEvent* event) override;  // FormClose; a failed save keeps the window open
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWindow();
  QAction* AddMenuItem(QMenu* menu, const char* objectName, const QString& text, const QKeySequence& shortcut,
                       void (TFormMain::*handler)());
  QToolButton* AddSpeedButton(QWidget* panel, const char* objectName, int x, QAction* action, const QString& picture,
                              const QString& tooltip);
  void RunDialog(QDialog& dialog);
  void UndoOrRedo(bool redo);
  // Turns to the page of the control that shows `value`, shows the row or item it belongs to, and
  // gives the control the focus.
  void GoTo(const tovarin::ValueRef& value);
  void UpdateEditActions();
  // Whether the player changed a value a save now would write (the field being edited counts as
  // left).
  bool HasUnsavedEdits();
  // After a save that made a backup, status panel 2 says where it went for a while.
  void ShowBackupMade();
  tovarin::FileSystem& Files() const;
  // The key is a shortcut of Undo or Redo.
  bool IsUndoKey(const QKeyEvent& key) const;
  // Runs Save or Reload, then gives the focus back to the control of the pages that had it.
  void KeepingThePlace(const std::function<void()>& command);
  void GiveFocusBack(QWidget* control);
  // Finds, in one pass over the pages, the controls that ApplyLoadedFlags and HideLookupLists act on.
  void FindFlaggedControls();

  tovarin::SavefileState state_;
  tovarin::EditSession model_{state_};
  tovarin::EditHistory history_{model_};
  EditorServices services_;
  std::unique_ptr<tovarin::MessageSink> messageBoxes_;
  tovarin::MessageSink* messages_;
  tovarin::Lifecycle lifecycle_;

  QAction* menuItemOpen_ = nullptr;
  QAction* menuItemClose_ = nullptr;
  QAction* menuItemSave_ = nullptr;
  QAction* menuItemSaveCopy_ = nullptr;
  QAction* menuItemReload_ = nullptr;
  QAction* menuItemBackups_ = nullptr;
  QAction* menuItemUndo_ = nullptr;
  QAction* menuItemRedo_ = nullptr;
  QAction* menuItemChanges_ = nullptr;
  QToolButton* speedButtonOpen_ = nullptr;
  QToolButton* speedButtonClose_ = nullptr;
  QToolButton* speedButtonSave_ = nullptr;
  QToolButton* speedButtonReload_ = nullptr;
  PageControl* pageControl_ = nullptr;
  StatusBar* statusBar_ = nullptr;
  ClientScrollArea* clientScrollArea_ = nullptr;
  std::array<QPointer<QWidget>, tovarin::kDataPartCount> flaggedPanels_{};  // in the order of kPanelFlags
  std::array<QPointer<QWidget>, 6> itemNavigation_{};
  std::array<QPointer<QWidget>, 8> lookupLists_{};

  FieldBindings* fields_ = nullptr;

  int busyDepth_ = 0;
  bool centred_ = false;
  bool greeted_ = false;  // the About dialog of the first activation
  bool destroying_ = false;
  bool keepSelections_ = false;  // a save or reload is running: the pages keep their selections
};
