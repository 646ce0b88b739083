// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Every window of the program in its own light palette, whatever the desktop's colours: the text
// of every control stands out from what it is drawn on (a contrast of at least 4.5:1) on each page
// and in each dialog, box and menu, with the desktop in a dark and in a light palette.
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "dialogs/about_dialog.h"
#include "dialogs/credits_dialog.h"
#include "editor/application.h"
#include "editor/backups_dialog.h"
#include "editor/changes_dialog.h"
#include "editor/main_window.h"
#include "editor/page_control.h"
#include "savefile/messages.h"
#include "tests/testing/contrast.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"
#include "ui/message_box.h"

namespace tovarin::test {
namespace {

// The threshold ExpectReadable holds every text and background pair to; the check is EXPECT_GE, so
// a pair at exactly 4.5:1 passes.
constexpr double kLeastContrast = 4.5;

// One desktop theme for the tests to run under. Name becomes the suffix of each test's name
// through the generator in INSTANTIATE_TEST_SUITE_P, and Palette is made the application's palette
// before the program starts.
struct Desktop {
  const char* Name;
  QPalette Palette;
};

// Sets the same colours in the Active, Inactive and Disabled groups, so inactive and disabled
// controls also start from the dark desktop and not from Qt's defaults.
QPalette DarkDesktop() {
  QPalette dark;
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    dark.setColor(group, QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(group, QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(group, QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(group, QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(group, QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(group, QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(group, QPalette::ToolTipBase, QColor(0x20, 0x20, 0x20));
    dark.setColor(group, QPalette::ToolTipText, QColor(0xee, 0xee, 0xee));
    dark.setColor(group, QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(group, QPalette::HighlightedText, QColor(0xfc, 0xfc, 0xfc));
  }
  return dark;
}

// Each TEST_P of this fixture runs once for every Desktop listed in INSTANTIATE_TEST_SUITE_P
// below.
class Colours : public ::testing::TestWithParam<Desktop> {
 protected:
  // The desktop's palette, then the program's start, as on a desktop of that theme.
  void SetUp() override {
    // Keeps the palette from before the test so TearDown can put it back, and one desktop's
    // colours do not carry over into the next parameter or other suites in the same process.
    desktop_ = QApplication::palette();
    // The desktop palette goes in first, so SetUpApplication starts from it as it would on a
    // desktop of that theme.
    QApplication::setPalette(GetParam().Palette);
    SetUpApplication();
  }
  void TearDown() override { QApplication::setPalette(desktop_); }

  // An empty result fails too, so a window in which TextsIn finds no text cannot pass without
  // checking anything. Controls named in exempt are skipped, and a failure names the place, the
  // control and both colours.
  static void ExpectReadable(const QWidget* window, const QString& where, const QStringList& exempt = {}) {
    const std::vector<TextOnBackground> texts = TextsIn(window, exempt);
    EXPECT_FALSE(texts.empty()) << where.toStdString();
    for (const TextOnBackground& t : texts) {
      EXPECT_GE(t.Ratio, kLeastContrast) << where.toStdString() << ": " << t.Control.toStdString() << " "
                                         << t.Text.name().toStdString() << " on " << t.Background.name().toStdString();
    }
  }

 private:
  QPalette desktop_;
};

TEST_P(Colours, EveryPageOfTheWindow) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  TFormMain& window = editor.Window();
  PageControl* pages = window.Pages();
  // Each page is made current and pending events are processed before the scan, so the page's
  // controls are shown when TextsIn looks at them. The page's tab text labels any failure.
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    QCoreApplication::processEvents();
    ExpectReadable(&window, pages->shownText(page));
  }
}

TEST_P(Colours, MenusBoxesAndDialogs) {
  EditorHarness editor;
  TFormMain& window = editor.Window();

  // findChildren searches recursively, so nested menus are checked as well. Each one is popped up
  // and waited on until exposed, then hidden before the next.
  for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ExpectReadable(menu, menu->title());
    menu->hide();
  }

  // Two message boxes of different kinds, built from sample file names and error text.
  for (const Message& message :
       {texts::SaveFailed("x.svg", "No space left on device", texts::FileAfterFailure::AsBefore),
        texts::ChangedByAnotherProgram("x.svg", true)}) {
    // The unique_ptr deletes each box at the end of its iteration, so the two boxes are never
    // shown together.
    std::unique_ptr<QMessageBox> box(ui::CreateMessageBox(message, &window));
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    ExpectReadable(box.get(), QString::fromStdString(message.Title));
  }

  std::unique_ptr<QFileDialog> open(TFormMain::CreateOpenDialog(&window));
  open->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(open.get()));
  ExpectReadable(open.get(), QStringLiteral("Open dialog"));

  // The factory returns an empty pointer, so the dialog is checked with no MidiPlayer object
  // behind it.
  TFormAbout about(&window, AboutServices{nullptr, [] { return std::unique_ptr<MidiPlayer>(); }});
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  // The blinking title is decoration.
  ExpectReadable(&about, QStringLiteral("About"), {QStringLiteral("LabelTovarin"), QStringLiteral("Label32")});

  TFormCredits credits(&window);
  credits.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&credits));
  ExpectReadable(&credits, QStringLiteral("Credits"));

  // The Changes dialog is checked in both of its states: with no rows, which shows the no-changes
  // label, and with this single row, which shows the list.
  PendingChange level;
  level.Name = "Stats.Level";
  level.InFileText = "60";
  level.AfterSavingText = "50";
  level.Reason = PendingChange::Why::BroughtIntoRange;
  for (const std::vector<PendingChange>& rows : {std::vector<PendingChange>{}, std::vector<PendingChange>{level}}) {
    TFormChanges changes(&window, rows);
    changes.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&changes));
    ExpectReadable(&changes, rows.empty() ? QStringLiteral("No changes") : QStringLiteral("Changes"));
  }

  const std::unique_ptr<TFormBackups> dialog = test::OneBackupDialog(&window);
  TFormBackups& backups = *dialog;
  backups.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&backups));
  // The list must exist before its first row is selected, or the next line would dereference null.
  auto* list = backups.findChild<QTreeWidget*>(QStringLiteral("ListBackups"));
  ASSERT_TRUE(list);
  list->topLevelItem(0)->setSelected(true);  // the differences shown, Restore enabled
  ExpectReadable(&backups, QStringLiteral("Backups"));
}

// The Light desktop is the palette Qt derives from a white button colour. The lambda turns each
// Name into the test's suffix, as in Desktops/Colours.EveryPageOfTheWindow/Dark.
INSTANTIATE_TEST_SUITE_P(Desktops, Colours,
                         ::testing::Values(Desktop{"Dark", DarkDesktop()}, Desktop{"Light", QPalette(Qt::white)}),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tovarin::test
