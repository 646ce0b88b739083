// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The main window on the offscreen platform: start-up, the commands and their states, the
// page control, and what hiding the pages does to the field being edited.
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegion>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include "editor/field_bindings.h"
#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/spinedit.h"
#include "savefile/file_device.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"
#include "ui/message_box.h"

namespace tovarin::test {
namespace {

// Runs the main window through an EditorHarness, with or without a temp savefile on its command
// line, and checks its fixed layout, captions, menus and tab pages, the state of every command,
// and start-up failures recorded as messages instead of boxes. Further tests cover shortcuts and
// tool buttons, save, reload, close and exit with the save question, how hiding the pages leaves a
// field once, panels and display steps that follow the loaded parts, the open dialog, and message
// boxes built from Message values. kLevelOffset is where the stored Level is read back.
constexpr std::int64_t kLevelOffset = 14816;

// Builds an argument list holding only the temp file's path, in the form the harness and the
// window take.
QStringList Args(const TempFile& file) { return {QString::fromStdString(file.Path())}; }

// A missing action counts as disabled, so a renamed object shows as '-' in CommandState instead of
// crashing.
bool Enabled(const EditorHarness& h, const char* name) {
  auto* action = h.Find<QAction>(QString::fromLatin1(name));
  return action && action->isEnabled();
}

// The enabled and visible state of every command, as one comparable text.
std::string CommandState(const EditorHarness& h) {
  std::string s;
  for (const char* item : {"MenuItemOpen", "MenuItemClose", "MenuItemSave", "MenuItemSaveCopy", "MenuItemReload",
                           "MenuItemBackups", "MenuItemExit", "MenuItemAbout", "MenuItemCredits"}) {
    // item + 8 skips the MenuItem prefix, so MenuItemSaveCopy turns into "SaveCopy+ " or
    // "SaveCopy- ".
    s += std::string(item + 8) + (Enabled(h, item) ? "+ " : "- ");
  }
  for (const char* button : {"SpeedButtonOpen", "SpeedButtonClose", "SpeedButtonSave", "SpeedButtonReload"}) {
    auto* b = h.Find<QToolButton>(QString::fromLatin1(button));
    s +=
        std::string(button + 11) + (b && b->isVisibleTo(&h.Window()) ? "v" : "h") + (b && b->isEnabled() ? "+ " : "- ");
  }
  // The pages' visibility ends the string and is the last word of kNoFileState and kLoadedState.
  s += h.Window().Pages()->isVisibleTo(&h.Window()) ? "pages" : "nopages";
  return s;
}

// The part of `widget` that can be seen, in its own coordinates: its rectangle cut by each of its
// parents and less what the siblings stacked above it, or above any of its parents, cover.
QRegion VisibleRegion(const QWidget* widget) {
  QRegion region(widget->rect());
  // Climbs to the top-level window. origin maps each parent's rectangle into the widget's own
  // coordinates, so clipping at any level cuts the same region.
  for (const QWidget* w = widget; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    const QPoint origin = widget->mapTo(parent, QPoint());
    region &= parent->rect().translated(-origin);
    const QObjectList& siblings = parent->children();
    // Only siblings after w in child order are subtracted, since later children are stacked above
    // earlier ones; hidden siblings and separate windows cover nothing.
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
      const auto* above = qobject_cast<const QWidget*>(siblings[i]);
      if (above && above->isVisible() && !above->isWindow()) region -= above->geometry().translated(-origin);
    }
  }
  return region;
}

// Without a file, only Open, Exit and the two Info items are enabled, Open's tool button is shown
// instead of Close's, and the pages are hidden. With a file loaded (kLoadedState), Open and Close
// swap and everything else is enabled.
const char kNoFileState[] =
    "Open+ Close- Save- SaveCopy- Reload- Backups- Exit+ About+ Credits+ Openv+ Closeh- Savev- Reloadv- nopages";
const char kLoadedState[] =
    "Open- Close+ Save+ SaveCopy+ Reload+ Backups+ Exit+ About+ Credits+ Openh- Closev+ Savev+ Reloadv+ pages";

TEST(MainWindow, LayoutAndCaptions) {
  EditorHarness h;
  TFormMain& w = h.Window();
  EXPECT_EQ(w.windowTitle(), "Tovarin-32");
  EXPECT_EQ(w.objectName(), "FormMain");
  EXPECT_EQ(w.centralWidget()->size(), QSize(609, 434));
  EXPECT_EQ(w.centralWidget()->y(), w.menuBar()->height());
  EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the window cannot be resized";
  EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(w.font().pixelSize(), 11);

  // Open and Close share the spot 4,3 in the button panel; CommandState shows that only one of
  // them is visible at a time.
  const struct {
    const char* name;
    QRect geometry;
  } places[] = {
      {"PanelButtons", {0, 1, 81, 31}},     {"PanelBlank", {81, 1, 526, 31}},
      {"PageControl", {0, 32, 609, 385}},   {"StatusBar", {0, 416, 609, 18}},
      {"SpeedButtonOpen", {4, 3, 25, 25}},  {"SpeedButtonClose", {4, 3, 25, 25}},
      {"SpeedButtonSave", {28, 3, 25, 25}}, {"SpeedButtonReload", {52, 3, 25, 25}},
  };
  for (const auto& place : places) {
    auto* widget = h.Find<QWidget>(QString::fromLatin1(place.name));
    EXPECT_TRUE(widget) << place.name;
    if (widget == nullptr) continue;
    EXPECT_EQ(widget->geometry(), place.geometry) << place.name;
  }
  const struct {
    const char* button;
    const char* tooltip;
  } tips[] = {{"SpeedButtonOpen", "Open File"},
              {"SpeedButtonClose", "Close File"},
              {"SpeedButtonSave", "Save File"},
              {"SpeedButtonReload", "Undo changes (Reload File)"}};
  for (const auto& tip : tips) {
    auto* button = h.Find<QToolButton>(QString::fromLatin1(tip.button));
    EXPECT_EQ(button->toolTip(), tip.tooltip);
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
  }

  const struct {
    const char* item;
    const char* text;
    QKeySequence shortcut;
  } menu[] = {
      {"MenuItemOpen", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"MenuItemClose", "&Close", QKeySequence(Qt::CTRL | Qt::Key_F4)},
      {"MenuItemSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"MenuItemSaveCopy", "Save Copy &As...", QKeySequence()},
      {"MenuItemReload", "&Reload", QKeySequence()},
      {"MenuItemBackups", "&Backups...", QKeySequence()},
      {"MenuItemExit", "&Exit", QKeySequence(Qt::ALT | Qt::Key_F4)},
      {"MenuItemUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"MenuItemRedo", "&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
      {"MenuItemChanges", "&Changes...", QKeySequence(Qt::CTRL | Qt::Key_D)},
      {"MenuItemAbout", "&About", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {"MenuItemCredits", "&Thank you!", QKeySequence()},
  };
  for (const auto& m : menu) {
    auto* action = h.Find<QAction>(QString::fromLatin1(m.item));
    EXPECT_TRUE(action) << m.item;
    if (action == nullptr) continue;
    EXPECT_EQ(action->text(), m.text);
    EXPECT_EQ(action->shortcut(), m.shortcut) << m.item;
    // A menu item passes if it has no icon or does not show its icon in the menu.
    EXPECT_TRUE(action->icon().isNull() || !action->isIconVisibleInMenu()) << m.item << " shows a picture";
  }
  QStringList menus;
  for (QAction* top : w.menuBar()->actions()) menus << top->text();
  EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&Info"}));
  // The File menu's order; a separator has no name.
  QStringList fileItems;
  for (QAction* item : w.menuBar()->actions().first()->menu()->actions())
    fileItems << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
  EXPECT_EQ(fileItems, QStringList({"MenuItemOpen", "MenuItemClose", "MenuItemSave", "MenuItemSaveCopy",
                                    "MenuItemReload", "MenuItemBackups", "-", "MenuItemExit"}));

  const char* const sheets[] = {
      "TabSheetAttributesAndStats", "TabSheetBackgroundAndTime", "TabSheetCorruptionEffects",
      "TabSheetEquipment",          "TabSheetHistory",           "TabSheetIntrinsics",
      "TabSheetNonIntrinsics",      "TabSheetSkillsAndSpells",   "TabSheetSomeAchievementsAndExplorationMode"};
  const char* const shown[] = {"Attributes & Stats",
                               "Background & Elapsed Time",
                               "Corruption Effects",
                               "Equipment",
                               "History",
                               "Intrinsics",
                               "Non-Intrinsics",
                               "Skills & Spells",
                               "Some Achievements & Exploration Mode"};
  PageControl* pages = w.Pages();
  ASSERT_EQ(pages->count(), 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(pages->widget(i)->objectName(), sheets[i]);
    EXPECT_EQ(pages->shownText(i), shown[i]);
  }
  // shownText is the plain caption, while tabText keeps the doubled ampersand, because a single &
  // in a Qt tab text marks a mnemonic.
  EXPECT_EQ(pages->tabText(0), "Attributes && Stats");

  EXPECT_EQ(w.StatusText(0), "Tovarin-32 v1.10.16pr2");
  EXPECT_EQ(h.Find<QLabel>("StatusPanel0")->width(), 133);
  EXPECT_EQ(h.Find<QLabel>("StatusPanel1")->width(), 170);
}

TEST(MainWindow, TheStatusBarShowsTheWholeNameAndKeepsRoomForTheProgress) {
  // The widest twelve letters, and a short name for which the panel keeps its width.
  for (const char* name : {"WWWWWWWWWWWW", "Ann"}) {
    SCOPED_TRACE(name);
    TempFile file(TypicalSavefile().Name(name).Build());
    EditorHarness h({QString::fromStdString(file.Path())});
    auto* panel1 = h.Find<QLabel>("StatusPanel1");
    auto* panel2 = h.Find<QLabel>("StatusPanel2");
    ASSERT_EQ(panel1->text(), QStringLiteral("Editing character: ") + name);
    // This is the width the label needs for its whole text in its own font; the contents rect
    // minus the indent on both sides must be at least that wide.
    const int textWidth = panel1->fontMetrics().horizontalAdvance(panel1->text());
    EXPECT_GE(panel1->contentsRect().width() - 2 * panel1->indent(), textWidth) << "the name is cut";
    EXPECT_GE(panel1->width(), 170);
    EXPECT_GE(panel2->width(), 150);
    // Panel 2 starts 3 pixels after panel 1 and ends on the status bar's last pixel, so a panel 1
    // widened for a long name must not overlap it.
    EXPECT_EQ(panel2->x(), panel1->geometry().right() + 3);
    EXPECT_EQ(panel2->geometry().right(), h.Find<QWidget>("StatusBar")->width() - 1);
    // Closing the file gives the panel its width back.
    h.Close();
    EXPECT_EQ(panel1->width(), 170);
  }
}

TEST(MainWindow, TabsWrapAndLeaveRoomForThePages) {
  EditorHarness h;
  PageControl* pages = h.Window().Pages();
  // Nine captions in 609 pixels need at least two rows, yet the page area must still keep at least
  // 601 x 337.
  EXPECT_GE(pages->rowCount(), 2);
  EXPECT_GE(pages->pageRect().width(), 601);
  EXPECT_GE(pages->pageRect().height(), 337);
  for (int i = 0; i < pages->count(); ++i) {
    const QRect tab = pages->tabRect(i);
    // Each tab must lie wholly in the strip above the page area and overlap no later tab.
    EXPECT_TRUE(QRect(0, 0, 609, pages->pageRect().top()).contains(tab)) << "tab " << i << " is cut off";
    for (int j = i + 1; j < pages->count(); ++j) EXPECT_FALSE(tab.intersects(pages->tabRect(j)));
  }
  // The active tab's row sits next to the page.
  for (int page : {0, 8, 3}) {
    pages->setCurrentIndex(page);
    const int bottom = pages->tabRect(page).bottom();
    // No tab's bottom lies below the active tab's bottom, so the active row is the lowest one,
    // next to the page.
    for (int i = 0; i < pages->count(); ++i) EXPECT_LE(pages->tabRect(i).bottom(), bottom);
  }
}

TEST(MainWindow, EveryPageIsWhollyVisible) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h(Args(file));
  PageControl* pages = h.Window().Pages();
  // The page control itself must be covered by no later sibling anywhere.
  EXPECT_EQ(VisibleRegion(pages), QRegion(pages->rect())) << "the page frame is covered";
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    const QWidget* sheet = pages->widget(i);
    SCOPED_TRACE(sheet->objectName().toStdString());
    const QRegion visible = VisibleRegion(sheet);
    EXPECT_GE(visible.boundingRect().width(), 601);
    EXPECT_GE(visible.boundingRect().height(), 337);
    // content is the union of the sheet's visible direct children; any part of it outside the
    // visible region is reported as a box, which must be empty.
    QRect content;
    for (const QWidget* child : sheet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisibleTo(sheet)) content |= child->geometry();
    // Every label whose name starts with Image must have its picture loaded.
    for (const QLabel* picture : sheet->findChildren<QLabel*>(QRegularExpression("^Image")))
      EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
    const QRect hidden = (QRegion(content) - visible).boundingRect();
    EXPECT_TRUE(hidden.isEmpty()) << "hidden: " << hidden.x() << "," << hidden.y() << " " << hidden.width() << " x "
                                  << hidden.height() << " of the page's " << content.width() << " x "
                                  << content.height();
  }
}

TEST(MainWindow, TabsAnswerMouseAndKeyboard) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h(Args(file));
  TFormMain& w = h.Window();
  PageControl* pages = w.Pages();
  // tabRect is given in the page control's coordinates, so the header's position is subtracted to
  // click inside the header itself.
  QTest::mouseClick(pages->tabHeader(), Qt::LeftButton, {}, pages->tabRect(6).center() - pages->tabHeader()->pos());
  EXPECT_EQ(w.ActivePage(), 6);
  EXPECT_TRUE(pages->tabHeader()->hasFocus());
  // Arrow keys move one tab from 6: Left gives 5, and two Rights then give 7.
  QTest::keyClick(pages->tabHeader(), Qt::Key_Left);
  EXPECT_EQ(w.ActivePage(), 5);
  QTest::keyClick(pages->tabHeader(), Qt::Key_Right);
  QTest::keyClick(pages->tabHeader(), Qt::Key_Right);
  EXPECT_EQ(w.ActivePage(), 7);

  // Ctrl+Tab and Ctrl+Shift+Tab from inside a page, wrapping round.
  auto* level = h.Find<SpinEdit>("SpinEditLevel");
  ASSERT_TRUE(level);
  h.Focus(level);
  // With the focus in Level, Ctrl+Tab must give page 1, and two Ctrl+Shift+Tab presses then give 0
  // and, wrapping, 8.
  QTest::keyClick(level->lineEdit(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w.ActivePage(), 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w.ActivePage(), 0);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(w.ActivePage(), 8);
}

// The window is built directly and never shown, with messages and dialogs recorded. This shows
// that the command-line file is loaded in the constructor, page 1 included, while the About
// greeting waits for the window to appear.
TEST(MainWindow, CommandLineFileIsLoadedBeforeTheWindowShows) {
  TempFile file(TypicalSavefile().Build());
  MessageRecorder recorder;
  EditorServices services;
  services.Messages = &recorder;
  QStringList dialogs;
  // Records each dialog's object name instead of running it.
  services.RunDialog = [&](QDialog& d) { dialogs << d.objectName(); };
  TFormMain window(Args(file), services);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.StatusText(1), "Editing character: Ab");
  EXPECT_EQ(window.ActivePage(), 1);
  EXPECT_TRUE(window.Pages()->isVisibleTo(&window));
  EXPECT_TRUE(recorder.Messages.empty());
  EXPECT_TRUE(dialogs.isEmpty()) << "no greeting before the window is on screen";
}

TEST(MainWindow, StartWithAFileThenGreetOnce) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h(Args(file));
  TFormMain& w = h.Window();
  EXPECT_EQ(w.StatusText(1), "Editing character: Ab");
  EXPECT_EQ(w.StatusText(2), "");
  EXPECT_EQ(w.ActivePage(), 1);
  EXPECT_EQ(CommandState(h), kLoadedState);
  // The greeting opens exactly once at start-up, as the About dialog.
  EXPECT_EQ(h.DialogsOpened(), QStringList({"TFormAbout"}));

  // Neither another window taking the focus, nor a dialog, nor a message brings it back.
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  h.Find<QAction>("MenuItemCredits")->trigger();
  h.Save();
  // Only Credits was added: activating the window again and saving opened no second greeting.
  EXPECT_EQ(h.DialogsOpened(), QStringList({"TFormAbout", "TFormCredits"}));
  h.Find<QAction>("MenuItemAbout")->trigger();
  EXPECT_EQ(h.DialogsOpened(), QStringList({"TFormAbout", "TFormCredits", "TFormAbout"}));
}

TEST(MainWindow, StartWithoutAFile) {
  EditorHarness h;
  EXPECT_EQ(CommandState(h), kNoFileState);
  EXPECT_EQ(h.Window().StatusText(1), "");
  EXPECT_TRUE(h.Messages().Messages.empty());
  EXPECT_EQ(h.DialogsOpened(), QStringList({"TFormAbout"}));
  // Close, Save and Reload cannot be reached without a file.
  QTest::keyClick(&h.Window(), Qt::Key_F4, Qt::ControlModifier);
  QTest::keyClick(&h.Window(), Qt::Key_S, Qt::ControlModifier);
  // Neither shortcut raised a save question or any other message, and the state string is
  // unchanged.
  EXPECT_TRUE(h.Messages().Messages.empty());
  EXPECT_EQ(CommandState(h), kNoFileState);
}

TEST(MainWindow, StartupFailures) {
  // A few bytes the editor must reject as not a savefile, though the file itself opens.
  TempFile wrong(std::vector<std::uint8_t>{0x00, 0x09, 0x08, 0x00, 0x41, 0x42}, "wrong.svg");
  TempFile held(TypicalSavefile().Build(), "held.svg");
  // Holding held.svg open exclusively makes the editor's own open fail even though its content is
  // valid.
  auto holder = OpenExclusiveReadWrite(held.Path());
  ASSERT_TRUE(holder);
  // A path next to an existing file, naming nothing on disk.
  const std::string missing = wrong.Path() + ".missing";
  // A file that cannot be opened is reported with Abort, and a readable file with the wrong
  // content with Cancel. Every case leaves the no-file state and the single greeting.
  const struct {
    std::string path;
    std::string text;
    unsigned buttons;
  } cases[] = {
      {missing, "I couldn't open the file " + missing, ButtonAbort},
      {held.Path(), "I couldn't open the file " + held.Path(), ButtonAbort},
      {wrong.Path(), "The file " + wrong.Path() + " is not an Ulvane 0.9.9 savefile", ButtonCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EditorHarness h({QString::fromStdString(c.path)});
    EXPECT_EQ(h.Messages().Messages.size(), 1u);
    // Skips the field checks when no message came, so an empty list is never indexed.
    if (h.Messages().Messages.empty()) continue;
    const Message& m = h.Messages().Messages[0];
    EXPECT_EQ(m.Kind, MessageKind::Error);
    EXPECT_EQ(m.Title, "Error");
    EXPECT_EQ(m.Text, c.text);
    EXPECT_EQ(m.Buttons, c.buttons);
    EXPECT_EQ(CommandState(h), kNoFileState);
    EXPECT_EQ(h.Window().StatusText(1), "");
    EXPECT_EQ(h.DialogsOpened(), QStringList({"TFormAbout"}));
  }
  // The file with the wrong signature was let go at once.
  EXPECT_TRUE(OpenExclusiveReadWrite(wrong.Path()));
}

TEST(MainWindow, ShortcutsFollowTheCommandState) {
  TempFile first(TypicalSavefile().Build(), "first.svg");
  TempFile second(TypicalSavefile().Name("Other").Build(), "second.svg");
  EditorHarness h;
  TFormMain& w = h.Window();

  // With no path answered, Ctrl+O must leave the no-file state and an empty status.
  h.SetOpenDialogAnswer(std::nullopt);  // cancelled
  QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(CommandState(h), kNoFileState);
  EXPECT_EQ(w.StatusText(1), "");

  h.SetOpenDialogAnswer(QString::fromStdString(first.Path()));
  QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(CommandState(h), kLoadedState);
  EXPECT_EQ(w.StatusText(1), "Editing character: Ab");
  EXPECT_EQ(w.State().FileName, first.Path());

  // Open is disabled: Ctrl+O does nothing, the other file is not touched.
  h.SetOpenDialogAnswer(QString::fromStdString(second.Path()));
  QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(w.State().FileName, first.Path());
  EXPECT_TRUE(h.Messages().Messages.empty());
  // second.svg can still be taken exclusively, which shows the disabled Open never opened it.
  EXPECT_TRUE(OpenExclusiveReadWrite(second.Path()));

  // Ctrl+F4 closes, after the save question.
  QTest::keyClick(&w, Qt::Key_F4, Qt::ControlModifier);
  // Close asks the save question once, even though nothing was edited.
  ASSERT_EQ(h.Messages().Messages.size(), 1u);
  EXPECT_EQ(h.Messages().Messages[0].Text, "Do you want to save the file " + first.Path());
  EXPECT_EQ(h.Messages().Messages[0].Kind, MessageKind::Confirmation);
  EXPECT_EQ(CommandState(h), kNoFileState);
  EXPECT_EQ(w.StatusText(1), "");
  EXPECT_TRUE(OpenExclusiveReadWrite(first.Path())) << "the file is released at close";

  // The tool buttons run the same commands.
  h.SetOpenDialogAnswer(QString::fromStdString(second.Path()));
  // The tool buttons go through the same dialog answer as the menu, so Open loads second.svg and
  // shows its name.
  h.Click(h.Find<QToolButton>("SpeedButtonOpen"));
  EXPECT_EQ(w.StatusText(1), "Editing character: Other");
  h.Click(h.Find<QToolButton>("SpeedButtonClose"));
  EXPECT_EQ(CommandState(h), kNoFileState);
}

TEST(MainWindow, SaveAndReloadKeepThePage) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h(Args(file));
  TFormMain& w = h.Window();
  auto* level = h.Find<SpinEdit>("SpinEditLevel");
  ASSERT_TRUE(level);

  // Typed and saved without leaving the field: the normalised value is stored.
  h.TypeInto(level, "75");
  w.SetActivePage(4);
  // 75 comes back as 50 once the page turns, because leaving the field normalises it.
  EXPECT_EQ(level->text(), "50") << "turning the page leaves the field";
  h.TypeInto(level, "075");
  w.SetActivePage(6);
  h.TypeInto(h.Find<SpinEdit>("SpinEditBlessed"), "3");
  h.Save();
  EXPECT_EQ(w.ActivePage(), 6);
  // The 075 typed into Level before the save reaches the file as 50.
  EXPECT_EQ(Int32At(file.Read(), kLevelOffset), 50);
  EXPECT_EQ(w.StatusText(2), "Min: 0 ; Max: 2147483647 ; -1 = permanent") << "the focus is back in Blessed";
  EXPECT_EQ(w.StatusText(1), "Editing character: Ab");

  // Reload discards what was not saved and keeps the page.
  w.SetActivePage(0);
  h.TypeInto(level, "12");
  h.Leave();
  // The in-memory Level is also set to 12, so Reload has to replace the state from disk and not
  // only the field's text.
  w.State().Stats.Level = 12;
  w.SetActivePage(3);
  h.Reload();
  EXPECT_EQ(w.ActivePage(), 3);
  // Both the state and the field return to the 50 saved above.
  EXPECT_EQ(w.State().Stats.Level, 50);
  EXPECT_EQ(level->text(), "50");
  EXPECT_EQ(CommandState(h), kLoadedState);
}

TEST(MainWindow, CloseAndExitAskToSave) {
  const struct {
    const char* command;
    Button answer;
    std::int32_t stored;  // Level on disk afterwards
  } cases[] = {
      {"MenuItemClose", ButtonNo, 20},
      {"MenuItemClose", ButtonYes, 33},
      {"MenuItemExit", ButtonNo, 20},
      {"MenuItemExit", ButtonYes, 33},
  };
  // Each case saves Level 20 first and then types 33 without saving. No must leave the file byte
  // for byte as saved, and Yes must store 33.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + (c.answer == ButtonYes ? " yes" : " no"));
    TempFile file(TypicalSavefile().Build());
    EditorHarness h(Args(file));
    auto* level = h.Find<SpinEdit>("SpinEditLevel");
    h.TypeInto(level, "20");
    h.Save();
    const std::vector<std::uint8_t> saved = file.Read();
    h.TypeInto(level, "33");
    h.Messages().Answer = c.answer;
    h.Find<QAction>(c.command)->trigger();
    // Lets work queued by the command run before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(h.Messages().Messages.size(), 1u);
    if (h.Messages().Messages.empty()) continue;
    EXPECT_EQ(h.Messages().Messages[0].Text, "Do you want to save the file " + file.Path());
    EXPECT_EQ(h.Messages().Messages[0].Buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(Int32At(file.Read(), kLevelOffset), c.stored);
    if (c.answer == ButtonNo) {
      EXPECT_EQ(file.Read(), saved);
    }
    EXPECT_FALSE(h.Window().State().IsOpen());
    EXPECT_TRUE(OpenExclusiveReadWrite(file.Path()));
    // Either way the file is closed and released, but only Close keeps the window on screen; Exit
    // hides it.
    EXPECT_EQ(h.Window().isVisible(), std::strcmp(c.command, "MenuItemClose") == 0);
  }
}

TEST(MainWindow, HidingThePagesLeavesTheFieldOnce) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h(Args(file));
  TFormMain& w = h.Window();
  // A field of the test's own on a page, with an exit handler that counts.
  auto* sheet = w.Pages()->widget(4);
  // The probe is owned by sheet 4 and placed at 500,300, inside the page area.
  auto* field = new SpinEdit(sheet);
  field->setObjectName("SpinEditProbe");
  field->setRange(1, 50);
  field->setGeometry(500, 300, 60, 21);
  field->show();
  int exits = 0;
  // Bound with Level's enter handler and an empty value reference; the exit handler counts its
  // calls and clamps the text into 1 to 50.
  w.Fields().BindSpinEdit(
      field, EnterHandler::SpinEditLevelEnter, [] { return ValueRef{}; },
      [&] {
        ++exits;
        field->normalize();
      });

  h.TypeInto(field, "75");
  EXPECT_EQ(w.StatusText(2), "Min: 1 ; Max: 50");
  // HidePages must run the exit at once, clamping 75 to 50 and clearing the field's hint from the
  // status bar.
  w.HidePages();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(field->text(), "50");
  EXPECT_EQ(w.StatusText(2), "");
  w.ShowPages();
  QCoreApplication::processEvents();
  EXPECT_EQ(exits, 1) << "no second exit when the focus goes away afterwards";

  // Entered again, it is left again.
  h.TypeInto(field, "0");
  h.Leave();
  EXPECT_EQ(exits, 2);
  // Leaving with 0 clamps up to the minimum, 1.
  EXPECT_EQ(field->text(), "1");

  // A window that is not active gets no focus events: hiding still runs the exit at once.
  h.TypeInto(field, "99");
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // Even while another window is active, hiding the pages calls the exit a third time and clamps
  // 99 to 50.
  w.HidePages();
  EXPECT_EQ(exits, 3);
  EXPECT_EQ(field->text(), "50");
}

TEST(MainWindow, LoadedFlagsShowAndHidePanels) {
  // The turn counter below 3 keeps the Equipment table from loading.
  SavefileBuilder builder = TypicalSavefile();
  TempFile noEquipment(builder.TurnCounter(2).Build());
  EditorHarness h(Args(noEquipment));
  TFormMain& w = h.Window();
  ASSERT_FALSE(w.State().EquipmentLoaded());
  auto* panel = h.Find<QWidget>("PanelEquipment");
  ASSERT_TRUE(panel);
  auto* probe = new QLabel("probe", panel);  // a control of the panel
  probe->show();
  // Uses the window's own Item Number label if it has one; otherwise one is added to sheet 3 so
  // that hiding it can still be checked.
  auto* navigation = w.findChild<QWidget*>("LabelItemNumber1");
  if (!navigation) {
    navigation = new QLabel("Item Number:", w.Pages()->widget(3));
    navigation->setObjectName("LabelItemNumber1");
    navigation->show();
  }
  h.Messages().Messages.clear();
  // Reloading the same short file hides every child of the Equipment panel again, including the
  // probe added after the first load, and records a warning.
  h.Reload();
  EXPECT_FALSE(probe->isVisibleTo(panel));
  EXPECT_TRUE(navigation->isHidden());
  EXPECT_FALSE(panel->isHidden()) << "the frame stays";
  for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    EXPECT_FALSE(child->isVisibleTo(panel));
  // Navigation controls are checked only where the window has them.
  for (const char* name : {"BitBtnFirst", "BitBtnLast", "BitBtnNext", "BitBtnPrevious", "LabelItemNumber2"}) {
    if (auto* control = w.findChild<QWidget*>(name)) {
      EXPECT_TRUE(control->isHidden()) << name;
    }
  }
  ASSERT_FALSE(h.Messages().Messages.empty());
  EXPECT_EQ(h.Messages().Messages.back().Kind, MessageKind::Warning);

  // The same window with a complete file shows them again; the lookup lists stay hidden.
  h.Close();
  TempFile typical(TypicalSavefile().Build());
  h.SetOpenDialogAnswer(QString::fromStdString(typical.Path()));
  h.Find<QAction>("MenuItemOpen")->trigger();
  ASSERT_TRUE(w.State().EquipmentLoaded());
  EXPECT_TRUE(probe->isVisibleTo(panel));
  EXPECT_FALSE(navigation->isHidden());
  // These lists are checked only where present, and must stay hidden even with Equipment loaded.
  for (const char* name :
       {"ComboBoxMonsterIndex", "ComboBoxObjectIndex", "ComboBoxEquipmentSpellbookIndex", "ComboBoxEarlyChildhood",
        "ComboBoxChildhood", "ComboBoxYouth", "ComboBoxYoungAdulthood", "ComboBoxSpellsSpellbookIndex"}) {
    if (auto* list = w.findChild<QWidget*>(name)) {
      EXPECT_TRUE(list->isHidden()) << name;
    }
  }
}

TEST(MainWindow, DisplayStepsRunInTheirOrderWhileTheirPartIsLoaded) {
  TempFile file(TypicalSavefile().TurnCounter(2).Build());
  EditorHarness h(Args(file));
  TFormMain& w = h.Window();
  std::vector<std::string> ran;
  // Adds a step for every part, in index order, each recording its part's name.
  for (int i = 0; i < kDataPartCount; ++i) {
    const auto part = static_cast<DataPart>(i);
    w.Fields().AddDisplayStep(part, [&ran, part](bool) { ran.push_back(DataPartName(part)); });
  }
  // DisplayAll calls the steps of loaded parts only, in their order. With turn counter 2,
  // Equipment's step never runs, which leaves the 13 names below.
  w.DisplayAll();
  const std::vector<std::string> expected = {
      "Achievements", "Attributes",    "Stats",  "Background", "ElapsedTime",  "CorruptionEffects", "History",
      "Intrinsics",   "NonIntrinsics", "Skills", "Spells",     "WeaponSkills", "Exploration"};
  EXPECT_EQ(ran, expected) << "Equipment is not loaded and has no step";
}

TEST(MainWindow, OpenDialogSettings) {
  // Built without a parent and owned here; it must preselect the savefile filter and allow picking
  // only an existing file.
  std::unique_ptr<QFileDialog> dialog(TFormMain::CreateOpenDialog(nullptr));
  EXPECT_EQ(dialog->windowTitle(), "Open Ulvane savefile");
  EXPECT_EQ(dialog->nameFilters(), QStringList({"Ulvane savefiles (*.svg)", "All files (*)"}));
  EXPECT_EQ(dialog->selectedNameFilter(), "Ulvane savefiles (*.svg)");
  EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
  EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
}

TEST(MainWindow, ReadOnlyFileChosenFailsToOpen) {
  TempFile file(TypicalSavefile().Build());
  QFile::setPermissions(QString::fromStdString(file.Path()), QFileDevice::ReadOwner);
  // If this account can still open the read-only file exclusively, the failure cannot be produced,
  // so the test is skipped.
  if (OpenExclusiveReadWrite(file.Path())) GTEST_SKIP() << "running with rights that ignore file permissions";
  EditorHarness h;
  h.SetOpenDialogAnswer(QString::fromStdString(file.Path()));
  h.Find<QAction>("MenuItemOpen")->trigger();
  ASSERT_EQ(h.Messages().Messages.size(), 1u);
  EXPECT_EQ(h.Messages().Messages[0].Text, "I couldn't open the file " + file.Path());
  EXPECT_EQ(CommandState(h), kNoFileState);
  // Gives the owner write permission back before the temp file goes out of scope.
  QFile::setPermissions(QString::fromStdString(file.Path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(MessageBoxes, KindsButtonsAndAnswers) {
  // Each kind maps to a Qt icon. The last row asks for five buttons to check their left-to-right
  // order, and that OK is the default and Cancel the escape button when both are present.
  const struct {
    MessageKind kind;
    QMessageBox::Icon icon;
    unsigned buttons;
    QStringList captions;
    const char* enter;
    const char* escape;
  } cases[] = {
      {MessageKind::Error, QMessageBox::Critical, ButtonAbort, {"&Abort"}, "&Abort", "&Abort"},
      {MessageKind::Confirmation, QMessageBox::Question, ButtonYes | ButtonNo, {"&Yes", "&No"}, "&Yes", "&No"},
      {MessageKind::Warning, QMessageBox::Warning, ButtonOK, {"OK"}, "OK", "OK"},
      {MessageKind::Information,
       QMessageBox::Information,
       ButtonHelp | ButtonCancel | ButtonOK | ButtonNo | ButtonYes,
       {"&Yes", "&No", "OK", "Cancel", "&Help"},
       "OK",
       "Cancel"},
  };
  QWidget parent;
  for (const auto& c : cases) {
    Message m;
    m.Kind = c.kind;
    m.Title = TitleOf(c.kind);
    // CR LF pairs must become plain newlines while the bold tags stay literal, because the box
    // shows plain text.
    m.Text = "first line\r\n\r\n<b>third</b> line";
    m.Buttons = c.buttons;
    std::unique_ptr<QMessageBox> box(ui::CreateMessageBox(m, &parent));
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->windowTitle(), QString::fromLatin1(TitleOf(c.kind)));
    EXPECT_EQ(box->text(), "first line\n\n<b>third</b> line");
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    // The box is shown so its buttons get laid-out positions, which the sort by x relies on.
    box->show();
    QList<QAbstractButton*> buttons = box->buttons();
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    QStringList captions;
    for (auto* b : buttons) captions << b->text();
    EXPECT_EQ(captions, c.captions);
    EXPECT_TRUE(box->defaultButton()) << c.enter;
    EXPECT_TRUE(box->escapeButton()) << c.escape;
    if (box->defaultButton()) {
      EXPECT_EQ(box->defaultButton()->text(), c.enter);
    }
    if (box->escapeButton()) {
      EXPECT_EQ(box->escapeButton()->text(), c.escape);
    }
    box->hide();
  }

  // Escape and closing the box answer the escape button; Enter the default one.
  Message question = texts::ConfirmSave("/tmp/x.svg");
  for (const auto& [key, expected] : {std::pair{Qt::Key_Escape, ButtonNo}, std::pair{Qt::Key_Return, ButtonYes}}) {
    std::unique_ptr<QMessageBox> box(ui::CreateMessageBox(question, &parent));
    box->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    QTest::keyClick(box.get(), key);
    EXPECT_EQ(ui::AnswerOf(*box, question.Buttons), expected);
  }
  std::unique_ptr<QMessageBox> box(ui::CreateMessageBox(question, &parent));
  box->open();
  // Closing the box without a key counts as the escape button, No.
  box->close();
  EXPECT_EQ(ui::AnswerOf(*box, question.Buttons), ButtonNo);

  // A box may name its own default button: in the questions before a save overwrites another
  // program's writes or saves without a backup, Enter and Escape both answer No.
  Message ownDefault = question;
  ownDefault.Default = ButtonNo;
  for (const Message& careful : {ownDefault, texts::ChangedByAnotherProgram("/tmp/x.svg", false),
                                 texts::BackupFailed("/tmp/x.svg", "Permission denied", true)}) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      std::unique_ptr<QMessageBox> carefulBox(ui::CreateMessageBox(careful, &parent));
      carefulBox->open();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(carefulBox.get()));
      ASSERT_TRUE(carefulBox->defaultButton());
      EXPECT_EQ(carefulBox->defaultButton()->text(), "&No");
      QTest::keyClick(carefulBox.get(), key);
      // Return, the keypad Enter and Escape must all give No for each of the three messages.
      EXPECT_EQ(ui::AnswerOf(*carefulBox, careful.Buttons), ButtonNo) << key << careful.Text;
    }
  }
}

}  // namespace
}  // namespace tovarin::test
