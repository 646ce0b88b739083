// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Message boxes and dialogs on screen, with the real boxes and the real Open dialog: where they
// appear, the keyboard after them, and the Open dialog's refusal of a file the player may not write.
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "dialogs/about_dialog.h"
#include "dialogs/credits_dialog.h"
#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/spinedit.h"
#include "savefile/file_device.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// Runs `handle` on every dialog and message box once it is on screen, inside its own event loop,
// for as long as it lives.
class DialogHandler : public QObject {
 public:
  explicit DialogHandler(std::function<void(QDialog*)> handle) : handle_(std::move(handle)) {
    qApp->installEventFilter(this);
  }
  ~DialogHandler() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || !dialog || !dialog->isWindow() || pending_.contains(dialog)) return false;
    pending_.insert(dialog);  // a window may see its show event twice
    QMetaObject::invokeMethod(
        this,
        [this, dialog, shown = QPointer<QDialog>(dialog)] {
          pending_.remove(dialog);
          if (shown && shown->isVisible()) handle_(shown);
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  std::function<void(QDialog*)> handle_;
  QSet<QDialog*> pending_;
};

// What a handled dialog was and where it stood.
struct Seen {
  QString Kind;  // the object name
  QString Title;
  QPoint Centre;
};

QPoint CentreOf(const QRect& r) { return r.center(); }

// Types the path into the Open dialog and presses its Open button, as the player does.
void Choose(QFileDialog* dialog, const std::string& path) {
  dialog->selectFile(QString::fromStdString(path));
  auto* buttons = dialog->findChild<QDialogButtonBox*>();
  QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
  if (!open || !open->isEnabled()) {
    ADD_FAILURE() << "the Open button cannot be pressed for " << path;
    dialog->reject();
    return;
  }
  QTest::mouseClick(open, Qt::LeftButton);
}

// The window with real message boxes and the real Open dialog; the info dialogs are recorded.
EditorServices RealBoxes(QStringList* infoDialogs) {
  EditorServices services;
  services.RunDialog = [infoDialogs](QDialog& d) { *infoDialogs << d.objectName(); };
  return services;
}

void ExpectNear(const QPoint& actual, const QPoint& expected, const char* what) {
  EXPECT_LE((actual - expected).manhattanLength(), 2)
      << what << ": at " << actual.x() << "," << actual.y() << ", wanted " << expected.x() << "," << expected.y();
}

TEST(BoxesAndDialogs, StartUpMessagesAreCentredOnTheScreen) {
  TempFile wrong(std::vector<std::uint8_t>{0x00, 0x09, 0x08, 0x00}, "wrong.svg");
  TempFile held(TypicalSavefile().Build(), "held.svg");
  auto holder = OpenExclusiveReadWrite(held.Path());  // the copy of the program that has it open
  ASSERT_TRUE(holder);
  const std::string missing = wrong.Path() + ".missing";
  const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
  for (const std::string& path : {missing, held.Path(), wrong.Path()}) {
    SCOPED_TRACE(path);
    std::vector<Seen> seen;
    DialogHandler handler([&](QDialog* box) {
      seen.push_back({box->objectName(), box->windowTitle(), CentreOf(box->frameGeometry())});
      box->reject();
    });
    QStringList infoDialogs;
    TFormMain window({path}, RealBoxes(&infoDialogs));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Title, "Error");
    ExpectNear(seen[0].Centre, screenCentre, "the box");
    EXPECT_FALSE(window.isVisible());
  }
}

TEST(BoxesAndDialogs, BoxesAndTheOpenDialogAreCentredOnTheMainWindowTheInfoDialogsOnTheScreen) {
  TempFile file(TypicalSavefile().Build());
  QStringList infoDialogs;
  EditorServices services;  // every box and dialog real
  TFormMain window(QStringList(), services);
  std::vector<Seen> seen;
  DialogHandler handler([&](QDialog* dialog) {
    seen.push_back({dialog->objectName(), dialog->windowTitle(), CentreOf(dialog->frameGeometry())});
    if (auto* open = qobject_cast<QFileDialog*>(dialog); open && seen.size() == 4) {
      Choose(open, file.Path());
    } else {
      dialog->reject();
    }
  });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QCoreApplication::processEvents();  // the greeting About dialog
  // Away from the middle of the screen, so that the two centres differ.
  window.move(20, 10);
  QCoreApplication::processEvents();
  const QPoint windowCentre = CentreOf(window.frameGeometry());
  const QPoint screenCentre = window.screen()->availableGeometry().center();
  ASSERT_GT((windowCentre - screenCentre).manhattanLength(), 50);

  auto trigger = [&](const char* item) {
    auto* action = window.findChild<QAction*>(QString::fromLatin1(item));
    ASSERT_TRUE(action && action->isEnabled()) << item;
    action->trigger();
  };
  trigger("MenuItemCredits");
  trigger("MenuItemOpen");  // cancelled
  trigger("MenuItemOpen");  // the savefile chosen
  ASSERT_EQ(window.StatusText(1), "Editing character: Ab");
  trigger("MenuItemClose");  // the question to save, answered No

  const struct {
    const char* kind;
    const char* title;
    bool overWindow;
  } expected[] = {
      {"TFormAbout", "About Tovarin-32", false},
      {"TFormCredits", "Thanksgiving...", false},
      {"OpenDialog", "Open Ulvane savefile", true},
      {"OpenDialog", "Open Ulvane savefile", true},
      {"MessageBox", "Confirm", true},
  };
  ASSERT_EQ(seen.size(), std::size(expected));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(expected[i].title);
    EXPECT_EQ(seen[i].Kind, expected[i].kind);
    EXPECT_EQ(seen[i].Title, expected[i].title);
    ExpectNear(seen[i].Centre, expected[i].overWindow ? windowCentre : screenCentre, expected[i].kind);
  }
}

TEST(BoxesAndDialogs, TheMainWindowIsCentredWhenFirstShownThenStaysWhereThePlayerPutsIt) {
  QStringList infoDialogs;
  TFormMain window(QStringList(), RealBoxes(&infoDialogs));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ExpectNear(CentreOf(window.frameGeometry()), window.screen()->availableGeometry().center(), "the window");

  // Moved, then minimised and restored, or hidden and shown again: it stays where it was put.
  window.move(20, 10);
  QCoreApplication::processEvents();
  const QPoint put = window.pos();
  window.showMinimized();
  QCoreApplication::processEvents();
  window.showNormal();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.pos(), put);
  window.hide();
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.pos(), put);
  EXPECT_EQ(infoDialogs, QStringList({"TFormAbout"}));  // the greeting, once
}

TEST(BoxesAndDialogs, TextIsBlackInTheWindowAndTheInfoDialogsWhateverTheDesktopsColours) {
  // A dark desktop: light text everywhere.
  const QPalette desktop = QApplication::palette();
  QPalette dark = desktop;
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(role, Qt::white);
  }
  QApplication::setPalette(dark);

  QStringList infoDialogs;
  TFormMain window(QStringList(), RealBoxes(&infoDialogs));
  TFormAbout about(nullptr, AboutServices{nullptr, [] { return std::unique_ptr<MidiPlayer>(); }});
  TFormCredits credits;
  const struct {
    const QWidget* widget;
    QPalette::ColorRole role;
  } cases[] = {
      {window.findChild<QLabel*>(QStringLiteral("StatusPanel0")), QPalette::WindowText},
      {window.findChild<SpinEdit*>(QStringLiteral("SpinEditLevel")), QPalette::Text},
      {window.findChild<QToolButton*>(QStringLiteral("SpeedButtonOpen")), QPalette::ButtonText},
      {about.findChild<QLabel*>(QStringLiteral("LabelDescription")), QPalette::WindowText},
      {credits.findChild<QPlainTextEdit*>(QStringLiteral("MemoCredits")), QPalette::Text},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(c.widget);
    if (c.widget == nullptr) continue;
    SCOPED_TRACE(c.widget->objectName().toStdString());
    EXPECT_EQ(c.widget->palette().color(c.role), QColor(Qt::black));
  }
  QApplication::setPalette(desktop);
}

TEST(BoxesAndDialogs, TheKeyboardComesBackToTheWindowAfterTheOpenDialog) {
  TempFile file(TypicalSavefile().Build());
  MessageRecorder messages;
  QStringList infoDialogs;
  EditorServices services = RealBoxes(&infoDialogs);
  services.Messages = &messages;
  TFormMain window(QStringList(), services);
  int openDialogs = 0;
  bool choose = false;
  DialogHandler handler([&](QDialog* dialog) {
    auto* open = qobject_cast<QFileDialog*>(dialog);
    ASSERT_TRUE(open);
    ++openDialogs;
    if (choose) {
      Choose(open, file.Path());
    } else {
      open->reject();
    }
  });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Keys go where the keyboard is: to the window's focused control, or nowhere.
  auto press = [](int key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (target) QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::ControlModifier);
    QCoreApplication::processEvents();
  };

  press(Qt::Key_O);  // cancelled
  ASSERT_EQ(openDialogs, 1);
  EXPECT_EQ(QApplication::activeWindow(), &window);
  choose = true;
  press(Qt::Key_O);  // Ctrl+O works again at once; the savefile is chosen
  ASSERT_EQ(openDialogs, 2);
  EXPECT_EQ(QApplication::activeWindow(), &window);
  EXPECT_EQ(window.StatusText(1), "Editing character: Ab");
  press(Qt::Key_F4);  // and Ctrl+F4 closes it, after the question to save
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0].Title, "Confirm");
  EXPECT_EQ(window.StatusText(1), "");
  EXPECT_EQ(file.Read(), TypicalSavefile().Build());
}

TEST(BoxesAndDialogs, TheOpenDialogRefusesAFileThePlayerMayNotWrite) {
  TempFile writable(TypicalSavefile().Build(), "writable.svg");
  TempFile readOnly(TypicalSavefile().Build(), "readonly.svg");
  QFile::setPermissions(QString::fromStdString(readOnly.Path()), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
  // Where the rights of the user running the tests ignore file permissions, a file of the kernel
  // that no one may write stands in for the read-only savefile.
  std::string refused = readOnly.Path();
  if (::access(refused.c_str(), W_OK) == 0) refused = "/proc/sys/kernel/osrelease";
  if (::access(refused.c_str(), W_OK) == 0 || ::access(refused.c_str(), R_OK) != 0)
    GTEST_SKIP() << "no file here that this user may read and not write";

  MessageRecorder messages;
  QStringList infoDialogs;
  EditorServices services = RealBoxes(&infoDialogs);
  services.Messages = &messages;
  TFormMain window(QStringList(), services);
  bool stayedOpen = false;
  DialogHandler handler([&](QDialog* dialog) {
    auto* open = qobject_cast<QFileDialog*>(dialog);
    ASSERT_TRUE(open);
    Choose(open, refused);
    stayedOpen = open->isVisible() && open->result() != QDialog::Accepted;
    // The player then picks a savefile they may write, in the same dialog.
    Choose(open, writable.Path());
  });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.MenuItemOpenClick();

  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages.Messages.size(), 1u);
  const Message& refusal = messages.Messages[0];
  EXPECT_EQ(refusal.Kind, MessageKind::Warning);
  EXPECT_EQ(refusal.Title, "Warning");
  EXPECT_EQ(refusal.Text, "The file " + refused + " is read-only.");
  EXPECT_EQ(refusal.Buttons, ButtonOK);
  EXPECT_EQ(window.StatusText(1), "Editing character: Ab");
  EXPECT_TRUE(window.Pages()->isVisibleTo(&window));
  QFile::setPermissions(QString::fromStdString(readOnly.Path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(BoxesAndDialogs, OnlyTheFocusedFieldShowsASelectionAfterAnotherFileIsOpened) {
  TempFile first(TypicalSavefile().Build(), "first.svg");
  TempFile second(TypicalSavefile().Name("Other").Build(), "second.svg");
  QStringList infoDialogs;
  TFormMain window(QStringList{QString::fromStdString(first.Path())}, RealBoxes(&infoDialogs));
  DialogHandler handler([&](QDialog* dialog) {
    if (auto* open = qobject_cast<QFileDialog*>(dialog)) {
      Choose(open, second.Path());
    } else {
      dialog->reject();  // the question to save: No
    }
  });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The player tabs into Level, which selects its text, then closes the file and opens another.
  auto* level = window.findChild<SpinEdit*>(QStringLiteral("SpinEditLevel"));
  ASSERT_TRUE(level);
  window.Pages()->setCurrentIndex(0);
  level->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  ASSERT_TRUE(level->lineEdit()->hasSelectedText());
  auto press = [](Qt::Key key) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    if (target) QTest::keyClick(target, key, Qt::ControlModifier);
    QCoreApplication::processEvents();
  };
  press(Qt::Key_F4);
  ASSERT_EQ(window.StatusText(1), "");
  press(Qt::Key_O);
  ASSERT_EQ(window.StatusText(1), "Editing character: Other");
  window.Pages()->setCurrentIndex(0);
  for (SpinEdit* field : window.findChildren<SpinEdit*>()) {
    if (field->lineEdit()->hasSelectedText()) {
      EXPECT_TRUE(field->lineEdit()->hasFocus()) << field->objectName().toStdString() << " shows a selection";
    }
  }
}

}  // namespace
}  // namespace tovarin::test
