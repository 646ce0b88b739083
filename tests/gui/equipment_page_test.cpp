// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Equipment page through the real window: stepping through the items, which controls each
// kind of item shows, and what reaches the savefile.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <array>
#include <map>
#include <set>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "savefile/le.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// Object codes of the fixtures.
constexpr std::int32_t kRingOfProtection = 0x02C;
constexpr std::int32_t kSpellbook = 0x058;
constexpr std::int32_t kCorpse = 0x067;
constexpr std::int32_t kWandOfFire = 0x16E;
constexpr std::int32_t kKinslayer = 0x119;
constexpr std::int32_t kRingOfSpeed = 0x22B;
constexpr std::int32_t kLongSword = 0x004;

// Byte offset of a field's word in item `item`, counted from 0. For example, At(1, Instances) is
// kEquipment plus one record plus the Instances offset.
std::int64_t At(int item, ItemField field) {
  return typical::kEquipment + item * kItemRecordSize + static_cast<int>(field);
}

// A word of an item that the fixture sets beyond what ItemSpec covers.
struct Word {
  // Words are written after the items, so a Word overwrites whatever Equipment put in that field.
  int Item;
  ItemField Field;
  std::int32_t Value;
};

// The typical savefile with its items replaced by `items`.
std::vector<std::uint8_t> Savefile(const std::vector<ItemSpec>& items, const std::vector<Word>& words = {}) {
  SavefileBuilder b = TypicalSavefile();
  // The whole block of typical::kItemCount records is zeroed first, so records beyond `items` are
  // all zero. The page's item count follows `items`, e.g. "5/5" for five items.
  b.Bytes(typical::kEquipment, std::vector<std::uint8_t>(typical::kItemCount * kItemRecordSize, 0))
      .Equipment(typical::kEquipment, typical::kTurnCounter, items);
  for (const Word& w : words) b.Int32(At(w.Item, w.Field), w.Value);
  return b.Build();
}

// An item with one instance unless told otherwise; the other fields keep the ItemSpec defaults.
ItemSpec Item(std::int32_t code, std::int32_t subtype = 0, std::int32_t modifier = 0, std::int32_t instances = 1) {
  ItemSpec item;
  item.ObjectCode = code;
  item.Subtype = subtype;
  item.ModifierOrTimesRead = modifier;
  item.Instances = instances;
  return item;
}

// The controls whose visibility depends on the kind of item.
const QStringList kClassControls = {"LabelName",
                                    "EditName",
                                    "LabelType",
                                    "ComboBoxMonsterType",
                                    "ComboBoxEquipmentSpellbookType",
                                    "LabelTimesRead",
                                    "LabelCharge",
                                    "SpinEditCharge",
                                    "LabelSpeed2",
                                    "ComboBoxAttributeModified",
                                    "SpinEditModifierOrReadTimes"};
// Hidden lists that never take the focus. Each row holds the code of the name row at the same
// index, which the tests read, as "16E" for the wand of fire.
const QStringList kLookupLists = {"ComboBoxObjectIndex", "ComboBoxMonsterIndex", "ComboBoxEquipmentSpellbookIndex"};

// Members are built in declaration order. The file comes first, so the editor opens a file that
// exists, and before keeps the bytes as written for later comparisons.
struct OpenPage {
  explicit OpenPage(const std::vector<std::uint8_t>& bytes)
      : file(bytes), before(bytes), editor({QString::fromStdString(file.Path())}) {
    // Every test starts on the Equipment page.
    editor.Find<PageControl>("PageControl")->setCurrentIndex(PageEquipment);
  }
  template <class T = QWidget> T* Get(const char* name) const { return editor.Find<T>(QString::fromLatin1(name)); }
  SpinEdit* Spin(const char* name) const { return Get<SpinEdit>(name); }
  QComboBox* List(const char* name) const { return Get<QComboBox>(name); }
  QString ItemNumber() const { return Get<QLabel>("LabelItemNumber2")->text(); }
  void Next() const { editor.Click(Get<QPushButton>("BitBtnNext")); }
  void Previous() const { editor.Click(Get<QPushButton>("BitBtnPrevious")); }
  // Picks the row showing `name` as the user would.
  void PickName(const char* listName, const QString& name) const {
    QComboBox* list = List(listName);
    const int row = list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_GE(row, 0) << name.toStdString();
    editor.Pick(list, row);
  }
  // isVisibleTo(panel) judges each control against the panel, so the answer does not depend on the
  // window being on screen. The result keeps kClassControls order, which the expectations follow.
  QStringList ShownClassControls() const {
    QStringList shown;
    QWidget* panel = Get("PanelEquipment");
    for (const QString& name : kClassControls)
      if (editor.Find<QWidget>(name)->isVisibleTo(panel)) shown << name;
    return shown;
  }
  // Types into the name edit as the user does, replacing the whole text; any character, also
  // one that has no key of its own.
  void TypeName(const QString& text) const {
    auto* edit = Get<QLineEdit>("EditName");
    editor.Focus(edit);
    edit->selectAll();
    for (QChar c : text) {
      // Below 0x100 the key code is the upper-case character, so 'g' sends Qt::Key_G; any other
      // character goes as Key_unknown. The event's text carries the character itself either way.
      const auto key = c.unicode() < 0x100 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
      QTest::sendKeyEvent(QTest::Click, edit, key, QString(c), Qt::NoModifier);
    }
  }
  // Saves through the harness, then reads back what reached the disk.
  std::vector<std::uint8_t> Saved() const {
    editor.Save();
    return file.Read();
  }
  TempFile file;
  std::vector<std::uint8_t> before;
  EditorHarness editor;
};

std::string CustomNameField(const std::vector<std::uint8_t>& bytes, int item) {
  // Returns all kCustomNameField bytes, padding included, so a comparison also checks the zeros
  // after the name.
  const auto* p = bytes.data() + typical::kEquipment + item * kItemRecordSize + kCustomNameOffset;
  return std::string(p, p + kCustomNameField);
}

TEST(EquipmentPage, ButtonsStepThroughTheItemsAndStopAtTheEnds) {
  OpenPage page(TypicalSavefile().Build());
  // The typical savefile holds 17 items, and the page opens on the first.
  EXPECT_EQ(page.ItemNumber(), "1/17");
  for (const char* button : {"BitBtnFirst", "BitBtnPrevious", "BitBtnNext", "BitBtnLast"})
    EXPECT_FALSE(page.Get<QPushButton>(button)->icon().isNull()) << button;
  for (const QString& name : kLookupLists) {
    EXPECT_TRUE(page.editor.Find<QComboBox>(name)->isHidden()) << name.toStdString();
    EXPECT_EQ(page.editor.Find<QComboBox>(name)->focusPolicy(), Qt::NoFocus);
  }

  // Previous on the first item and Next on the last both do nothing.
  page.Previous();
  EXPECT_EQ(page.ItemNumber(), "1/17");
  page.Next();
  EXPECT_EQ(page.ItemNumber(), "2/17");
  page.editor.Click(page.Get<QPushButton>("BitBtnLast"));
  EXPECT_EQ(page.ItemNumber(), "17/17");
  page.Next();
  EXPECT_EQ(page.ItemNumber(), "17/17");
  page.Previous();
  EXPECT_EQ(page.ItemNumber(), "16/17");
  page.editor.Click(page.Get<QPushButton>("BitBtnFirst"));
  EXPECT_EQ(page.ItemNumber(), "1/17");

  // A save and a reload keep the item the player chose.
  page.Next();
  page.Next();
  // A save with no edits gives back the bytes as loaded and leaves the page on item 3, and so does
  // the reload.
  page.editor.Save();
  EXPECT_EQ(page.ItemNumber(), "3/17");
  ExpectSameBytes(page.file.Read(), page.before);
  page.editor.Reload();
  EXPECT_EQ(page.ItemNumber(), "3/17");
}

TEST(EquipmentPage, ShowingTheItemsNeverChangesThem) {
  // Values a control cannot show as they are, each of which must still go back to the file.
  OpenPage page(Savefile({Item(kSpellbook, 0x2C, 4), Item(kRingOfProtection, 42, -3, -5), Item(kCorpse, 0),
                          Item(999, 0x2C), Item(kKinslayer, 7)},
                         {{0, ItemField::Identified, 7},
                          {1, ItemField::BlessingState, 9},
                          {1, ItemField::Poisoned, -4},
                          {3, ItemField::Cooked, -1},
                          {4, ItemField::Charge, -8}}));

  // The spellbook's subtype 0x2C shows as a spell row, Identified 7 shows as checked, and the
  // modifier shows as the times read.
  EXPECT_EQ(page.List("ComboBoxEquipmentSpellbookType")->currentText(), "Ice Ball / Freezing Fury");
  EXPECT_TRUE(page.Get<QCheckBox>("CheckBoxIdentified")->isChecked());
  EXPECT_EQ(page.Spin("SpinEditModifierOrReadTimes")->text(), "4");

  page.Next();  // a ring shown right after a spellbook keeps its negative modifier
  EXPECT_EQ(page.Spin("SpinEditModifierOrReadTimes")->text(), "-3");
  // Instances -5, subtype 42, blessing 9 and Poisoned -4 have no value or row the controls can
  // show. The spins show 0 and the lists show no row.
  EXPECT_EQ(page.Spin("SpinEditInstances")->text(), "0");
  EXPECT_EQ(page.List("ComboBoxAttributeModified")->currentIndex(), -1);
  EXPECT_EQ(page.List("ComboBoxBlessingState")->currentIndex(), -1);
  EXPECT_EQ(page.Spin("SpinEditPoisoned")->text(), "0");

  // The corpse's subtype 0 shows as the monster row "goblin".
  page.Next();
  EXPECT_EQ(page.List("ComboBoxMonsterType")->currentText(), "goblin");

  page.Next();  // an object code with no name: no row, no class-dependent control
  EXPECT_EQ(page.List("ComboBoxObjectName")->currentIndex(), -1);
  EXPECT_EQ(page.List("ComboBoxObjectIndex")->currentIndex(), -1);
  EXPECT_EQ(page.ShownClassControls(), QStringList());
  // Cooked -1 shows as checked.
  EXPECT_TRUE(page.Get<QCheckBox>("CheckBoxCooked")->isChecked());

  page.Next();  // the name of the sword comes from the object while the item has none of its own
  EXPECT_EQ(page.Get<QLineEdit>("EditName")->text(), "Kinslayer");
  EXPECT_EQ(page.ItemNumber(), "5/5");

  // After all five items have been shown, the save must still give the file back byte for byte,
  // the -5 instances included.
  ExpectSameBytes(page.Saved(), page.before);

  // Once the user types, the typed value is stored.
  page.editor.Click(page.Get<QPushButton>("BitBtnFirst"));
  page.Next();
  EXPECT_EQ(page.Spin("SpinEditInstances")->text(), "0");
  // Only typing stores a value. Instances becomes 7, while the -3 modifier, never typed into,
  // keeps its word.
  page.editor.TypeInto(page.Spin("SpinEditInstances"), "7");
  const auto saved = page.Saved();
  EXPECT_EQ(Int32At(saved, At(1, ItemField::Instances)), 7);
  EXPECT_EQ(Int32At(saved, At(1, ItemField::ModifierOrTimesRead)), -3);
}

TEST(EquipmentPage, EachKindOfItemShowsItsOwnControls) {
  struct Case {
    const char* Object;
    QStringList Shown;
  };
  // For each object, the exact set of class controls shown, in kClassControls order; a gold piece
  // shows none.
  const std::array<Case, 9> cases = {{
      {"wand of fire", {"LabelCharge", "SpinEditCharge"}},
      {"ring of speed", {"LabelSpeed2", "SpinEditModifierOrReadTimes"}},
      {"Boots of Great Speed", {"LabelName", "EditName", "LabelSpeed2", "SpinEditModifierOrReadTimes"}},
      {"ring of protection", {"ComboBoxAttributeModified", "SpinEditModifierOrReadTimes"}},
      {"long sword", {"LabelName", "EditName", "ComboBoxAttributeModified", "SpinEditModifierOrReadTimes"}},
      {"spellbook (see table #0002)",
       {"LabelType", "ComboBoxEquipmentSpellbookType", "LabelTimesRead", "SpinEditModifierOrReadTimes"}},
      {"statue (see table #0002)", {"LabelType", "ComboBoxMonsterType"}},
      {"staff of the Wanderer", {"LabelCharge", "SpinEditCharge"}},
      {"gold piece", {}},
  }};
  OpenPage page(Savefile({Item(kLongSword), Item(kLongSword), Item(kLongSword)}));
  for (const Case& c : cases) {
    // Every pick goes to the first item, each one replacing the object before it.
    page.PickName("ComboBoxObjectName", QString::fromLatin1(c.Object));
    EXPECT_EQ(page.ShownClassControls(), c.Shown) << c.Object;
    for (const QString& name : kLookupLists) EXPECT_TRUE(page.editor.Find<QWidget>(name)->isHidden());
  }
}

TEST(EquipmentPage, PickingAnObjectResetsTheItemButKeepsItsOtherWords) {
  OpenPage page(Savefile({Item(kRingOfProtection, 3, 5, 4), Item(kLongSword), Item(kLongSword)},
                         {{0, ItemField::Charge, 9},
                          {0, ItemField::Identified, 0},
                          {0, ItemField::BlessingKnown, 0},
                          {0, ItemField::BlessingState, 2},
                          {0, ItemField::Rusty, 1},
                          {0, ItemField::PVModifier, -6},
                          {0, ItemField::MeleeAux1, 77},
                          {0, ItemField::MissileAux2, 78}}));
  // Picking the wand resets the ring's fields to the values listed below. The charge shows 0, and
  // the hidden code list moves to 16E.
  page.PickName("ComboBoxObjectName", "wand of fire");
  EXPECT_EQ(page.ShownClassControls(), QStringList({"LabelCharge", "SpinEditCharge"}));
  EXPECT_EQ(page.Spin("SpinEditCharge")->text(), "0");
  EXPECT_EQ(page.List("ComboBoxObjectIndex")->currentText(), "16E");

  const auto saved = page.Saved();
  // The words the pick writes. MeleeAux1 goes from 77 to 10, Identified from 0 to 1, and TurnStamp
  // takes the savefile's turn counter; any word of item 0 not listed must keep its loaded value.
  const std::map<ItemField, std::int32_t> expected = {{ItemField::ObjectCode, kWandOfFire},
                                                      {ItemField::Charge, 0},
                                                      {ItemField::Subtype, 0},
                                                      {ItemField::ModifierOrTimesRead, 0},
                                                      {ItemField::Instances, 1},
                                                      {ItemField::BlessingState, 1},
                                                      {ItemField::Identified, 1},
                                                      {ItemField::BlessingKnown, 1},
                                                      {ItemField::Rusty, 0},
                                                      {ItemField::PVModifier, 0},
                                                      {ItemField::MeleeAux1, 10},
                                                      {ItemField::MeleeAux2, 12},
                                                      {ItemField::MissileAux1, 10},
                                                      {ItemField::MissileAux2, 12},
                                                      {ItemField::TurnStamp, typical::kTurnCounter}};
  std::vector<std::uint8_t> want = page.before;
  for (const auto& [field, value] : expected) PutI32(want.data() + At(0, field), value);
  ExpectSameBytes(saved, want);  // the uninterpreted words, the other items and the rest of the file as they were
}

TEST(EquipmentPage, TheNameEditStoresWhatTheUserTypesAndNoMore) {
  OpenPage page(Savefile({Item(kLongSword), Item(kKinslayer), Item(kLongSword)}));
  auto* edit = page.Get<QLineEdit>("EditName");
  // The object brings the name Kinslayer into the edit, but the item's own name field is saved as
  // all zeros.
  page.PickName("ComboBoxObjectName", "black long sword \"Kinslayer\"");
  EXPECT_EQ(edit->text(), "Kinslayer");
  EXPECT_EQ(CustomNameField(page.Saved(), 0), std::string(32, '\0'));

  page.TypeName(QString::fromLatin1("Gurth\xe1ng"));  // 8-bit text keeps its byte
  std::string want = "Gurth\xe1ng";
  // The name is padded with zeros to the 32-byte field.
  want.resize(32, '\0');
  EXPECT_EQ(CustomNameField(page.Saved(), 0), want);

  // Characters without a single byte are refused; the name never spills out of its field.
  page.Next();
  // The euro sign and the Cyrillic letter have no single byte, so they are refused, leaving
  // "Sting".
  page.TypeName(QStringLiteral("Sting\u20ac\u0416"));
  EXPECT_EQ(edit->text(), "Sting");
  page.Next();
  // 40 characters are typed, but the edit stops at kCustomNameMaxLength, and the save writes 31
  // x's and one zero.
  page.TypeName(QString(40, QChar(u'x')));
  EXPECT_EQ(edit->text().size(), kCustomNameMaxLength);
  const auto saved = page.Saved();
  EXPECT_EQ(CustomNameField(saved, 1), std::string("Sting") + std::string(27, '\0'));
  EXPECT_EQ(CustomNameField(saved, 2), std::string(31, 'x') + '\0');
  // PVModifier of the third item stays 0, so the long name reached no word outside its field.
  EXPECT_EQ(Int32At(saved, At(2, ItemField::PVModifier)), 0);
}

TEST(EquipmentPage, ALongNameShowsFromItsStart) {
  ItemSpec first = Item(kLongSword);
  first.CustomName = "WARHAMMER OF THE MIGHTY MOUNTAIN";  // far wider than the field
  // The name is cut to 31 characters, so it fits the name field.
  first.CustomName.resize(31);
  ItemSpec second = Item(kLongSword);
  second.CustomName = "WONDROUS WYRMBANE OF THE WASTES";
  OpenPage page(Savefile({first, second, Item(kWandOfFire)}));
  auto* edit = page.Get<QLineEdit>("EditName");
  // The test only means something if the text is wider than the edit.
  ASSERT_GT(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width());
  // The character at the left edge of the field, as it is drawn.
  auto firstShown = [edit] {
    // grab() paints the edit, bringing its scroll up to date. cursorPositionAt, at a point 4
    // pixels inside the left edge, gives the index of the first character drawn.
    edit->grab();
    return edit->cursorPositionAt(QPoint(edit->contentsRect().left() + 4, edit->height() / 2));
  };
  EXPECT_EQ(firstShown(), 0) << "after the load";
  page.Next();
  EXPECT_EQ(firstShown(), 0) << "the next item";
  // The player goes to the end of the name and back to the first item, then saves.
  page.Previous();
  page.editor.Focus(edit);
  // End scrolls the view to the end of the name, so the left edge now shows a later character.
  edit->end(false);
  EXPECT_GT(firstShown(), 0);
  page.Next();
  page.Previous();
  EXPECT_EQ(firstShown(), 0) << "coming back to the item";
  // Only the view moved, so the saved bytes equal the loaded ones.
  EXPECT_EQ(page.Saved(), page.before);
  EXPECT_EQ(firstShown(), 0) << "after a save";
}

TEST(EquipmentPage, ListsStoreTheCodeOfThePickedName) {
  OpenPage page(Savefile({Item(kSpellbook, 0x2C), Item(kCorpse, 0), Item(kRingOfProtection, 1), Item(0x18C)}));
  // Each long list drops down as a list of a fixed number of rows.
  struct Rows {
    const char* Name;
    int Count;
    int Shown;
  };
  for (const Rows& r : {Rows{"ComboBoxObjectName", 691, 25}, Rows{"ComboBoxMonsterType", 416, 23},
                        Rows{"ComboBoxEquipmentSpellbookType", 47, 23}}) {
    // Row counts and visible rows for each long list; for example, 691 object names are shown 25
    // at a time.
    QComboBox* list = page.List(r.Name);
    EXPECT_EQ(list->count(), r.Count) << r.Name;
    EXPECT_EQ(list->maxVisibleItems(), r.Shown) << r.Name;
  }

  // Picks on items 1 to 3: spell "Web", monster "zombie", attribute "Perception" and blessing
  // "strange". The saved subtypes checked below are their codes.
  page.PickName("ComboBoxEquipmentSpellbookType", "Web");
  page.Next();
  page.PickName("ComboBoxMonsterType", "zombie");
  page.Next();
  // The ring's subtype 1 shows as "Learning" before the pick.
  EXPECT_EQ(page.List("ComboBoxAttributeModified")->currentText(), "Learning");
  page.PickName("ComboBoxAttributeModified", "Perception");
  page.PickName("ComboBoxBlessingState", "strange");
  page.Next();
  // Of two equal names, the item shows the row of its own code.
  QComboBox* objects = page.List("ComboBoxObjectName");
  // Code 0x18C shares the name "turquoise" with the row just above it. The hidden list shows 18C,
  // and picking the row above stores 0x18B.
  EXPECT_EQ(objects->currentText(), "turquoise");
  EXPECT_EQ(objects->itemText(objects->currentIndex() - 1), "turquoise");
  EXPECT_EQ(page.List("ComboBoxObjectIndex")->currentText(), "18C");
  page.editor.Pick(objects, objects->currentIndex() - 1);

  const auto saved = page.Saved();
  EXPECT_EQ(Int32At(saved, At(0, ItemField::Subtype)), 36);
  EXPECT_EQ(Int32At(saved, At(1, ItemField::Subtype)), 0x10);
  EXPECT_EQ(Int32At(saved, At(2, ItemField::Subtype)), 8);
  EXPECT_EQ(Int32At(saved, At(2, ItemField::BlessingState)), 3);
  EXPECT_EQ(Int32At(saved, At(3, ItemField::ObjectCode)), 0x18B);

  // The object list drops down under the field as 25 rows, not as a menu over the screen.
  objects->showPopup();
  // The number of rows shown is the view height divided by the height of one row; the popup's top
  // must lie below the list's own top.
  EXPECT_EQ(objects->view()->height() / objects->view()->sizeHintForRow(0), 25);
  EXPECT_GT(objects->view()->mapToGlobal(QPoint()).y(), objects->mapToGlobal(QPoint()).y());
  objects->hidePopup();
}

TEST(EquipmentPage, TypingTheFirstLettersPicksAName) {
  OpenPage page(Savefile({Item(kRingOfSpeed, 0, 2), Item(kLongSword), Item(kLongSword)}));
  QComboBox* objects = page.List("ComboBoxObjectName");
  // Typed letters search the list by prefix: "wand of fir" finds "wand of fire", and the class
  // controls follow the new object.
  page.editor.Focus(objects);
  QTest::keyClicks(objects, "wand of fir");
  EXPECT_EQ(objects->currentText(), "wand of fire");
  EXPECT_EQ(page.ShownClassControls(), QStringList({"LabelCharge", "SpinEditCharge"}));

  QComboBox* blessing = page.List("ComboBoxBlessingState");
  page.editor.Focus(blessing);
  // The single letter C finds "cursed", which stores blessing 0.
  QTest::keyClick(blessing, Qt::Key_C);
  EXPECT_EQ(blessing->currentText(), "cursed");

  const auto saved = page.Saved();
  EXPECT_EQ(Int32At(saved, At(0, ItemField::ObjectCode)), kWandOfFire);
  // The pick resets the ring of speed's modifier from 2 to 0.
  EXPECT_EQ(Int32At(saved, At(0, ItemField::ModifierOrTimesRead)), 0);
  EXPECT_EQ(Int32At(saved, At(0, ItemField::BlessingState)), 0);
}

TEST(EquipmentPage, TheWheelPicksOnlyInAListTheUserIsIn) {
  OpenPage page(Savefile({Item(kLongSword, 0, 4), Item(kLongSword), Item(kLongSword)}));
  QComboBox* objects = page.List("ComboBoxObjectName");
  const int row = objects->currentIndex();
  // One notch down (angle delta -120), sent straight to the object list wherever the focus is.
  auto turn = [&] {
    const QPointF at = objects->rect().center();
    QWheelEvent wheel(at, objects->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(objects, &wheel);
  };
  // With the focus in another field the wheel must not change the object; the modifier still
  // showing 4 confirms that no pick reset it.
  page.editor.Focus(page.Spin("SpinEditPVModifier"));
  turn();
  EXPECT_EQ(objects->currentIndex(), row);
  EXPECT_EQ(page.Spin("SpinEditModifierOrReadTimes")->text(), "4");
  page.editor.Focus(objects);
  // With the focus in the list, the wheel moves to the next row, and the save stores that row's
  // code, read as hex from the hidden code list.
  turn();
  EXPECT_EQ(objects->currentIndex(), row + 1);
  const QString next = page.List("ComboBoxObjectIndex")->itemText(row + 1);
  EXPECT_EQ(Int32At(page.Saved(), At(0, ItemField::ObjectCode)), next.toInt(nullptr, 16));
}

TEST(EquipmentPage, FieldsWriteEveryChangeIntoTheItem) {
  OpenPage page(Savefile({Item(kSpellbook, 0x2C, 4), Item(kLongSword), Item(kLongSword)}));
  // Range is the status text shown while the field is being typed into.
  struct Case {
    const char* Name;
    ItemField Field;
    const char* Typed;
    std::int32_t Stored;
    const char* Range;
  };
  // The spellbook's -12 times read and Poisoned's -7 are stored as 0; every other value is stored
  // as typed.
  const std::array<Case, 9> cases = {{
      {"SpinEditModifierOrReadTimes", ItemField::ModifierOrTimesRead, "-12", 0, "Min: -2147483647 ; Max: 2147483647"},
      {"SpinEditInstances", ItemField::Instances, "12", 12, "Min: 0 ; Max: 2147483647"},
      {"SpinEditPVModifier", ItemField::PVModifier, "-1", -1, "Min: -2147483647 ; Max: 2147483647"},
      {"SpinEditDVModifier", ItemField::DVModifier, "2", 2, "Min: -2147483647 ; Max: 2147483647"},
      {"SpinEditMeleeHitBonus", ItemField::MeleeHitBonus, "-3", -3, "Min: -2147483647 ; Max: 2147483647"},
      {"SpinEditMeleeDamageBonus", ItemField::MeleeDamageBonus, "4", 4, "Min: -2147483647 ; Max: 2147483647"},
      {"SpinEditMissileHitBonus", ItemField::MissileHitBonus, "-5", -5, "Min: -2147483647 ; Max: 2147483647"},
      {"SpinEditMissileDamageBonus", ItemField::MissileDamageBonus, "6", 6, "Min: -2147483647 ; Max: 2147483647"},
      {"SpinEditPoisoned", ItemField::Poisoned, "-7", 0, "Min: 0 ; Max: 2147483647"},
  }};
  for (const Case& c : cases) {
    // Each field is typed into, its range is checked in the status bar, and then the field is
    // left, which commits it.
    page.editor.TypeInto(page.Spin(c.Name), c.Typed);
    EXPECT_EQ(page.editor.Window().StatusText(2), c.Range) << c.Name;
    page.editor.Leave();  // leaving brings the value into range, which is stored too
  }
  // A spellbook cannot be read fewer than 0 times.
  EXPECT_EQ(page.Spin("SpinEditModifierOrReadTimes")->text(), "0");

  QCheckBox* identified = page.Get<QCheckBox>("CheckBoxIdentified");
  // One click stores 0 and a second stores 1 again, so the spellbook loads with Identified set.
  page.editor.Click(identified);
  EXPECT_EQ(Int32At(page.Saved(), At(0, ItemField::Identified)), 0);
  page.editor.Click(identified);
  page.editor.Click(page.Get<QCheckBox>("CheckBoxRusty"));
  const auto saved = page.Saved();
  for (const Case& c : cases) EXPECT_EQ(Int32At(saved, At(0, c.Field)), c.Stored) << c.Name;
  EXPECT_EQ(Int32At(saved, At(0, ItemField::Identified)), 1);
  EXPECT_EQ(Int32At(saved, At(0, ItemField::Rusty)), 1);
}

TEST(EquipmentPage, TabRunsThroughTheShownFieldsThenTheButtons) {
  OpenPage page(Savefile({Item(kLongSword), Item(kLongSword), Item(kLongSword)}));
  // A long sword shows the name, attribute and modifier controls. Hidden class controls are
  // skipped, and after the last field Tab reaches the four buttons.
  const QStringList order = {"ComboBoxObjectName",
                             "EditName",
                             "SpinEditInstances",
                             "ComboBoxAttributeModified",
                             "SpinEditModifierOrReadTimes",
                             "SpinEditPVModifier",
                             "SpinEditDVModifier",
                             "SpinEditMeleeHitBonus",
                             "SpinEditMeleeDamageBonus",
                             "SpinEditMissileHitBonus",
                             "SpinEditMissileDamageBonus",
                             "ComboBoxBlessingState",
                             "CheckBoxBlessingStateKnown",
                             "SpinEditPoisoned",
                             "BitBtnFirst",
                             "BitBtnPrevious",
                             "BitBtnNext",
                             "BitBtnLast"};
  // The run starts in the object list.
  page.editor.Focus(page.List("ComboBoxObjectName"));
  QStringList visited;
  for (int i = 0; i < order.size(); ++i) {
    // The focus widget may be an inner child, so the loop walks up to the nearest ancestor named
    // in order. There is one Tab per entry.
    QWidget* w = QApplication::focusWidget();
    while (w && !order.contains(w->objectName())) w = w->parentWidget();
    visited << (w ? w->objectName() : QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited, order);
}

}  // namespace
}  // namespace tovarin::test
