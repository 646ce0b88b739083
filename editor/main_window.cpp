// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "dialogs/about_dialog.h"
#include "dialogs/credits_dialog.h"
#include "editor/backups_dialog.h"
#include "editor/changes_dialog.h"
#include "editor/client_scroll_area.h"
#include "editor/field_bindings.h"
#include "editor/menu_shortcuts.h"
#include "editor/open_dialog.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "editor/status_bar.h"
#include "editor/widgets.h"
#include "savefile/backup_review.h"
#include "savefile/pending_changes.h"
#include "savefile/wide_text.h"
#include "ui/core_text.h"
#include "ui/font.h"
#include "ui/message_box.h"
#include "ui/palette.h"
#include "ui/placement.h"
#include "ui/version.h"

using tovarin::DataPart;

namespace {

constexpr int kClientWidth = 609;
// How long status panel 2 says where a save's backup went, or which backup was restored.
constexpr int kNoteMilliseconds = 5000;
constexpr int kClientHeight = 434;

struct SheetSpec {
  const char* objectName;
  const char* caption;  // "&&" shows as "&"
};
constexpr std::array<SheetSpec, kPageCount> kSheets = {{
    {"TabSheetAttributesAndStats", "Attributes && Stats"},
    {"TabSheetBackgroundAndTime", "Background && Elapsed Time"},
    {"TabSheetCorruptionEffects", "Corruption Effects"},
    {"TabSheetEquipment", "Equipment"},
    {"TabSheetHistory", "History"},
    {"TabSheetIntrinsics", "Intrinsics"},
    {"TabSheetNonIntrinsics", "Non-Intrinsics"},
    {"TabSheetSkillsAndSpells", "Skills && Spells"},
    {"TabSheetSomeAchievementsAndExplorationMode", "Some Achievements && Exploration Mode"},
}};

// The panels whose controls show only when their part of the savefile was loaded.
struct PanelFlag {
  const char* panel;
  DataPart part;
};
constexpr std::array<PanelFlag, tovarin::kDataPartCount> kPanelFlags = {{
    {"PanelElapsedTime", DataPart::ElapsedTime},
    {"PanelBackground", DataPart::Background},
    {"PanelHistory", DataPart::History},
    {"PanelStats", DataPart::Stats},
    {"PanelAttributes", DataPart::Attributes},
    {"PanelIntrinsics", DataPart::Intrinsics},
    {"PanelNonIntrinsics", DataPart::NonIntrinsics},
    {"PanelCorruptionEffects", DataPart::CorruptionEffects},
    {"PanelSomeAchievements", DataPart::Achievements},
    {"PanelSkills", DataPart::Skills},
    {"PanelWeaponSkills", DataPart::WeaponSkills},
    {"PanelSpells", DataPart::Spells},
    {"PanelEquipment", DataPart::Equipment},
    {"PanelExplorationMode", DataPart::Exploration},
}};

// The Equipment page's item navigation, shown only with the Equipment table.
constexpr std::array<const char*, 6> kItemNavigation = {"BitBtnFirst",    "BitBtnLast",       "BitBtnNext",
                                                        "BitBtnPrevious", "LabelItemNumber1", "LabelItemNumber2"};

// Lists that only hold data and are never seen.
constexpr std::array<const char*, 8> kLookupLists = {
    "ComboBoxMonsterIndex", "ComboBoxObjectIndex", "ComboBoxEquipmentSpellbookIndex", "ComboBoxEarlyChildhood",
    "ComboBoxChildhood",    "ComboBoxYouth",       "ComboBoxYoungAdulthood",          "ComboBoxSpellsSpellbookIndex"};

std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::vector<std::string> ToPaths(const QStringList& arguments) {
  std::vector<std::string> paths;
  paths.reserve(static_cast<std::size_t>(arguments.size()));
  for (const QString& argument : arguments) paths.push_back(ToPath(argument));
  return paths;
}

}  // namespace

TFormMain::TFormMain(const QStringList& arguments, EditorServices services, QWidget* parent)
    : TFormMain(ToPaths(arguments), std::move(services), parent) {}

TFormMain::TFormMain(const std::vector<std::string>& arguments, EditorServices services, QWidget* parent)
    : QMainWindow(parent),
      services_(std::move(services)),
      messageBoxes_(services_.Messages ? nullptr : std::make_unique<tovarin::ui::MessageBoxes>(this)),
      messages_(services_.Messages ? services_.Messages : messageBoxes_.get()),
      lifecycle_(state_, *this, *messages_, &model_, services_.Files ? *services_.Files : tovarin::SystemFileSystem()) {
  setObjectName(QStringLiteral("FormMain"));
  setWindowTitle(QStringLiteral("Tovarin-32"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(tovarin::ui::ProgramFont());
  tovarin::ui::UseProgramPalette(this);
  BuildWindow();
  // Menu shortcuts go before what a focused text field would make of the same keys.
  qApp->installEventFilter(this);
  lifecycle_.FormCreate(arguments);
}

TFormMain::~TFormMain() {
  // The pages go first, while the state they point into still exists; nothing they signal on
  // the way out is acted on.
  destroying_ = true;
  qApp->removeEventFilter(this);
  fields_->Clear();
  delete takeCentralWidget();
  while (busyDepth_ > 0) SetBusyCursor(false);
}

void TFormMain::BuildWindow() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->setObjectName(QStringLiteral("MenuItemFile"));
  menuItemOpen_ = AddMenuItem(file, "MenuItemOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
                              &TFormMain::MenuItemOpenClick);
  menuItemClose_ = AddMenuItem(file, "MenuItemClose", QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_F4),
                               &TFormMain::MenuItemCloseClick);
  menuItemSave_ = AddMenuItem(file, "MenuItemSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
                              &TFormMain::MenuItemSaveClick);
  menuItemSaveCopy_ = AddMenuItem(file, "MenuItemSaveCopy", QStringLiteral("Save Copy &As..."), QKeySequence(),
                                  &TFormMain::MenuItemSaveCopyClick);
  menuItemReload_ =
      AddMenuItem(file, "MenuItemReload", QStringLiteral("&Reload"), QKeySequence(), &TFormMain::MenuItemReloadClick);
  menuItemBackups_ = AddMenuItem(file, "MenuItemBackups", QStringLiteral("&Backups..."), QKeySequence(),
                                 &TFormMain::MenuItemBackupsClick);
  file->addSeparator();
  AddMenuItem(file, "MenuItemExit", QStringLiteral("&Exit"), QKeySequence(Qt::ALT | Qt::Key_F4),
              &TFormMain::MenuItemExitClick);
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->setObjectName(QStringLiteral("MenuItemEdit"));
  menuItemUndo_ = AddMenuItem(edit, "MenuItemUndo", QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                              &TFormMain::MenuItemUndoClick);
  menuItemRedo_ = AddMenuItem(edit, "MenuItemRedo", QStringLiteral("&Redo"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TFormMain::MenuItemRedoClick);
  menuItemRedo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit->addSeparator();
  menuItemChanges_ = AddMenuItem(edit, "MenuItemChanges", QStringLiteral("&Changes..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_D), &TFormMain::MenuItemChangesClick);
  connect(edit, &QMenu::aboutToShow, this, &TFormMain::UpdateEditActions);
  QMenu* info = menuBar()->addMenu(QStringLiteral("&Info"));
  info->setObjectName(QStringLiteral("MenuItemInfo"));
  AddMenuItem(info, "MenuItemAbout", QStringLiteral("&About"), QKeySequence(Qt::CTRL | Qt::Key_A),
              &TFormMain::MenuItemAboutClick);
  AddMenuItem(info, "MenuItemCredits", QStringLiteral("&Thank you!"), QKeySequence(), &TFormMain::MenuItemCreditsClick);

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  client->setFixedSize(kClientWidth, kClientHeight);
  clientScrollArea_ = new ClientScrollArea(client, this);
  setCentralWidget(clientScrollArea_);

  QFrame* buttons = MakePanel(client, "PanelButtons", QRect(0, 1, 81, 31), true);
  speedButtonOpen_ = AddSpeedButton(buttons, "SpeedButtonOpen", 4, menuItemOpen_, QStringLiteral(":/icons/open.png"),
                                    QStringLiteral("Open File"));
  speedButtonClose_ = AddSpeedButton(buttons, "SpeedButtonClose", 4, menuItemClose_,
                                     QStringLiteral(":/icons/close.png"), QStringLiteral("Close File"));
  speedButtonSave_ = AddSpeedButton(buttons, "SpeedButtonSave", 28, menuItemSave_, QStringLiteral(":/icons/save.png"),
                                    QStringLiteral("Save File"));
  speedButtonReload_ =
      AddSpeedButton(buttons, "SpeedButtonReload", 52, menuItemReload_, QStringLiteral(":/icons/reload.png"),
                     QStringLiteral("Undo changes (Reload File)"));
  MakePanel(client, "PanelBlank", QRect(81, 1, 526, 31), true);

  pageControl_ = new PageControl(client);
  pageControl_->setGeometry(0, 32, 609, 385);
  std::array<QWidget*, kPageCount> sheets{};
  for (int i = 0; i < kPageCount; ++i) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(kSheets[static_cast<std::size_t>(i)].objectName));
    pageControl_->addPage(sheet, QString::fromLatin1(kSheets[static_cast<std::size_t>(i)].caption));
    sheets[static_cast<std::size_t>(i)] = sheet;
  }
  fields_ = new FieldBindings(
      model_, history_, [this](const QString& text) { SetRangeText(text); }, this);
  BuildPages(sheets, *fields_);
  // Undo and Redo follow what can be taken back, the field the player is in and its text.
  history_.OnChange([this] { UpdateEditActions(); });
  connect(fields_, &FieldBindings::textOrStayChanged, this, &TFormMain::UpdateEditActions);
  FindFlaggedControls();

  statusBar_ = new StatusBar(client, QStringLiteral("Tovarin-32 v") + QLatin1String(tovarin::ui::kVersion));
  statusBar_->setGeometry(0, 416, 609, 18);
  // The page control reaches one row into the status bar, whose panels leave that row empty: the
  // page frame's bottom line stays in sight.
  pageControl_->raise();

  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // The menus are windows of their own: they take the program's palette too.
  for (QMenu* menu : menuBar()->findChildren<QMenu*>()) tovarin::ui::UseProgramPalette(menu);
}

QAction* TFormMain::AddMenuItem(QMenu* menu, const char* objectName, const QString& text, const QKeySequence& shortcut,
                                void (TFormMain::*handler)()) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromLatin1(objectName));
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, handler);
  menu->addAction(action);
  addAction(action);  // the shortcut works wherever the focus is in the window
  return action;
}

// The tool button runs the menu item's action and follows its enabled state; the action carries the
// button's picture and tooltip, shown on the button only.
QToolButton* TFormMain::AddSpeedButton(QWidget* panel, const char* objectName, int x, QAction* action,
                                       const QString& picture, const QString& tooltip) {
  action->setIcon(QIcon(picture));
  action->setIconVisibleInMenu(false);
  action->setToolTip(tooltip);
  auto* button = new QToolButton(panel);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setGeometry(x, 3, 25, 25);
  button->setIconSize(QSize(16, 16));
  button->setFocusPolicy(Qt::NoFocus);
  button->setDefaultAction(action);
  return button;
}

QFileDialog* TFormMain::CreateOpenDialog(QWidget* parent, tovarin::MessageSink* messages) {
  return new OpenDialog(parent, messages);
}

QString TFormMain::StatusText(int panel) const { return statusBar_->Text(panel); }

// Commands.

void TFormMain::MenuItemOpenClick() {
  if (state_.IsOpen()) return;
  lifecycle_.MenuItemOpenClick();
}

void TFormMain::MenuItemCloseClick() {
  if (!state_.IsOpen()) return;
  (void)lifecycle_.CloseFile();  // a failed save keeps the file open
}

// Save and Reload keep the page, the lists' rows and the item the player chose, and give the
// focus back to the control that had it.
void TFormMain::MenuItemSaveClick() {
  if (!state_.IsOpen()) return;
  // The note of the backup comes before the focus goes back: the range of the field it goes back
  // to replaces it.
  KeepingThePlace([this] {
    lifecycle_.SaveFile();
    ShowBackupMade();
  });
}

void TFormMain::ShowBackupMade() {
  const std::string& backup = lifecycle_.LastBackup();
  if (backup.empty()) return;
  const QString path = tovarin::ui::FromCoreText(backup);
  const QString name = tovarin::ui::FromCoreText(tovarin::PathText(tovarin::NativePath(backup).filename()));
  statusBar_->ShowNote(QStringLiteral("Backup made: ") + name, path, kNoteMilliseconds);
}

tovarin::FileSystem& TFormMain::Files() const {
  return services_.Files ? *services_.Files : tovarin::SystemFileSystem();
}

// The backups of the open savefile; Restore puts one back, after the question, and the window
// shows the file as restored.
void TFormMain::MenuItemBackupsClick() {
  if (!state_.IsOpen()) return;
  QWidget* focused = focusWidget();
  const QPointer<QWidget> control = focused && pageControl_->isAncestorOf(focused) ? focused : nullptr;
  fields_->LeaveActiveField();
  const std::string root = tovarin::BackupFolder();
  TFormBackups::Services services;
  services.Compare = [this](const tovarin::BackupEntry& backup) {
    return tovarin::CompareWithBackup(*state_.File, state_.FileName, backup.Path, Files());
  };
  bool restored = false;
  services.Restore = [this, &restored](const tovarin::BackupEntry& backup) {
    keepSelections_ = true;
    restored = lifecycle_.RestoreBackup(backup.Path, backup.Time, HasUnsavedEdits());
    keepSelections_ = false;
    return restored;
  };
  const QString name = tovarin::ui::FromCoreText(tovarin::PathText(tovarin::NativePath(state_.FileName).filename()));
  TFormBackups dialog(this, name, tovarin::ReviewBackups(*state_.File, state_.FileName, root, Files()),
                      std::move(services));
  RunDialog(dialog);
  // What the restore said stays in sight a while; the range of the field given the keyboard back
  // shows after it.
  if (restored) statusBar_->ShowNote(StatusText(2), QString(), kNoteMilliseconds, true);
  GiveFocusBack(control);
}

bool TFormMain::HasUnsavedEdits() {
  fields_->LeaveActiveField();
  const std::vector<tovarin::PendingChange> changes = tovarin::PendingChanges(model_, history_.EditedValues());
  return std::any_of(changes.begin(), changes.end(), [](const tovarin::PendingChange& change) {
    return change.Reason == tovarin::PendingChange::Why::Edited;
  });
}

// The copy takes the edits as Save does, the field being edited included; the place is kept.
void TFormMain::MenuItemSaveCopyClick() {
  if (!state_.IsOpen()) return;
  KeepingThePlace([this] { (void)lifecycle_.SaveCopyAs(); });
}

void TFormMain::MenuItemReloadClick() {
  if (!state_.IsOpen()) return;
  KeepingThePlace([this] { lifecycle_.Reload(); });
}

void TFormMain::KeepingThePlace(const std::function<void()>& command) {
  QWidget* focused = focusWidget();
  const QPointer<QWidget> control = focused && pageControl_->isAncestorOf(focused) ? focused : nullptr;
  keepSelections_ = true;
  command();
  keepSelections_ = false;
  GiveFocusBack(control);
}

void TFormMain::GiveFocusBack(QWidget* control) {
  if (!control || !state_.IsOpen() || !pageControl_->isVisible() || !control->isVisible() || !control->isEnabled())
    return;
  // A focus given back is no entry: only typing, stepping or a click enters the field again.
  for (QWidget* w = control; w && w != pageControl_; w = w->parentWidget()) {
    if (auto* field = qobject_cast<SpinEdit*>(w)) {
      field->giveFocusBack();
      return;
    }
  }
  control->setFocus(Qt::OtherFocusReason);
  if (auto* text = qobject_cast<QLineEdit*>(control)) text->selectAll();
}

void TFormMain::MenuItemExitClick() { close(); }

void TFormMain::MenuItemUndoClick() { UndoOrRedo(false); }

void TFormMain::MenuItemRedoClick() { UndoOrRedo(true); }

void TFormMain::UndoOrRedo(bool redo) {
  if (!state_.IsOpen()) return;
  // A field whose text the player changed takes it back itself first.
  if (fields_->UndoTyping(redo)) {
    UpdateEditActions();
    return;
  }
  fields_->EndStayAsItIs();
  const std::optional<tovarin::ValueRef> where = redo ? history_.Redo() : history_.Undo();
  if (!where) return;
  fields_->DisplayAll(true);
  GoTo(*where);
  UpdateEditActions();
}

void TFormMain::MenuItemChangesClick() {
  if (!state_.IsOpen()) return;
  // What a save now would write: the field the player is in counts as left, as a save leaves it.
  QWidget* focused = focusWidget();
  const QPointer<QWidget> control = focused && pageControl_->isAncestorOf(focused) ? focused : nullptr;
  fields_->LeaveActiveField();
  TFormChanges dialog(this, tovarin::PendingChanges(model_, history_.EditedValues()));
  RunDialog(dialog);
  if (const std::optional<tovarin::ValueRef> chosen = dialog.Chosen()) {
    GoTo(*chosen);
  } else {
    GiveFocusBack(control);
  }
}

void TFormMain::GoTo(const tovarin::ValueRef& value) {
  QWidget* control = fields_->ShowValue(value);
  if (!control) return;
  for (QWidget* w = control; w; w = w->parentWidget()) {
    const int page = pageControl_->indexOf(w);
    if (page >= 0) {
      SetActivePage(page);
      break;
    }
  }
  GiveFocusBack(control);
}

void TFormMain::MenuItemAboutClick() {
  TFormAbout dialog(this, AboutServices{messages_, {}});  // its verses go through our message boxes
  RunDialog(dialog);
}

void TFormMain::MenuItemCreditsClick() {
  TFormCredits dialog(this);
  RunDialog(dialog);
}

void TFormMain::RunDialog(QDialog& dialog) {
  if (services_.RunDialog) {
    services_.RunDialog(dialog);
  } else {
    dialog.exec();
    // Give the keyboard back to the window, also where no window manager does it.
    if (isVisible()) activateWindow();
  }
}

bool TFormMain::event(QEvent* event) {
  // The About dialog greets the user once, when the window first becomes active, after
  // anything a command-line load had to say.
  if (event->type() == QEvent::WindowActivate && !greeted_ && isVisible()) {
    greeted_ = true;
    QMetaObject::invokeMethod(this, &TFormMain::MenuItemAboutClick, Qt::QueuedConnection);
  }
  return QMainWindow::event(event);
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  // A text field claims some keys before the menu sees them (Ctrl+A selects its text); the
  // menu's shortcuts come first wherever the focus is in this window. Undo and Redo take back the
  // typing in the field first (UndoOrRedo), so a field never runs its own undo: with nothing to
  // undo or redo the keys do nothing.
  const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
  if (key && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
    const auto& pressed = *static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
      if (IsUndoKey(pressed) && qobject_cast<QLineEdit*>(watched)) return true;
    } else {
      if (IsUndoKey(pressed)) UpdateEditActions();
      if (MenuShortcutFor(this, pressed)) {
        event->ignore();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

bool TFormMain::focusNextPrevChild(bool next) {
  // With the focus on the window itself (after a load, a save or a reload), Tab enters the active
  // page at its first control and Shift+Tab at its last.
  QWidget* focused = focusWidget();
  if ((focused == nullptr || focused == this) && pageControl_->isVisible()) {
    if (QWidget* sheet = pageControl_->widget(pageControl_->currentIndex())) {
      QWidget* first = nullptr;
      QWidget* last = nullptr;
      for (QWidget* w = sheet->nextInFocusChain(); w && w != sheet; w = w->nextInFocusChain()) {
        if (!sheet->isAncestorOf(w)) continue;
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
        if (!first) first = w;
        last = w;
      }
      if (QWidget* target = next ? first : last) {
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
      }
    }
  }
  return QMainWindow::focusNextPrevChild(next);
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // FormClose: the window closes whatever the answer to the save question, unless the save that
  // Yes asked for failed: then the file stays open with the edits, and so does the window.
  if (lifecycle_.FormClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TFormMain::showEvent(QShowEvent* event) {
  if (!centred_) {
    centred_ = true;
    // The window's size suits the screen it is on, and again whenever it moves to another.
    clientScrollArea_->FitWindow(this);
    if (QWindow* handle = windowHandle()) {
      connect(handle, &QWindow::screenChanged, this, [this] { clientScrollArea_->FitWindow(this); });
    }
    tovarin::ui::CentreOnScreen(this);
  }
  QMainWindow::showEvent(event);
}

// Window states.

// Open, Reload and Close forget what can be undone and redone; Save keeps it.
void TFormMain::SetNoFileState() {
  menuItemOpen_->setEnabled(true);
  menuItemClose_->setEnabled(false);
  speedButtonOpen_->show();
  speedButtonClose_->hide();
  EnableSaveReload(false);
  history_.Clear();
  UpdateEditActions();
}

void TFormMain::SetLoadedState() {
  menuItemOpen_->setEnabled(false);
  menuItemClose_->setEnabled(true);
  speedButtonOpen_->hide();
  speedButtonClose_->show();
  EnableSaveReload(true);
  history_.Clear();
  UpdateEditActions();
}

void TFormMain::UpdateEditActions() {
  if (destroying_ || !fields_) return;
  const bool open = state_.IsOpen();
  QLineEdit* text = open ? fields_->ChangedText() : nullptr;
  menuItemUndo_->setEnabled(open && (text || history_.CanUndo()));
  menuItemRedo_->setEnabled(open && (text ? text->isRedoAvailable() : history_.CanRedo()));
  menuItemChanges_->setEnabled(open);
}

bool TFormMain::IsUndoKey(const QKeyEvent& key) const {
  const QKeySequence pressed(key.keyCombination());
  for (const QAction* action : {menuItemUndo_, menuItemRedo_}) {
    for (const QKeySequence& shortcut : action->shortcuts())
      if (shortcut.matches(pressed) == QKeySequence::ExactMatch) return true;
  }
  return false;
}

void TFormMain::EnableSaveReload(bool enabled) {
  menuItemSave_->setEnabled(enabled);
  menuItemSaveCopy_->setEnabled(enabled);
  menuItemReload_->setEnabled(enabled);
  menuItemBackups_->setEnabled(enabled);
}

bool TFormMain::SaveEnabled() const { return menuItemSave_->isEnabled(); }

void TFormMain::SetBusyCursor(bool busy) {
  if (busy) {
    ++busyDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0) {
    --busyDepth_;
    QApplication::restoreOverrideCursor();
  }
}

void TFormMain::SetStatusText(int panel, const std::string& text) {
  statusBar_->SetText(panel, tovarin::ui::FromCoreText(text));
}

// Pages.

void TFormMain::HidePages() {
  // The field being edited is left first, so its value is normalised (and, where its handler
  // does so, stored) before anything is collected, written or released.
  fields_->LeaveActiveField();
  // No control of the pages keeps the keyboard: keys typed before the player goes into a field
  // again reach no field, and the field the focus was in is not entered again when the pages
  // come back. The menu's shortcuts still work.
  QWidget* focused = focusWidget();
  if (focused && (focused == pageControl_ || pageControl_->isAncestorOf(focused))) {
    // Where the window is not active (a message box is up), no focus-out follows to clear the
    // field's selection: only a field with the focus shows one.
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) edit->deselect();
    setFocus(Qt::OtherFocusReason);
  }
  pageControl_->hide();
}

void TFormMain::ShowPages() { pageControl_->show(); }

int TFormMain::ActivePage() const { return pageControl_->currentIndex(); }

void TFormMain::SetActivePage(int index) { pageControl_->setCurrentIndex(index); }

void TFormMain::SetChildrenVisible(QWidget* panel, bool visible) {
  if (!panel) return;
  for (QObject* child : panel->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget && !widget->isWindow()) widget->setVisible(visible);
  }
}

void TFormMain::FindFlaggedControls() {
  QHash<QString, QPointer<QWidget>*> wanted;
  auto want = [&wanted](const char* name, QPointer<QWidget>& slot) { wanted.insert(QString::fromLatin1(name), &slot); };
  for (std::size_t i = 0; i < kPanelFlags.size(); ++i) want(kPanelFlags[i].panel, flaggedPanels_[i]);
  for (std::size_t i = 0; i < kItemNavigation.size(); ++i) want(kItemNavigation[i], itemNavigation_[i]);
  for (std::size_t i = 0; i < kLookupLists.size(); ++i) want(kLookupLists[i], lookupLists_[i]);
  for (QWidget* widget : pageControl_->findChildren<QWidget*>()) {
    QPointer<QWidget>* slot = wanted.value(widget->objectName());
    if (slot && !*slot) *slot = widget;
  }
}

void TFormMain::ApplyLoadedFlags() {
  for (std::size_t i = 0; i < kPanelFlags.size(); ++i)
    SetChildrenVisible(flaggedPanels_[i], state_.Loaded(kPanelFlags[i].part));
  for (QWidget* control : itemNavigation_) {
    if (control) control->setVisible(state_.EquipmentLoaded());
  }
}

void TFormMain::HideLookupLists() {
  for (QWidget* list : lookupLists_) {
    if (list) list->hide();
  }
}

void TFormMain::DisplayAll() { fields_->DisplayAll(keepSelections_); }

std::optional<std::string> TFormMain::ChooseFileToOpen() {
  if (services_.ChooseFile) {
    const std::optional<QString> chosen = services_.ChooseFile();
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    return ToPath(*chosen);
  }
  // Its refusals are boxes over the dialog itself, which stays open behind them.
  std::unique_ptr<QFileDialog> dialog(CreateOpenDialog(this, services_.Messages));
  const int answer = dialog->exec();
  // Give the keyboard back to the window, also where no window manager does it.
  if (isVisible()) activateWindow();
  if (answer != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog->selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  return ToPath(files.first());
}

std::optional<std::string> TFormMain::ChooseCopyName(const std::string& suggested) {
  const QString shown = QFile::decodeName(QByteArray::fromStdString(suggested));
  std::optional<QString> chosen;
  if (services_.ChooseCopyName) {
    chosen = services_.ChooseCopyName(shown);
  } else {
    std::unique_ptr<QFileDialog> dialog(CreateSaveCopyDialog(this, shown));
    const int answer = dialog->exec();
    if (isVisible()) activateWindow();
    if (answer == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) chosen = dialog->selectedFiles().first();
  }
  if (!chosen || chosen->isEmpty()) return std::nullopt;
  return ToPath(*chosen);
}

// Status panel 2.

void TFormMain::SetRangeText(const QString& text) { statusBar_->SetText(2, text); }
