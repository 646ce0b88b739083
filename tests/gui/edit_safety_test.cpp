// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Editing across commands: what the keyboard does after a save, a reload or an open, fields the
// player cannot see, text dropped from other programs, and the menu's shortcuts from every kind of
// control. The invariant: a value the player never touched keeps its bytes.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>

#include "editor/application.h"
#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "savefile/le.h"
#include "savefile/tables.h"
#include "savefile/vocabulary.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// Savefile offsets of single 32-bit words that the cases set or read. The attribute cases pick row
// 3 and expect the typed value at kStrength + 12 or kMaxStrength + 12, so each row there is one
// 4-byte word past the row before.
constexpr std::int64_t kStrength = 14892;  // Attribute[0]
constexpr std::int64_t kMaxStrength = 14928;
constexpr std::int64_t kLevel = 14816;

// Finds the object code of a name by scanning kObjectNames for an exact match; the code is the
// index of the match. An unknown name records a non-fatal failure and yields 0, so the test runs
// on and the failure names the object.
std::int32_t ObjectCode(std::string_view name) {
  for (std::size_t code = 0; code < kObjectNames.size(); ++code)
    if (kObjectNames[code] == name) return static_cast<std::int32_t>(code);
  ADD_FAILURE() << "no object " << name;
  return 0;
}

// Builds a spec with only the object code and subtype set; every other field keeps the ItemSpec
// default.
ItemSpec Item(std::string_view name, std::int32_t subtype = 0) {
  ItemSpec item;
  item.ObjectCode = ObjectCode(name);
  item.Subtype = subtype;
  return item;
}

// The typical savefile with its first items replaced.
SavefileBuilder WithItems(const std::vector<ItemSpec>& first) {
  SavefileBuilder b = TypicalSavefile();
  // Apples fill the list up to typical::kItemCount, so the equipment block keeps the item count of
  // the typical savefile and only the first records differ.
  std::vector<ItemSpec> items = first;
  while (items.size() < typical::kItemCount) items.push_back(Item("apple"));
  b.Equipment(typical::kEquipment, typical::kTurnCounter, items);
  return b;
}

// Presses a key where the keyboard focus is, as the player does.
void Press(const EditorHarness& editor, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // With no focus widget the key goes to the main window, so shortcuts still reach its menu
  // actions. processEvents lets queued reactions, such as the focus going back after a save,
  // finish before the test looks.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &editor.Window();
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
  QCoreApplication::processEvents();
}

void Type(const EditorHarness& editor, const QString& text) {
  // Same routing as Press, for a run of characters typed one after another.
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &editor.Window();
  QTest::keyClicks(target, text);
  QCoreApplication::processEvents();
}

// Saves through the Ctrl+S key rather than a harness call, so the save starts from wherever the
// focus is, as it does for the player.
void SaveByShortcut(const EditorHarness& editor) { Press(editor, Qt::Key_S, Qt::ControlModifier); }

// A click into a field, on whatever page it is.
void ClickInto(const EditorHarness& editor, SpinEdit* field) {
  // Walks up from the field to the window. The ancestor that is a page of the page control becomes
  // current (indexOf gives -1 for any other widget), so the field is shown before it is clicked.
  for (QWidget* w = field; w; w = w->parentWidget()) {
    const int index = editor.Window().Pages()->indexOf(w);
    if (index >= 0) editor.Window().Pages()->setCurrentIndex(index);
  }
  // The click goes to the inner line edit, which is where a mouse click lands in a SpinEdit.
  QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
  QCoreApplication::processEvents();
}

void TypeIntoName(const EditorHarness& editor, const QString& text) {
  auto* name = editor.Find<QLineEdit>("EditName");
  // Selecting all first makes the typed text replace the whole name instead of adding to it.
  editor.Focus(name);
  name->selectAll();
  QTest::keyClicks(name, text);
}

// The savefile after running `steps` on it in a fresh window (closed without a further save).
std::vector<std::uint8_t> SavedAfter(const std::vector<std::uint8_t>& bytes,
                                     const std::function<void(EditorHarness&)>& steps) {
  // The harness lives in its own scope, so the window closes before the file is read. Answer is
  // set to ButtonNo just before that, so any question on close is answered no and only the saves
  // made inside steps reach the file.
  TempFile file(bytes);
  {
    EditorHarness editor({QString::fromStdString(file.Path())});
    steps(editor);
    editor.Messages().Answer = ButtonNo;
  }
  return file.Read();
}

// The player is in a control, with a list row or an item of their choice, when they save or
// reload. The command gives the focus back to that control without entering it: leaving it
// untouched changes nothing, and keys typed right away land in it, in the row or item chosen.
struct CommandCase {
  const char* Name;
  // The savefile the case opens; Control is the object name of the widget that must hold the focus
  // after the command.
  std::vector<std::uint8_t> Bytes;
  std::function<void(EditorHarness&)> Edit;  // ends with the focus in Control
  const char* Control;
  bool Reload;                               // else Save (Ctrl+S)
  // A null Keys means the case only checks that leaving the control changes nothing, and LandsAt
  // and Landed go unused.
  std::function<void(EditorHarness&)> Keys;  // typed right after the command
  std::int64_t LandsAt;                      // where the keys store, and what
  std::vector<std::uint8_t> Landed;
};

// Returns the four bytes PutI32 writes for v, the form Landed takes for word-sized fields.
std::vector<std::uint8_t> Le32(std::int32_t v) {
  std::vector<std::uint8_t> bytes(4);
  PutI32(bytes.data(), v);
  return bytes;
}

std::vector<CommandCase> CommandCases() {
  // Builds an Edit step: picks a row of a list, then types text into the field that shows that
  // row's value. This leaves the focus in that field, as CommandCase requires.
  auto pickAndType = [](const char* list, int row, const char* field, const char* text) {
    return [=](EditorHarness& e) {
      e.Pick(e.Find<QComboBox>(list), row);
      e.TypeInto(e.Find<SpinEdit>(field), QString::fromLatin1(text));
    };
  };
  auto type = [](const char* text) { return [=](EditorHarness& e) { Type(e, QString::fromLatin1(text)); }; };
  // Two Down keys in the focused list. The ring starts at subtype 2, and the last case expects 4
  // stored after them.
  auto downTwice = [](EditorHarness& e) {
    Press(e, Qt::Key_Down);
    Press(e, Qt::Key_Down);
  };

  // Each fixture is the typical savefile with one change. lowStrength holds -5, a value outside
  // the field's range, which the reload case starts from.
  const auto strength = TypicalSavefile().Int32(kStrength, 120).Build();
  const auto maxStrength = TypicalSavefile().Int32(kMaxStrength, 150).Build();
  const auto lowStrength = TypicalSavefile().Int32(kStrength, -5).Build();
  SavefileBuilder weapon = TypicalSavefile();
  weapon.Int32(typical::kWeaponSkills, 20);
  SavefileBuilder spell = TypicalSavefile();
  spell.SpellEntryAt(typical::kSkills, 46, 50000, 3);
  // gameSkill gives skill 3 a value and then sets one byte of the skill block to 5. The reload
  // case checks that a save after the reload keeps that byte.
  SavefileBuilder gameSkill = TypicalSavefile().Skills(typical::kSkills, {{3, 200}});
  gameSkill.Bytes(typical::kSkills + 17, std::array<std::uint8_t, 1>{5});  // not the 8 a commit writes
  SavefileBuilder alchemy = TypicalSavefile();
  alchemy.Skills(typical::kSkills, {{0, 0}, {5, 4}, {9, 12}});

  // An apple comes first, so the item under test is the second one, reached with one press of
  // Next.
  const auto plainThenWand = WithItems({Item("apple"), Item("wand of fire")}).Build();
  const auto plainThenSword = WithItems({Item("apple"), Item("long sword")}).Build();
  const auto plainThenRing = WithItems({Item("apple"), Item("ring of protection", 2)}).Build();
  // Returns a step that shows the Equipment page, moves to the second item and then runs `then`.
  auto onSecondItem = [](std::function<void(EditorHarness&)> then) {
    return [then = std::move(then)](EditorHarness& e) {
      e.Window().Pages()->setCurrentIndex(PageEquipment);
      e.Click(e.Find<QPushButton>("BitBtnNext"));
      then(e);
    };
  };
  // Start of the second item's record; a field's word sits at secondItem plus its ItemField
  // offset.
  const std::int64_t secondItem = typical::kEquipment + kItemRecordSize;
  // The whole name field as a save should write it after "Zed" is typed: the three letters
  // followed by zeros up to kCustomNameField bytes.
  std::vector<std::uint8_t> zed(kCustomNameField, 0);
  zed[0] = 'Z';
  zed[1] = 'e';
  zed[2] = 'd';

  return {
      {"attribute, then digits", strength, pickAndType("ComboBoxAttributeName", 3, "SpinEditAttributeValue", "42"),
       "SpinEditAttributeValue", false, type("7"), kStrength + 12, Le32(7)},
      {"maximum attribute", maxStrength, pickAndType("ComboBoxMaxAttributeName", 3, "SpinEditMaxAttributeValue", "42"),
       "SpinEditMaxAttributeValue", false, type("8"), kMaxStrength + 12, Le32(8)},
      {"attribute stored out of range, reloaded, then digits", lowStrength,
       pickAndType("ComboBoxAttributeName", 0, "SpinEditAttributeValue", "42"), "SpinEditAttributeValue", true,
       type("9"), kStrength, Le32(9)},
      {"skill with bytes of the game's own, reloaded",
       gameSkill.Build(),
       pickAndType("ComboBoxSkillsNames", 3, "SpinEditSkillsValues", "7"),
       "SpinEditSkillsValues",
       true,
       nullptr,
       0,
       {}},
      {"weapon skill",
       weapon.Build(),
       pickAndType("ComboBoxWeaponSkillsNames", 4, "SpinEditWeaponSkillsValues", "3"),
       "SpinEditWeaponSkillsValues",
       false,
       nullptr,
       0,
       {}},
      {"spell knowledge, then digits", spell.Build(),
       pickAndType("ComboBoxSpellsSpellbookType", 5, "SpinEditKnowledge", "7"), "SpinEditKnowledge", false, type("31"),
       typical::kSpells + 26 * kSpellEntrySize + 8, Le32(31)},  // row 5 is spell 26
      {"skill",
       alchemy.Build(),
       pickAndType("ComboBoxSkillsNames", 9, "SpinEditSkillsValues", "3"),
       "SpinEditSkillsValues",
       false,
       nullptr,
       0,
       {}},
      {"charge of a wand, then digits", plainThenWand,
       onSecondItem([](EditorHarness& e) { e.TypeInto(e.Find<SpinEdit>("SpinEditCharge"), "5"); }), "SpinEditCharge",
       false, type("42"), secondItem + static_cast<int>(ItemField::Charge), Le32(42)},
      {"charge of a wand, reloaded, then digits", plainThenWand,
       onSecondItem([](EditorHarness& e) { e.TypeInto(e.Find<SpinEdit>("SpinEditCharge"), "5"); }), "SpinEditCharge",
       true, type("42"), secondItem + static_cast<int>(ItemField::Charge), Le32(42)},
      {"name of a weapon, then letters", plainThenSword, onSecondItem([](EditorHarness& e) { TypeIntoName(e, "Bob"); }),
       "EditName", false, type("Zed"), secondItem + kCustomNameOffset, zed},
      {"attribute a ring modifies, then Down keys", plainThenRing,
       onSecondItem([](EditorHarness& e) { e.Focus(e.Find<QComboBox>("ComboBoxAttributeModified")); }),
       "ComboBoxAttributeModified", false, downTwice, secondItem + static_cast<int>(ItemField::Subtype), Le32(4)},
  };
}

// A reload goes through the harness; a save goes through the shortcut, so it starts from the
// focused control.
void RunCommand(EditorHarness& e, bool reload) {
  if (reload) {
    e.Reload();
  } else {
    SaveByShortcut(e);
  }
}

TEST(EditSafety, SaveAndReloadGiveTheFocusBackWithoutEnteringTheField) {
  for (const CommandCase& c : CommandCases()) {
    // Tags any failure below with the name of the case.
    SCOPED_TRACE(c.Name);
    // What the file holds when the player stops right after the command.
    const std::vector<std::uint8_t> untouched = c.Reload
                                                    ? SavedAfter(c.Bytes, [](EditorHarness& e) { SaveByShortcut(e); })
                                                    : SavedAfter(c.Bytes, [&](EditorHarness& e) {
                                                        // A save case's baseline is its edit saved once. The
                                                        // reload baseline skips the edit, since the reload
                                                        // drops whatever was typed.
                                                        c.Edit(e);
                                                        SaveByShortcut(e);
                                                      });

    // Back in the same control, its text selected and its range shown; a click elsewhere commits
    // nothing.
    const std::vector<std::uint8_t> left = SavedAfter(c.Bytes, [&](EditorHarness& e) {
      c.Edit(e);
      // Status panel 2 shows the focused field's range. The text taken before the command must
      // still be there after it.
      const QString hint = e.Window().StatusText(2);
      RunCommand(e, c.Reload);
      QWidget* control = e.Find<QWidget>(QString::fromLatin1(c.Control));
      // The focus may sit on a child of the control, such as a SpinEdit's inner line edit, hence
      // the ancestor test.
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      EXPECT_TRUE(focused == control || control->isAncestorOf(focused)) << focused->objectName().toStdString();
      if (auto* field = qobject_cast<SpinEdit*>(control)) {
        // All the text selected means the next key replaces the value rather than adding to it.
        EXPECT_EQ(field->lineEdit()->selectedText(), field->text());
        EXPECT_EQ(e.Window().StatusText(2), hint);
      } else if (auto* name = qobject_cast<QLineEdit*>(control)) {
        EXPECT_EQ(name->selectedText(), name->text());
      }
      // Moving to another field would commit the control if the command had entered it, so the
      // bytes must still equal the baseline.
      ClickInto(e, e.Find<SpinEdit>("SpinEditLevel"));
      SaveByShortcut(e);
    });
    ExpectSameBytes(left, untouched);

    if (!c.Keys) continue;
    // With the focus given back, the keys must land in the chosen row or item right away, with no
    // click first.
    const std::vector<std::uint8_t> typed = SavedAfter(c.Bytes, [&](EditorHarness& e) {
      c.Edit(e);
      RunCommand(e, c.Reload);
      c.Keys(e);
      SaveByShortcut(e);
    });
    // The expected bytes are the baseline with Landed copied in at LandsAt. For the wand case, 5
    // is typed and saved, then "42" replaces the selected 5, so the charge word holds 42 and
    // nothing else moves.
    std::vector<std::uint8_t> expected = untouched;
    std::copy(c.Landed.begin(), c.Landed.end(), expected.begin() + c.LandsAt);
    ExpectSameBytes(typed, expected);
  }
}

TEST(EditSafety, TabAfterASaveGoesOnFromTheFieldAndAfterAnOpenEntersThePage) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  // Height is on the Background and Time page. After the save that page stays current, and Tab
  // moves on to Weight.
  editor.TypeInto(editor.Find<SpinEdit>("SpinEditHeight"), "181");
  SaveByShortcut(editor);
  EXPECT_EQ(editor.Window().Pages()->currentIndex(), PageBackgroundAndTime);
  Press(editor, Qt::Key_Tab);
  EXPECT_TRUE(editor.Find<SpinEdit>("SpinEditWeight")->isAncestorOf(QApplication::focusWidget()));

  // With the focus on the window itself (after an open), Tab enters the active page at its first
  // control and Shift+Tab at its last.
  editor.Close();
  editor.SetOpenDialogAnswer(QString::fromStdString(file.Path()));
  Press(editor, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(QApplication::focusWidget(), &editor.Window());
  Press(editor, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), editor.Find<QComboBox>("ComboBoxRace"));
  // The open dialog answer set above still applies, so this Ctrl+O reopens the same file.
  editor.Close();
  Press(editor, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(QApplication::focusWidget(), &editor.Window());
  Press(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  QWidget* focused = QApplication::focusWidget();
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(editor.Window().Pages()->widget(PageBackgroundAndTime)->isAncestorOf(focused));
}

TEST(EditSafety, OpeningAFileLeavesTheFocusOnTheWindow) {
  TempFile first(TypicalSavefile().Build());
  TempFile second(TypicalSavefile().Int32(kLevel, 9).Build(), "second.svg");
  EditorHarness editor({QString::fromStdString(first.Path())});
  // The height typed into the first file is dropped, since the close is answered no.
  editor.TypeInto(editor.Find<SpinEdit>("SpinEditHeight"), "200");
  editor.Messages().Answer = ButtonNo;
  editor.Close();
  editor.SetOpenDialogAnswer(QString::fromStdString(second.Path()));
  // Opens the second file through Ctrl+O, with the answer prepared for the open dialog.
  Press(editor, Qt::Key_O, Qt::ControlModifier);
  ASSERT_TRUE(editor.Window().State().IsOpen());
  EXPECT_EQ(QApplication::focusWidget(), &editor.Window());
  // Digits typed while the window holds the focus must land in no field, so the save leaves Height
  // at the 180 of the typical savefile.
  Type(editor, "77");
  SaveByShortcut(editor);
  EXPECT_EQ(Int32At(second.Read(), FixedOffsetTable[8]), 180);  // Height, untouched
  EXPECT_EQ(Int32At(first.Read(), FixedOffsetTable[8]), 180);   // closed without saving
}

TEST(EditSafety, TextFromOtherProgramsIsNotDroppedOnFields) {
  TempFile file(TypicalSavefile().Build());
  const std::vector<std::uint8_t> before = file.Read();
  EditorHarness editor({QString::fromStdString(file.Path())});
  for (SpinEdit* field : editor.Window().findChildren<SpinEdit*>())
    EXPECT_FALSE(DropText(field->lineEdit(), "99")) << field->objectName().toStdString();
  EXPECT_FALSE(DropText(editor.Find<QLineEdit>("EditName"), "Zed"));
  SaveByShortcut(editor);
  ExpectSameBytes(file.Read(), before);
}

TEST(EditSafety, TextThatNeverPassedTheFieldRulesIsSavedInRange) {
  // Text that reached a field without the player entering it (as a drop into a field would):
  // the save stores the value brought into range, and the window shows what was stored.
  struct Case {
    // Stored is the word the save writes at Offset. Shown is what the field displays afterwards;
    // these can differ, as they do for the birthday day.
    int Page;
    const char* Field;
    const char* Text;
    std::int64_t Offset;
    std::int32_t Stored;
    std::int32_t Shown;
  };
  const Case cases[] = {
      {PageAttributesAndStats, "SpinEditLevel", "1099", kLevel, 50, 50},
      {PageBackgroundAndTime, "SpinEditHours", "-4", 34028, 0, 0},
      {PageBackgroundAndTime, "SpinEditBirthdayDay", "45", FixedOffsetTable[11], 1 * 30 + 29, 30},
      {PageNonIntrinsics, "SpinEditBlind", "x", 15072, -1, -1},  // -1 stands for permanent
      {PageSomeAchievementsAndExplorationMode, "SpinEditCheatDeath", "-9", 14728, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Field);
    TempFile file(TypicalSavefile().Build());
    EditorHarness editor({QString::fromStdString(file.Path())});
    editor.Window().Pages()->setCurrentIndex(c.Page);
    auto* field = editor.Find<SpinEdit>(c.Field);
    // setText bypasses key events, so none of the field's typing rules ran on this text, and only
    // the save brings it into range. For example, "1099" in Level becomes 50, both in the file and
    // in the field.
    field->lineEdit()->setText(QString::fromLatin1(c.Text));
    SaveByShortcut(editor);
    EXPECT_EQ(Int32At(file.Read(), c.Offset), c.Stored);
    EXPECT_EQ(field->value(), c.Shown);
  }
}

// The menu's shortcuts from inside every kind of control.
TEST(EditSafety, MenuShortcutsWorkFromEveryKindOfControl) {
  struct Control {
    int Page;
    const char* Name;
  };
  const Control controls[] = {
      {PageAttributesAndStats, "SpinEditLevel"},
      {PageBackgroundAndTime, "ComboBoxRace"},
      {PageEquipment, "EditName"},
      {PageHistory, "MemoHistoryOption"},
      {PageIntrinsics, "CheckBoxDoomed"},
      {PageSkillsAndSpells, "SpinEditKnowledge"},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.Name);
    TempFile file(WithItems({Item("long sword")}).Int32(kLevel, 60).Build());  // a save writes 50
    EditorHarness editor({QString::fromStdString(file.Path())});
    editor.Window().Pages()->setCurrentIndex(c.Page);
    QWidget* control = editor.Find<QWidget>(QString::fromLatin1(c.Name));
    // A missing control is reported and skipped, so the other controls still run.
    EXPECT_NE(control, nullptr);
    if (control == nullptr) continue;
    editor.Focus(control);

    // Counting the dialogs before Ctrl+A shows whether the About dialog opened on this key.
    const qsizetype dialogs = editor.DialogsOpened().size();
    Press(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor.DialogsOpened().size(), dialogs + 1) << "Ctrl+A did not open About";

    // The focus is set again, as the About dialog may have taken it.
    editor.Focus(control);
    SaveByShortcut(editor);
    // The file starts at level 60 and a save writes 50, so reading 50 proves that Ctrl+S saved.
    EXPECT_EQ(Int32At(file.Read(), kLevel), 50) << "Ctrl+S did not save";
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused == control || control->isAncestorOf(focused)) << "the focus did not come back";

    editor.Focus(control);
    // Answers no in case the close asks about unsaved changes.
    editor.Messages().Answer = ButtonNo;
    Press(editor, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(editor.Window().State().IsOpen()) << "Ctrl+F4 did not close the file";
  }
}

TEST(EditSafety, AShortcutInAnOpenListClosesItAndActs) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness editor({QString::fromStdString(file.Path())});
  auto* race = editor.Find<QComboBox>("ComboBoxRace");
  // The index of the race list as loaded; no key below may change it.
  const int stored = race->currentIndex();

  editor.Focus(race);
  race->showPopup();
  QCoreApplication::processEvents();
  ASSERT_TRUE(race->view()->isVisible());
  // Keys go to the popup's view, where Down only moves the highlight in the open list.
  QTest::keyClick(race->view(), Qt::Key_Down);
  const qsizetype dialogs = editor.DialogsOpened().size();
  // Ctrl+A must close the popup and open About without accepting the highlighted row.
  QTest::keyClick(race->view(), Qt::Key_A, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_FALSE(race->view()->isVisible());
  EXPECT_EQ(editor.DialogsOpened().size(), dialogs + 1);
  EXPECT_EQ(race->currentIndex(), stored);

  editor.Focus(race);
  race->showPopup();
  QCoreApplication::processEvents();
  QTest::keyClick(race->view(), Qt::Key_Down);
  // Ctrl+S from the popup closes it and saves. The word the race list stores must still hold the
  // loaded index.
  QTest::keyClick(race->view(), Qt::Key_S, Qt::ControlModifier);
  QCoreApplication::processEvents();
  EXPECT_FALSE(race->view()->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), race) << "the save gives the focus back to the list";
  EXPECT_EQ(race->currentIndex(), stored);
  EXPECT_EQ(Int32At(file.Read(), FixedOffsetTable[0]), stored);
}

TEST(EditSafety, NoDisplayNameIsAddedToWindowTitles) {
  // The current name is kept and put back at the end, so later tests see the name they started
  // with.
  const QString name = QApplication::applicationName();
  SetUpApplication();
  QApplication::setApplicationName(QStringLiteral("Probe"));
  // A display name that was never set follows the application name; one that was set would be
  // appended by the X11 back end to every dialog's title.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Probe");
  QApplication::setApplicationName(name);
}

TEST(EditSafety, ANameFillingItsFieldShowsWholeUntilEdited) {
  const std::string full = "abcdefghijklmnopqrstuvwxyz012345";  // 32 bytes, no terminator
  // Exactly 32 bytes fill the name field with no zero, and the edit must show all of them.
  ASSERT_EQ(full.size(), 32u);
  SavefileBuilder b = WithItems({Item("long sword")});
  const std::int64_t nameAt = typical::kEquipment + kCustomNameOffset;
  b.Bytes(nameAt, std::vector<std::uint8_t>(full.begin(), full.end()));
  TempFile file(b.Build());
  const std::vector<std::uint8_t> before = file.Read();
  EditorHarness editor({QString::fromStdString(file.Path())});
  editor.Window().Pages()->setCurrentIndex(PageEquipment);
  auto* name = editor.Find<QLineEdit>("EditName");
  EXPECT_EQ(name->text().toStdString(), full);

  // Looking at it and passing through it keep its bytes.
  editor.Focus(name);
  // Home and End only move the cursor, and Leave moves away without typing, so none of these may
  // shorten the name.
  QTest::keyClick(name, Qt::Key_Home);
  QTest::keyClick(name, Qt::Key_End);
  editor.Leave();
  SaveByShortcut(editor);
  ExpectSameBytes(file.Read(), before);
  EXPECT_EQ(name->text().toStdString(), full);

  // The first edit cuts it to what a save writes; a letter typed at its end then finds no room.
  editor.Focus(name);
  // The first edit cuts the text to 31 characters, the most a save writes, so the Q finds no room
  // and the text is the first 31 letters. Backspace then leaves 30.
  QTest::keyClick(name, Qt::Key_End);
  QTest::keyClick(name, Qt::Key_Q);
  EXPECT_EQ(name->text().toStdString(), full.substr(0, 31));
  QTest::keyClick(name, Qt::Key_Backspace);
  EXPECT_EQ(name->text().toStdString(), full.substr(0, 30));
  SaveByShortcut(editor);
  std::vector<std::uint8_t> expected = before;
  // The save writes the 30 letters and puts zeros in the last two bytes of the field; every other
  // byte stays as loaded.
  expected[static_cast<std::size_t>(nameAt + 30)] = 0;
  expected[static_cast<std::size_t>(nameAt + 31)] = 0;
  ExpectSameBytes(file.Read(), expected);
  EXPECT_EQ(name->text().toStdString(), full.substr(0, 30));
}

}  // namespace
}  // namespace tovarin::test
