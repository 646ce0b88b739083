// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What a screen reader hears of the window, through Qt's accessibility layer (what AT-SPI and Orca
// read on Linux), and what the keyboard alone reaches.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "dialogs/about_dialog.h"
#include "dialogs/credits_dialog.h"
#include "editor/backups_dialog.h"
#include "editor/changes_dialog.h"
#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pick_list.h"
#include "editor/spin_button.h"
#include "editor/spinedit.h"
#include "savefile/messages.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/screen_reader.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"
#include "ui/message_box.h"

namespace tovarin::test {
namespace {

// Every stop of the Tab key on every page, in tab order, with what a screen reader calls it.
struct Stop {
  // The page index, compared with the loop index over PageControl pages, from 0 to 8 here.
  int Page;
  // The object name of the owning control, compared with Owner(focused)->objectName(), so a
  // numeric field is listed under its SpinEdit name and not under its inner text box.
  const char* Control;
  // The accessible Name expected on the focused widget's interface, decoded as UTF-8.
  const char* Name;
};
// Each entry is one Tab stop, and the order within a page matters: the test keeps only the entries
// whose Page matches and compares the i-th of them with the i-th control that Tab reaches. A new
// control therefore goes in at its tab position, under its own page index.
const Stop kStops[] = {
    {0, "ComboBoxAttributeName", "Attribute"},
    {0, "SpinEditAttributeValue", "Attribute value"},
    {0, "ComboBoxMaxAttributeName", "Maximum attribute"},
    {0, "SpinEditMaxAttributeValue", "Maximum attribute value"},
    {0, "SpinEditLevel", "Level"},
    {0, "SpinEditExperience", "Experience"},
    {0, "SpinEditHP", "HP"},
    {0, "SpinEditMaxHP", "Max. HP"},
    {0, "SpinEditPP", "PP"},
    {0, "SpinEditMaxPP", "Max. PP"},
    {0, "SpinEditSpeed", "Speed"},
    {0, "SpinEditTurnsHP", "Turns needed to heal 1 HP"},
    {0, "SpinEditTurnsPP", "Turns needed to regenerate 1 PP"},
    {0, "SpinEditSatiation", "Satiation Level"},
    {0, "SpinEditAlcohol", "Alcohol level"},
    {0, "SpinEditCorruption", "Corruption"},
    {0, "SpinEditCompanionsKilled", "Companions killed"},
    {0, "SpinEditAlignment", "Alignment"},
    {1, "ComboBoxRace", "Race"},
    {1, "ComboBoxClass", "Class"},
    {1, "ComboBoxSex", "Sex"},
    {1, "ComboBoxEyeColor", "Eye Color"},
    {1, "ComboBoxHairColor", "Hair Color"},
    {1, "ComboBoxComplexion", "Complexion"},
    {1, "SpinEditHeight", "Height"},
    {1, "SpinEditWeight", "Weight"},
    {1, "SpinEditAge", "Age"},
    {1, "SpinEditUnnaturalAge", "Unnatural Age"},
    {1, "SpinEditScars", "Scars"},
    {1, "SpinEditBirthdayDay", "Birthday / Day"},
    {1, "ComboBoxBirthdayMonth", "Birthday / Month"},
    {1, "SpinEditYears", "Years"},
    {1, "SpinEditDays", "Days"},
    {1, "SpinEditHours", "Hours"},
    {1, "SpinEditMinutes", "Minutes"},
    {1, "SpinEditSeconds", "Seconds"},
    {2, "CheckBoxTeleport", "Your close attunement to corrupted astral space allows teleportation"},
    {3, "ComboBoxObjectName", "Object"},
    {3, "EditName", "Name"},
    {3, "SpinEditInstances", "Instances"},
    {3, "ComboBoxAttributeModified", "Attribute modified"},
    {3, "SpinEditModifierOrReadTimes", "Modifier"},
    {3, "SpinEditPVModifier", "PV Modifier"},
    {3, "SpinEditDVModifier", "DV Modifier"},
    {3, "SpinEditMeleeHitBonus", "Melee hit bonus"},
    {3, "SpinEditMeleeDamageBonus", "Melee damage bonus"},
    {3, "SpinEditMissileHitBonus", "Missile hit bonus"},
    {3, "SpinEditMissileDamageBonus", "Missile damage bonus"},
    {3, "ComboBoxBlessingState", "Blessing state"},
    {3, "CheckBoxBlessingStateKnown", "Blessing state known"},
    {3, "SpinEditPoisoned", "Poisoned"},
    {3, "BitBtnFirst", "First item"},
    {3, "BitBtnPrevious", "Previous item"},
    {3, "BitBtnNext", "Next item"},
    {3, "BitBtnLast", "Last item"},
    {4, "ComboBoxHistoryOption", "History option"},
    {4, "SpinButtonHistoryOption", "History text"},
    {5, "CheckBoxAcidResistant", "Acid resistant"},
    {6, "SpinEditBleeding", "Bleeding"},
    {6, "SpinEditBlind", "Blind"},
    {6, "SpinEditConfused", "Confused"},
    {6, "SpinEditDeaf", "Deaf"},
    {6, "SpinEditInvisible", "Invisible"},
    {6, "SpinEditMute", "Mute"},
    {6, "SpinEditParalyzed", "Paralyzed"},
    {6, "SpinEditSick", "Sick"},
    {6, "SpinEditSleeping", "Sleeping"},
    {6, "SpinEditSlowed", "Slowed"},
    {6, "SpinEditStunned", "Stunned"},
    {6, "SpinEditBlessed", "Blessed"},
    {6, "SpinEditSpeedBoost", "Speed boost"},
    {7, "ComboBoxSkillsNames", "Skill"},
    {7, "SpinEditSkillsValues", "Skill value"},
    {7, "ComboBoxWeaponSkillsNames", "Weapon skill"},
    {7, "SpinEditWeaponSkillsValues", "Weapon skill level"},
    {7, "ComboBoxSpellsSpellbookType", "Spell"},
    {7, "SpinEditKnowledge", "Knowledge"},
    {7, "SpinEditEffectivity", "Effectivity"},
    {8, "CheckBoxWonGame", "You won the game"},
    {8, "CheckBoxExplorationMode", "Exploration Mode"},
    {8, "SpinEditCheatDeath", "Times you cheated Death"},
};

// The control a focus belongs to: a numeric field for the text box inside it.
QWidget* Owner(QWidget* focused) {
  // With a SpinEdit, the focus sits on the text box inside it, whose parent is the SpinEdit, so
  // that parent is returned. Any other widget stands for itself.
  if (auto* edit = qobject_cast<SpinEdit*>(focused->parentWidget())) return edit;
  return focused;
}

// Tab from the page's tab until the keyboard comes back to it: the controls it stops at.
std::vector<QWidget*> TabWalk(const EditorHarness& editor, int page) {
  PageControl* pages = editor.Window().Pages();
  // The page is switched first, so that the tab chain after the header runs through this page's
  // controls.
  pages->setCurrentIndex(page);
  // The walk starts at the tab header and ends when the focus comes back to it, which is why the
  // header is never among the stops.
  editor.Focus(pages->tabHeader());
  std::vector<QWidget*> stops;
  // The cap of 100 presses stops a tab chain that never returns to the header, so the loop cannot
  // run forever. It also means at most 100 stops are returned.
  for (int k = 0; k < 100; ++k) {
    // Tab goes to whichever widget has the focus now, since the focus moves with every press.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    // A null focus also ends the walk, so the next press is never sent to a null widget. The
    // widgets collected are the focused ones, not their owners.
    if (!focused || focused == pages->tabHeader()) break;
    stops.push_back(focused);
  }
  return stops;
}

// Each test gets a fresh temporary savefile and a window that has it open. file_ is declared
// before editor_, so it is built first and its path exists when the harness opens it.
class ScreenReaders : public ::testing::Test {
 protected:
  TempFile file_{TypicalSavefile().Build()};
  EditorHarness editor_{{QString::fromStdString(file_.Path())}};
};

TEST_F(ScreenReaders, EveryControlThatTakesTheKeyboardSaysWhatItIsAndWhatItHolds) {
  PageControl* pages = editor_.Window().Pages();
  for (int page = 0; page < pages->count(); ++page) {
    SCOPED_TRACE(pages->shownText(page).toStdString());
    // Filtering keeps the order of kStops, so expected[i] is the i-th stop of this page.
    std::vector<const Stop*> expected;
    for (const Stop& stop : kStops) {
      if (stop.Page == page) expected.push_back(&stop);
    }
    const std::vector<QWidget*> stops = TabWalk(editor_, page);
    // The sizes are only expected, not asserted, and the loop runs to the shorter length, so a
    // missing or extra stop still reports the per-stop differences before it.
    EXPECT_EQ(stops.size(), expected.size());
    for (std::size_t i = 0; i < std::min(stops.size(), expected.size()); ++i) {
      QWidget* focused = stops[i];
      QWidget* control = Owner(focused);
      SCOPED_TRACE(control->objectName().toStdString());
      EXPECT_EQ(control->objectName(), expected[i]->Control);
      // The interface asked for is the focused widget's, which for a SpinEdit is its inner text
      // box; the field around it is reached through parent() below.
      QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(focused);
      EXPECT_TRUE(heard);
      // The test moves on after a failure so that a missing interface is reported and never
      // dereferenced.
      if (heard == nullptr) continue;
      EXPECT_EQ(heard->text(QAccessible::Name), QString::fromUtf8(expected[i]->Name));
      // A numeric field is checked at two levels: the focused text box must be EditableText, and
      // its parent must be a SpinBox with the same Name and Description, its Value text equal to
      // the edit's text and its value interface equal to value().
      if (auto* edit = qobject_cast<SpinEdit*>(control)) {
        // The text box has the focus; the field around it is a spin box with a value.
        EXPECT_EQ(heard->role(), QAccessible::EditableText);
        QAccessibleInterface* field = heard->parent();
        ASSERT_TRUE(field);
        EXPECT_EQ(field->role(), QAccessible::SpinBox);
        EXPECT_EQ(field->text(QAccessible::Name), heard->text(QAccessible::Name));
        EXPECT_EQ(field->text(QAccessible::Value), edit->text());
        QAccessibleValueInterface* value = field->valueInterface();
        ASSERT_TRUE(value);
        EXPECT_EQ(value->currentValue().toInt(), edit->value());
        // The bounds are read as long long, so a 32-bit limit such as 2147483647 compares without
        // overflow.
        EXPECT_LE(value->minimumValue().toLongLong(), value->maximumValue().toLongLong());
        // The Description of the text box carries the range hint, so an empty one fails here.
        EXPECT_FALSE(heard->text(QAccessible::Description).isEmpty()) << "no range hint";
        EXPECT_EQ(field->text(QAccessible::Description), heard->text(QAccessible::Description));
      } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        EXPECT_EQ(heard->role(), QAccessible::ComboBox);
        // For a list, the Value that is read out must be the entry currently shown.
        EXPECT_EQ(heard->text(QAccessible::Value), list->currentText());
      } else if (qobject_cast<QCheckBox*>(control)) {
        EXPECT_EQ(heard->role(), QAccessible::CheckBox);
      } else if (qobject_cast<QPushButton*>(control)) {
        EXPECT_EQ(heard->role(), QAccessible::Button);
      } else if (auto* arrows = qobject_cast<SpinButton*>(control)) {
        // A SpinButton has no text box inside it, so its own interface must be a SpinBox, with its
        // valueText() as the Value and a value interface.
        EXPECT_EQ(heard->role(), QAccessible::SpinBox);
        EXPECT_EQ(heard->text(QAccessible::Value), arrows->valueText());
        ASSERT_TRUE(heard->valueInterface());
      } else if (qobject_cast<QLineEdit*>(control)) {
        EXPECT_EQ(heard->role(), QAccessible::EditableText);
      } else {
        // Any other control class fails, so a new kind of control on a page needs its own branch
        // above.
        ADD_FAILURE() << "a control of an unexpected kind";
      }
    }
  }
}

TEST_F(ScreenReaders, ValueChangesAreHeard) {
  // The reader is created before the first change, so it collects the events that change sends.
  ScreenReader reader;
  auto* level = editor_.Find<SpinEdit>(QStringLiteral("SpinEditLevel"));
  editor_.Window().Pages()->setCurrentIndex(0);
  editor_.TypeInto(level, QStringLiteral("12"));
  EXPECT_TRUE(reader.HeardOf(QAccessible::ValueChanged, QStringLiteral("Level"))) << reader.Transcript().toStdString();

  // Each step clears the reader, so every HeardOf below sees only the events of its own step.
  reader.Clear();
  editor_.Window().Pages()->setCurrentIndex(1);
  auto* race = editor_.Find<QComboBox>(QStringLiteral("ComboBoxRace"));
  editor_.Focus(race);
  // Down on a focused combo box selects the next entry, which changes its value.
  QTest::keyClick(race, Qt::Key_Down);
  EXPECT_TRUE(reader.HeardOf(QAccessible::ValueChanged, QStringLiteral("Race"))) << reader.Transcript().toStdString();

  reader.Clear();
  editor_.Window().Pages()->setCurrentIndex(4);
  auto* arrows = editor_.Find<SpinButton>(QStringLiteral("SpinButtonHistoryOption"));
  editor_.Focus(arrows);
  const QString before = arrows->valueText();
  QTest::keyClick(arrows, Qt::Key_Down);
  // This guards the check below: if Down left the text as it was, no ValueChanged event would be
  // due at all.
  ASSERT_NE(arrows->valueText(), before);
  EXPECT_TRUE(reader.HeardOf(QAccessible::ValueChanged, QStringLiteral("History text")))
      << reader.Transcript().toStdString();
  QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(arrows);
  EXPECT_EQ(heard->text(QAccessible::Value), arrows->valueText());
  // The up arrow is named "Previous text" and the down arrow "Next text", and the check reads each
  // button's own interface.
  for (const auto& [button, name] :
       {std::pair{arrows->upButton(), "Previous text"}, {arrows->downButton(), "Next text"}})
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), name);
}

TEST_F(ScreenReaders, ThePageTabsAreATabListOfNinePages) {
  PageControl* pages = editor_.Window().Pages();
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(pages->tabHeader());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->role(), QAccessible::PageTabList);
  EXPECT_EQ(list->text(QAccessible::Name), "Pages");
  // ASSERT makes sure the fixed loop over nine children below never asks for a child that does not
  // exist.
  ASSERT_EQ(list->childCount(), 9);
  for (int i = 0; i < 9; ++i) {
    QAccessibleInterface* tab = list->child(i);
    EXPECT_TRUE(tab) << i;
    if (tab == nullptr) continue;
    SCOPED_TRACE(i);
    EXPECT_EQ(tab->role(), QAccessible::PageTab);
    EXPECT_EQ(tab->text(QAccessible::Name), pages->shownText(i));
    EXPECT_EQ(tab->parent(), list);
    EXPECT_EQ(list->indexOfChild(tab), i);
    // Only the tab of the current page is reported as selected.
    EXPECT_EQ(tab->state().selected, i == pages->currentIndex());
    // A hit test at the centre of a tab's rect must return that same tab, so the geometry given to
    // the reader agrees with its children.
    EXPECT_EQ(list->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
  }

  // The keyboard moves through the tabs: the reader hears the tab that has the focus.
  ScreenReader reader;
  // The reader already exists here, so the Focus event from the key press is caught.
  editor_.Focus(pages->tabHeader());
  const int before = pages->currentIndex();
  // Right moves to the next tab; this needs the current tab not to be the last one, or the ASSERT
  // below fails.
  QTest::keyClick(pages->tabHeader(), Qt::Key_Right);
  ASSERT_EQ(pages->currentIndex(), before + 1);
  EXPECT_TRUE(list->child(before + 1)->state().selected);
  EXPECT_TRUE(list->child(before + 1)->state().focused);
  EXPECT_EQ(list->focusChild(), list->child(before + 1));
  // The reader must get a Focus event whose text is the new tab's shown text.
  EXPECT_TRUE(reader.HeardOf(QAccessible::Focus, pages->shownText(before + 1))) << reader.Transcript().toStdString();
}

TEST_F(ScreenReaders, BoxesAndDialogsAreReadOut) {
  TFormMain& window = editor_.Window();
  // Every control of each box and dialog that takes the keyboard has a name.
  auto expectNamed = [](QWidget* dialog, const char* title) {
    SCOPED_TRACE(title);
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(dialog);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->text(QAccessible::Name), QString::fromUtf8(title));
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
      // Hidden widgets, widgets without the TabFocus bit and widgets that forward their focus to a
      // proxy are skipped. Both StrongFocus and WheelFocus contain the TabFocus bit, so those
      // widgets are checked.
      if (!control->isVisible() || !(control->focusPolicy() & Qt::TabFocus) || control->focusProxy()) continue;
      QAccessibleInterface* part = QAccessible::queryAccessibleInterface(control);
      EXPECT_TRUE(part) << control->objectName().toStdString();
      if (part == nullptr) continue;
      EXPECT_FALSE(part->text(QAccessible::Name).isEmpty())
          << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
  };

  // The unique_ptr owns the box even though the window is passed as its parent.
  std::unique_ptr<QMessageBox> box(ui::CreateMessageBox(
      texts::SaveFailed("x.svg", "No space left on device", texts::FileAfterFailure::AsBefore), &window));
  box->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
  QAccessibleInterface* message = QAccessible::queryAccessibleInterface(box.get());
  // The message counts when it appears in either the Value or the Description of the box's
  // interface.
  EXPECT_TRUE(message->text(QAccessible::Value).contains("I couldn't save the file x.svg") ||
              message->text(QAccessible::Description).contains("I couldn't save the file x.svg"));
  expectNamed(box.get(), "Error");

  std::unique_ptr<QFileDialog> open(TFormMain::CreateOpenDialog(&window));
  open->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(open.get()));
  expectNamed(open.get(), "Open Ulvane savefile");

  // The About dialog gets nullptr for its first service and a factory that returns an empty
  // unique_ptr<MidiPlayer>.
  TFormAbout about(&window, AboutServices{nullptr, [] { return std::unique_ptr<MidiPlayer>(); }});
  about.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
  expectNamed(&about, "About Tovarin-32");

  TFormCredits credits(&window);
  credits.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&credits));
  expectNamed(&credits, "Thanksgiving...");

  // With an empty change list the dialog shows LabelNoChanges, whose accessible Name must be the
  // message itself.
  TFormChanges none(&window, {});
  none.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&none));
  expectNamed(&none, "Changes");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(none.findChild<QWidget*>("LabelNoChanges"))->text(QAccessible::Name),
            "No changes.");

  // The list of changes is named; coming to a row reads the whole row.
  PendingChange level;
  level.Name = "Stats.Level";
  level.InFileText = "60";
  level.AfterSavingText = "50";
  // Only the level change has a Reason set; the race change keeps its default.
  level.Reason = PendingChange::Why::BroughtIntoRange;
  PendingChange race;
  race.Name = "Background.Race";
  race.InFileText = "Human";
  race.AfterSavingText = "Dwarf";
  TFormChanges changes(&window, {level, race});
  changes.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&changes));
  expectNamed(&changes, "Changes");
  auto* list = changes.findChild<QTreeWidget*>("ListChanges");
  ASSERT_TRUE(list);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Name), "Changes");
  // No Clear follows this point, so the Focus checks for the changes and backups lists run on one
  // reader for the rest of the test.
  ScreenReader reader;
  list->setFocus();
  // Two presses of Down end on the second row, the Race change. The text that is heard joins the
  // name, the value in the file and the value after saving, with commas between them.
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_TRUE(reader.HeardOf(QAccessible::Focus, "Background.Race, in the file Human, after saving Dwarf"))
      << reader.Transcript().toStdString();

  // The backups dialog: its lists named, a backup read as its whole row, its differences too.
  const std::unique_ptr<TFormBackups> dialog = test::OneBackupDialog(&window);
  TFormBackups& backups = *dialog;
  backups.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&backups));
  expectNamed(&backups, "Backups of hero.svg");
  auto* backupList = backups.findChild<QTreeWidget*>("ListBackups");
  auto* differences = backups.findChild<QTreeWidget*>("ListBackupChanges");
  ASSERT_TRUE(backupList && differences);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(backupList)->text(QAccessible::Name), "Backups");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(differences)->text(QAccessible::Name), "Differences from now");
  // The Restore and Close buttons are only required to have a non-empty name; their exact wording
  // is not checked.
  for (const char* button : {"ButtonRestore", "ButtonClose"}) {
    EXPECT_FALSE(
        QAccessible::queryAccessibleInterface(backups.findChild<QWidget*>(button))->text(QAccessible::Name).isEmpty())
        << button;
  }
  backupList->setFocus();
  QTest::keyClick(backupList, Qt::Key_Down);
  // The expected row is built with BackupLocalTime from the same timestamp, so it matches whatever
  // text that function produces on the machine running the test.
  const QString when = QString::fromStdString(BackupLocalTime("2026-12-12T14:42:05.317Z"));
  // A backup row reads as its time, its size in bytes and the number of values that differ from
  // now.
  EXPECT_TRUE(reader.HeardOf(QAccessible::Focus, when + QStringLiteral(", 200000 bytes, 1 value differs")))
      << reader.Transcript().toStdString();
  differences->setFocus();
  QTest::keyClick(differences, Qt::Key_Down);
  // A difference row reads as the field name, its value in the backup and its value now.
  EXPECT_TRUE(reader.HeardOf(QAccessible::Focus, "Stats.Level, in the backup 20, now 40"))
      << reader.Transcript().toStdString();
}

// The keyboard alone reaches every enabled control of every page: Tab reaches the stops, the arrow
// keys the other boxes of a group of flags, and Space ticks a box.
TEST_F(ScreenReaders, TheKeyboardReachesEveryControl) {
  PageControl* pages = editor_.Window().Pages();
  for (int page = 0; page < pages->count(); ++page) {
    SCOPED_TRACE(pages->shownText(page).toStdString());
    QSet<QWidget*> reached;
    // reached holds owners, so one SpinEdit stands for its inner text box.
    for (QWidget* stop : TabWalk(editor_, page)) {
      reached.insert(Owner(stop));
      // From a box of a group, Down goes through the group's other boxes and back round.
      if (!qobject_cast<QCheckBox*>(stop)) continue;
      QWidget* box = stop;
      editor_.Focus(box);
      // The cap of 40 presses stops a group whose arrow keys never lead back, so the loop cannot
      // run forever.
      for (int k = 0; k < 40; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QWidget* next = QApplication::focusWidget();
        // The walk ends when Down leaves the focus where it was, or lands on a widget already
        // reached. That covers wrapping back to the first box, which was added to reached just
        // above.
        if (next == box || reached.contains(next)) break;
        reached.insert(next);
        box = next;
      }
    }
    // Every visible, enabled, focusable child of the page must have been reached. A SpinEdit's
    // inner text box is left out because its owner stands for it, and QPlainTextEdit widgets are
    // excluded.
    for (QWidget* control : pages->widget(page)->findChildren<QWidget*>()) {
      if (!control->isVisible() || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus ||
          qobject_cast<SpinEdit*>(control->parentWidget()) || control->inherits("QPlainTextEdit")) {
        continue;
      }
      EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString() << " cannot be reached";
    }
  }
}

TEST_F(ScreenReaders, TheItemFlagsGoRoundWithTheArrowKeysAndTickWithSpace) {
  editor_.Window().Pages()->setCurrentIndex(3);
  const char* const order[] = {"CheckBoxBlessingStateKnown",
                               "CheckBoxIdentified",
                               "CheckBoxUnpaid",
                               "CheckBoxRusty",
                               "CheckBoxBroken",
                               "CheckBoxCooked"};
  editor_.Focus(editor_.Find<QCheckBox>(QString::fromLatin1(order[0])));
  // Presses 1 to 5 expect order[1] to order[5]. Press 6 gives 6 % 6 = 0, so it expects the first
  // box again, which proves the group wraps round.
  for (int k = 1; k <= 6; ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), order[k % 6]) << "Down #" << k;
  }
  // After six presses the focus is back on the first box, so Up must wrap to order[5].
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), order[5]) << "Up from the first goes round to the last";
  // Tab still stops only at the first box.
  auto* unpaid = editor_.Find<QCheckBox>(QStringLiteral("CheckBoxUnpaid"));
  // Unpaid lacks the TabFocus bit, so Tab does not stop at it; only the arrow keys or a direct
  // focus reach it.
  EXPECT_FALSE(unpaid->focusPolicy() & Qt::TabFocus);
  editor_.Focus(unpaid);
  const bool before = unpaid->isChecked();
  // Space toggles the box whichever way it started, so the check compares with the state it had
  // before.
  QTest::keyClick(unpaid, Qt::Key_Space);
  EXPECT_NE(unpaid->isChecked(), before);
}

}  // namespace
}  // namespace tovarin::test
