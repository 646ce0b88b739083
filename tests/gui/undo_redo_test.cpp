// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Undo and Redo through the real window: one step for each kind of control and each time a value
// reaches the record (at save, on leaving the field, at once), Undo after a save, the whole
// session undone, the field's own undo of typing, and the Edit menu's states.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// The typical character with values a plain save brings into range, so that an undo that puts
// back a value by a rule rather than by its bytes would show.
std::vector<std::uint8_t> Original() {
  SavefileBuilder b = TypicalSavefile();
  StatsBlock stats;
  stats.Level = 60;
  stats.HP = 40;
  stats.TurnsHP = stats.TurnsPP = 3;
  ExplorationBlock exploration;
  exploration.ExplorationMode = 2;
  IntrinsicsBlock intrinsics;
  intrinsics.IntrinsicFlags = 0x40000011u;
  b.Put(stats).Put(exploration).Put(intrinsics);
  b.Int32(14892, 120);  // Strength out of range, never entered
  b.Int32(33424, 30);   // a hair colour without a row in its list, which a save keeps
  return b.Build();
}

std::vector<std::uint8_t> PlainSave(const std::vector<std::uint8_t>& bytes) {
  TempFile file(bytes, "plain.svg");
  {
    EditorHarness editor({QString::fromStdString(file.Path())});
    editor.Save();
  }
  return file.Read();
}

void ShowPage(const EditorHarness& h, PageIndex page) { h.Window().Pages()->setCurrentIndex(page); }

void PickText(const EditorHarness& h, const char* list, const QString& text) {
  auto* box = h.Find<QComboBox>(list);
  const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  ASSERT_GE(row, 0) << text.toStdString();
  h.Pick(box, row);
}

void Press(const EditorHarness& h, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &h.Window();
  QTest::keyClick(target, key, modifiers);
  QCoreApplication::processEvents();
}

void Undo(const EditorHarness& h) { Press(h, Qt::Key_Z, Qt::ControlModifier); }

bool Enabled(const EditorHarness& h, const char* item) {
  auto* action = h.Find<QAction>(QString::fromLatin1(item));
  return action && action->isEnabled();
}

// The control the keyboard is in: a numeric field for its text box.
std::string Focused() {
  QWidget* w = QApplication::focusWidget();
  if (!w) return {};
  if (auto* field = qobject_cast<SpinEdit*>(w->parentWidget())) return field->objectName().toStdString();
  return w->objectName().toStdString();
}

// One edit as a player makes it, and the control Undo and Redo come back to.
struct Edit {
  const char* What;
  PageIndex Page;
  const char* Control;
  std::function<void(const EditorHarness&)> Make;
};

void Type(const EditorHarness& h, const char* field, const QString& text, bool leave = true) {
  h.TypeInto(h.Find<SpinEdit>(field), text);
  if (leave) h.Leave();
}

void ClickArrow(const EditorHarness& h, const char* field, bool up) {
  auto* edit = h.Find<SpinEdit>(field);
  h.Focus(h.Window().Pages()->tabHeader());  // the field has no focus before the click
  h.Click(edit->lineEdit()->findChild<QToolButton*>(up ? "Up" : "Down"));
  h.Leave();
}

const std::vector<Edit>& Edits() {
  static const std::vector<Edit> edits = {
      {"a number collected at save", PageAttributesAndStats, "SpinEditLevel",
       [](const EditorHarness& h) { Type(h, "SpinEditLevel", "20"); }},
      {"a number collected at save, the caret still in it at the save", PageAttributesAndStats, "SpinEditHP",
       [](const EditorHarness& h) { Type(h, "SpinEditHP", "7", false); }},
      {"an arrow click on a field without the focus", PageAttributesAndStats, "SpinEditMaxHP",
       [](const EditorHarness& h) { ClickArrow(h, "SpinEditMaxHP", true); }},
      {"a number stored on leaving", PageAttributesAndStats, "SpinEditAttributeValue",
       [](const EditorHarness& h) {
         PickText(h, "ComboBoxAttributeName", "Dexterity");
         Type(h, "SpinEditAttributeValue", "42");
       }},
      {"a skill the character lacks", PageSkillsAndSpells, "SpinEditSkillsValues",
       [](const EditorHarness& h) { Type(h, "SpinEditSkillsValues", "5"); }},
      {"a weapon skill level and its progress", PageSkillsAndSpells, "SpinEditWeaponSkillsValues",
       [](const EditorHarness& h) {
         PickText(h, "ComboBoxWeaponSkillsNames", "Axes");
         Type(h, "SpinEditWeaponSkillsValues", "9");
       }},
      {"a spell's knowledge", PageSkillsAndSpells, "SpinEditKnowledge",
       [](const EditorHarness& h) {
         PickText(h, "ComboBoxSpellsSpellbookType", "Web");
         Type(h, "SpinEditKnowledge", "500");
       }},
      {"a list collected at save", PageBackgroundAndTime, "ComboBoxRace",
       [](const EditorHarness& h) { PickText(h, "ComboBoxRace", "Dwarf"); }},
      {"a list whose stored number has no row", PageBackgroundAndTime, "ComboBoxHairColor",
       [](const EditorHarness& h) { PickText(h, "ComboBoxHairColor", "Bald"); }},
      {"a check box collected at save", PageIntrinsics, "CheckBoxDoomed",
       [](const EditorHarness& h) { h.Click(h.Find<QCheckBox>("CheckBoxDoomed")); }},
      {"a history arrow click, stored at once", PageHistory, "SpinButtonHistoryOption",
       [](const EditorHarness& h) {
         PickText(h, "ComboBoxHistoryOption", "Youth");
         h.Click(h.Find<QWidget>("SpinButtonHistoryOption")->findChild<QToolButton*>("SpinButtonDown"));
       }},
      {"an item's number, stored at once", PageEquipment, "SpinEditPVModifier",
       [](const EditorHarness& h) {
         ShowPage(h, PageEquipment);
         h.Click(h.Find<QPushButton>("BitBtnNext"));
         Type(h, "SpinEditPVModifier", "-3");
       }},
      {"an item's flag", PageEquipment, "CheckBoxRusty",
       [](const EditorHarness& h) {
         ShowPage(h, PageEquipment);
         h.Click(h.Find<QPushButton>("BitBtnNext"));
         h.Click(h.Find<QCheckBox>("CheckBoxRusty"));
       }},
      {"an item's name", PageEquipment, "EditName",
       [](const EditorHarness& h) {
         ShowPage(h, PageEquipment);
         h.Click(h.Find<QPushButton>("BitBtnFirst"));
         h.Focus(h.Find<QLineEdit>("EditName"));
         QTest::keyClicks(h.Find<QLineEdit>("EditName"), "Zed");
         h.Leave();
       }},
      {"a new object for an item", PageEquipment, "ComboBoxObjectName",
       [](const EditorHarness& h) {
         ShowPage(h, PageEquipment);
         PickText(h, "ComboBoxObjectName", "wand of fire");
       }},
  };
  return edits;
}

// Each edit, saved, undone and saved: the file is as before the edit; redone and saved: as
// after it. Undo and Redo turn to the value's page and give its control the keyboard.
TEST(UndoRedo, EachKindOfControlComesBackToItsBytes) {
  const std::vector<std::uint8_t> original = Original();
  const std::vector<std::uint8_t> plain = PlainSave(original);
  for (const Edit& edit : Edits()) {
    SCOPED_TRACE(edit.What);
    // A failed step ends this case only; the other cases run all the same.
    [&] {
      TempFile file(original);
      EditorHarness h({QString::fromStdString(file.Path())});
      edit.Make(h);
      h.Save();
      const std::vector<std::uint8_t> edited = file.Read();
      ASSERT_NE(edited, plain);  // the edit did change something
      ASSERT_TRUE(Enabled(h, "MenuItemUndo"));

      ShowPage(h, edit.Page == PageHistory ? PageNonIntrinsics : PageHistory);
      h.Leave();
      Undo(h);
      EXPECT_EQ(h.Window().Pages()->currentIndex(), edit.Page);
      EXPECT_EQ(Focused(), edit.Control);
      EXPECT_FALSE(Enabled(h, "MenuItemUndo"));
      EXPECT_TRUE(Enabled(h, "MenuItemRedo"));
      h.Save();
      ExpectSameBytes(file.Read(), plain);

      // Leaving the control Undo gave the keyboard to is no edit.
      h.Leave();
      Press(h, Qt::Key_Y, Qt::ControlModifier);
      EXPECT_EQ(h.Window().Pages()->currentIndex(), edit.Page);
      EXPECT_EQ(Focused(), edit.Control);
      h.Save();
      ExpectSameBytes(file.Read(), edited);
      h.Messages().Answer = ButtonNo;
    }();
  }
}

// Every edit in one session, with saves between: undoing every step and saving writes what a
// plain save writes; redoing every step writes the edited file again.
TEST(UndoRedo, ASessionUndoneIsAPlainSave) {
  const std::vector<std::uint8_t> original = Original();
  const std::vector<std::uint8_t> plain = PlainSave(original);
  TempFile file(original);
  EditorHarness h({QString::fromStdString(file.Path())});
  int count = 0;
  for (const Edit& edit : Edits()) {
    edit.Make(h);
    if (++count % 3 == 0) h.Save();
  }
  h.Save();
  const std::vector<std::uint8_t> edited = file.Read();

  int undone = 0;
  for (; Enabled(h, "MenuItemUndo") && undone < 100; ++undone) Undo(h);
  EXPECT_GE(undone, static_cast<int>(Edits().size()));
  h.Save();
  ExpectSameBytes(file.Read(), plain);

  for (int k = 0; k < undone; ++k) Press(h, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(Enabled(h, "MenuItemRedo"));
  h.Save();
  ExpectSameBytes(file.Read(), edited);
}

// While the field's text differs from what it showed when the player came, Ctrl+Z takes back the
// typing; then the steps before.
TEST(UndoRedo, CtrlZInAFieldUndoesTheTypingFirst) {
  TempFile file(Original());
  EditorHarness h({QString::fromStdString(file.Path())});
  ShowPage(h, PageAttributesAndStats);
  auto* maxHp = h.Find<SpinEdit>("SpinEditMaxHP");
  auto* level = h.Find<SpinEdit>("SpinEditLevel");
  const QString maxHpBefore = maxHp->text(), levelBefore = level->text();
  Type(h, "SpinEditMaxHP", "33");
  Type(h, "SpinEditLevel", "7", false);
  ASSERT_EQ(level->text(), "7");

  Undo(h);
  EXPECT_EQ(level->text(), levelBefore);
  EXPECT_EQ(maxHp->text(), "33");  // the step before is still there
  EXPECT_EQ(Focused(), "SpinEditLevel");

  // A step of the arrows in the field is typing too.
  Press(h, Qt::Key_Down, Qt::NoModifier);
  ASSERT_NE(level->text().toStdString(), levelBefore.toStdString());
  Undo(h);
  EXPECT_EQ(level->text(), levelBefore);

  // The text as it was on entry: Ctrl+Z now takes back Max. HP, and Ctrl+Shift+Z brings it back.
  Undo(h);
  EXPECT_EQ(maxHp->text(), maxHpBefore);
  EXPECT_EQ(Focused(), "SpinEditMaxHP");
  EXPECT_FALSE(Enabled(h, "MenuItemUndo"));
  Press(h, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(maxHp->text(), "33");
  EXPECT_EQ(Focused(), "SpinEditMaxHP");
  // With nothing to undo in the field nor before it, Ctrl+Z changes nothing.
  h.Reload();
  Type(h, "SpinEditLevel", "5", false);
  Undo(h);
  Undo(h);
  EXPECT_EQ(level->text(), levelBefore);
}

TEST(UndoRedo, TheEditMenuFollowsTheHistory) {
  TempFile file(Original());
  EditorHarness h;
  for (const char* item : {"MenuItemUndo", "MenuItemRedo", "MenuItemChanges"}) EXPECT_FALSE(Enabled(h, item)) << item;

  h.SetOpenDialogAnswer(QString::fromStdString(file.Path()));
  Press(h, Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(h.Window().State().IsOpen());
  EXPECT_FALSE(Enabled(h, "MenuItemUndo"));
  EXPECT_FALSE(Enabled(h, "MenuItemRedo"));
  EXPECT_TRUE(Enabled(h, "MenuItemChanges"));

  Type(h, "SpinEditLevel", "20");
  Type(h, "SpinEditLevel", "21");
  EXPECT_TRUE(Enabled(h, "MenuItemUndo"));
  Undo(h);
  EXPECT_EQ(h.Find<SpinEdit>("SpinEditLevel")->text(), "20");
  EXPECT_TRUE(Enabled(h, "MenuItemRedo"));
  // A new step forgets what was undone.
  Type(h, "SpinEditHP", "9");
  EXPECT_FALSE(Enabled(h, "MenuItemRedo"));

  // Save keeps both histories; Reload and Close forget them.
  h.Save();
  EXPECT_TRUE(Enabled(h, "MenuItemUndo"));
  h.Reload();
  EXPECT_FALSE(Enabled(h, "MenuItemUndo"));
  EXPECT_FALSE(Enabled(h, "MenuItemRedo"));
  Type(h, "SpinEditHP", "10");
  Undo(h);
  EXPECT_TRUE(Enabled(h, "MenuItemRedo"));
  h.Close();
  for (const char* item : {"MenuItemUndo", "MenuItemRedo", "MenuItemChanges"}) EXPECT_FALSE(Enabled(h, item)) << item;
}

}  // namespace
}  // namespace tovarin::test
