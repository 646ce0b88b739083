// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/editor_harness.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

#include "editor/backups_dialog.h"
#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/spinedit.h"

namespace tovarin::test {

namespace {

// Turns each argument into bytes with QFile::encodeName, the local 8-bit file name encoding, so
// both constructors end in the one that takes bytes.
std::vector<std::string> PathsOf(const QStringList& arguments) {
  std::vector<std::string> paths;
  for (const QString& argument : arguments) paths.push_back(QFile::encodeName(argument).toStdString());
  return paths;
}

}  // namespace

// The state the window's service callbacks share with the harness. The callbacks hold a raw
// pointer to this Impl, so it must outlive the window; `window` is the last member, so it is
// destroyed before the members its callbacks read.
struct EditorHarness::Impl {
  MessageRecorder recorder;
  QStringList dialogs;
  std::optional<QString> openAnswer;
  std::optional<QString> copyAnswer;
  QStringList copySuggestions;
  std::function<void(QDialog&)> handleDialog;
  std::unique_ptr<TFormMain> window;
};

EditorHarness::EditorHarness(const QStringList& arguments, FileSystem* files)
    : EditorHarness(PathsOf(arguments), files) {}

EditorHarness::EditorHarness(const std::vector<std::string>& arguments, FileSystem* files)
    : impl_(std::make_unique<Impl>()) {
  // Any message that asks for an answer gets No until a test changes Answer.
  impl_->recorder.Answer = ButtonNo;
  EditorServices services;
  services.Messages = &impl_->recorder;
  // No modal dialog runs its own event loop here. Each one is recorded by object name and passed
  // to the current handler, if there is one, and the call returns when the handler does.
  services.RunDialog = [impl = impl_.get()](QDialog& dialog) {
    impl->dialogs << dialog.objectName();
    if (impl->handleDialog) impl->handleDialog(dialog);
  };
  // Every Open request gets the answer last set, and that answer stays for later requests; nullopt
  // reads as cancelled.
  services.ChooseFile = [impl = impl_.get()] { return impl->openAnswer; };
  // Each suggested name is recorded before the answer, so a test can check what Save Copy As
  // proposed.
  services.ChooseCopyName = [impl = impl_.get()](const QString& suggested) {
    impl->copySuggestions << suggested;
    return impl->copyAnswer;
  };
  services.Files = files;
  // The callbacks capture impl_.get(), which stays valid for as long as impl_ owns the Impl.
  impl_->window = std::make_unique<TFormMain>(arguments, std::move(services));
  impl_->window->show();
  impl_->window->activateWindow();
  // Focus events, and with them the exit handlers of fields, arrive only while the window is
  // active; a test that runs on without this would miss them.
  if (!QTest::qWaitForWindowActive(impl_->window.get())) ADD_FAILURE() << "the main window did not become active";
  // Lets the greeting of the first activation run.
  QCoreApplication::processEvents();
}

// Destroys the window first, while the Impl its callbacks reach is still whole. It then processes
// events, so events posted by the closing window run now rather than in the next test.
EditorHarness::~EditorHarness() {
  impl_->window.reset();
  QCoreApplication::processEvents();
}

TFormMain& EditorHarness::Window() const { return *impl_->window; }

MessageRecorder& EditorHarness::Messages() const { return impl_->recorder; }

// Processes pending events first, so a dialog opened from a queued call is already in the list.
QStringList EditorHarness::DialogsOpened() const {
  QCoreApplication::processEvents();
  return impl_->dialogs;
}

void EditorHarness::SetOpenDialogAnswer(std::optional<QString> path) { impl_->openAnswer = std::move(path); }

void EditorHarness::SetSaveCopyAnswer(std::optional<QString> path) { impl_->copyAnswer = std::move(path); }

QStringList EditorHarness::SaveCopySuggestions() const { return impl_->copySuggestions; }

void EditorHarness::HandleDialogs(std::function<void(QDialog&)> handle) const {
  impl_->handleDialog = std::move(handle);
}

// `ran` and `handle` are captured by reference. The handler is therefore cleared before this call
// returns, and never outlives them.
void EditorHarness::RunDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& handle,
                              const char* what) const {
  bool ran = false;
  HandleDialogs([&](QDialog& dialog) {
    ran = true;
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    handle(dialog);
    dialog.hide();
  });
  open();
  QCoreApplication::processEvents();
  HandleDialogs({});
  EXPECT_TRUE(ran) << what << " opened no dialog";
  // Hiding the dialog ends no event loop, so the window is reactivated here to get the keyboard
  // back, as it would when a real modal closes.
  Window().activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&Window()));
  QCoreApplication::processEvents();
}

QObject* EditorHarness::Root() const { return impl_->window.get(); }

namespace {

// Brings the tab sheet holding `widget` to the front, as the user would before using it.
void BringPageToFront(TFormMain& window, QWidget* widget) {
  // Walks up from the widget until an ancestor is a page of the PageControl. A widget on no page
  // leaves the current page as it is.
  PageControl* pages = window.Pages();
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    const int index = pages->indexOf(w);
    if (index >= 0) {
      pages->setCurrentIndex(index);
      return;
    }
  }
}

}  // namespace

// A null widget is ignored, because Find has already reported it. Focus arrives through the event
// loop, so events are processed before the check. When the widget has a focus proxy, the proxy is
// the one that must hold the focus.
void EditorHarness::Focus(QWidget* widget) const {
  if (!widget) return;
  BringPageToFront(Window(), widget);
  if (!Window().isActiveWindow()) {
    Window().activateWindow();
    if (!QTest::qWaitForWindowActive(&Window())) ADD_FAILURE() << "the main window is not active";
  }
  widget->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  QWidget* target = widget->focusProxy() ? widget->focusProxy() : widget;
  if (!target->hasFocus()) ADD_FAILURE() << "could not focus " << widget->objectName().toStdString();
}

void EditorHarness::TypeInto(SpinEdit* field, const QString& text) const {
  if (!field) return;
  Focus(field);
  // Selecting all first makes the typed text replace the value instead of being inserted into it.
  field->lineEdit()->selectAll();
  QTest::keyClicks(field->lineEdit(), text);
}

void EditorHarness::Leave() const {
  // The tab header is a neutral place: taking the focus there changes nothing else.
  QWidget* header = Window().Pages()->tabHeader();
  // When the header is hidden or already holds the focus, the focus cannot move to it, so the
  // focused widget loses its focus instead; its focus-out still arrives.
  if (header->isVisible() && !header->hasFocus()) {
    header->setFocus(Qt::TabFocusReason);
  } else if (QWidget* focused = QApplication::focusWidget()) {
    focused->clearFocus();
  }
  QCoreApplication::processEvents();
}

void EditorHarness::Pick(QComboBox* list, int row) const {
  if (!list) return;
  Focus(list);
  // setCurrentIndex does not raise activated, which Qt emits only on user interaction, so both
  // activated signals are emitted by hand.
  list->setCurrentIndex(row);
  emit list->activated(row);
  emit list->textActivated(list->itemText(row));
  QCoreApplication::processEvents();
}

void EditorHarness::Click(QAbstractButton* button) const {
  if (!button) return;
  BringPageToFront(Window(), button);
  QTest::mouseClick(button, Qt::LeftButton);
  QCoreApplication::processEvents();
}

namespace {

// Finds the QAction by object name among the window's descendants, so it works while no menu is
// open. A missing or disabled item adds a test failure and triggers nothing.
void Trigger(TFormMain& window, const char* name) {
  auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
  if (!action) {
    ADD_FAILURE() << "no menu item " << name;
    return;
  }
  // A click on a greyed-out item does nothing; a test that tries one has lost track of the window.
  if (!action->isEnabled()) {
    ADD_FAILURE() << "menu item " << name << " is disabled";
    return;
  }
  action->trigger();
  QCoreApplication::processEvents();
}

}  // namespace

void EditorHarness::Save() const { Trigger(Window(), "MenuItemSave"); }

void EditorHarness::Reload() const { Trigger(Window(), "MenuItemReload"); }

void EditorHarness::Close() const { Trigger(Window(), "MenuItemClose"); }

QStringList ListRows(const QDialog& dialog, const char* list) {
  QStringList rows;
  // Lists only the top-level rows, each as columns 0 to 2; when there is no such list, the result
  // is empty.
  if (const auto* tree = dialog.findChild<QTreeWidget*>(QString::fromLatin1(list))) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = tree->topLevelItem(i);
      rows << row->text(0) + QStringLiteral(" | ") + row->text(1) + QStringLiteral(" | ") + row->text(2);
    }
  }
  return rows;
}

bool DropText(QWidget* under, const QString& text) {
  QWidget* target = under;
  while (target && !target->acceptDrops() && !target->isWindow()) target = target->parentWidget();
  if (!target || !target->acceptDrops()) return false;
  QMimeData data;
  data.setText(text);
  // The centre of the target's own rectangle, in its local coordinates.
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  // As Qt does, the drop follows only when the drag-enter event was accepted.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

void ExpectRangeTexts(const EditorHarness& editor, std::initializer_list<RangeText> fields) {
  for (const RangeText& field : fields) {
    // Each field's name goes into both of its failure messages, so a failure shows which field it
    // was.
    editor.Focus(editor.Find<SpinEdit>(QString::fromLatin1(field.Field)));
    EXPECT_EQ(editor.Window().StatusText(2), field.Text) << field.Field;
    editor.Leave();
    EXPECT_EQ(editor.Window().StatusText(2), "") << field.Field;
  }
}

std::unique_ptr<TFormBackups> OneBackupDialog(QWidget* parent) {
  BackupReview backup;
  // The file behind this path is never read: Compare returns the same single-row comparison for
  // any entry.
  backup.Entry = {"/backups/hero.svg-1f0a93c4/000001-20261212T144205317Z.bak", 1, "2026-12-12T14:42:05.317Z", 200000,
                  false};
  backup.Counted = true;
  // One differing field, to match the one row that Compare reports.
  backup.Differing = 1;
  TFormBackups::Services services;
  services.Compare = [](const BackupEntry&) {
    BackupComparison comparison;
    comparison.Compared = true;
    comparison.Rows = {{"Stats.Level", "20", "40"}};
    return comparison;
  };
  return std::make_unique<TFormBackups>(parent, QStringLiteral("hero.svg"), std::vector<BackupReview>{backup},
                                        services);
}

}  // namespace tovarin::test
