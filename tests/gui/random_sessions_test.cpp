// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Long editing sessions through the real window, as a player makes them: pages turned by click and
// keyboard, fields entered by click and Tab, values typed in and out of range, lists picked by
// mouse and keyboard, items stepped through, saves by menu, shortcut and button, reloads, drops,
// keys typed right after a command into the control it gave the focus back to, Undo and Redo by
// menu and shortcut, the Changes dialog closed or left through one of its rows, Close answered Yes
// or No and the file opened again.
//
// The invariant, checked after every write: the file keeps its size; every byte that no control
// the player went into (or that Undo or Redo went to) since the last write or reload could edit is
// as that write left it (before the first write: as a plain save of the original file writes it);
// every numeric field the player went into holds a value in its range, unless Undo put back what
// it held before. At the end every step is undone: a save then writes what a plain save of the
// file as last opened or reloaded writes.
//
// Each session is reproducible from its seed. TOVARIN_SESSION_SEEDS sets how many seeds run
// (default 8), TOVARIN_SESSION_SEED replays one.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <random>
#include <sstream>
#include <string>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "savefile/le.h"
#include "tests/gui/session_model.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

constexpr std::int32_t kTurns = 987654321;  // no block value of a generated file equals it
constexpr int kSteps = 150;

using Rng = std::mt19937;

int Uniform(Rng& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
bool Chance(Rng& rng, int percent) { return Uniform(rng, 0, 99) < percent; }
template <class T> const T& OneOf(Rng& rng, const std::vector<T>& items) {
  return items[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(items.size()) - 1))];
}

// A character with values inside and outside the fields' ranges, and items of every kind.
std::vector<std::uint8_t> GenerateSavefile(Rng& rng) {
  SavefileBuilder b = TypicalSavefile();
  auto any = [&rng](int low, int high) { return Uniform(rng, low, high); };
  ElapsedTimeBlock time;
  time.ForEachField([&](std::int32_t& v) { v = any(-3, 400); });
  BackgroundBlock background;
  background.ForEachField([&](std::int32_t& v) { v = any(-2, 30); });
  background.Birthday = any(-40, 400);
  HistoryBlock history;
  history.ForEachField([&](std::int32_t& v) { v = any(-1, 45); });
  StatsBlock stats;
  stats.ForEachField([&](std::int32_t& v) { v = Chance(rng, 10) ? any(-20000, 20000) : any(0, 120); });
  AttributesBlock attributes;
  attributes.ForEachField([&](std::int32_t& v) { v = any(-5, 130); });
  IntrinsicsBlock intrinsics;
  intrinsics.IntrinsicFlags = static_cast<std::uint32_t>(any(0, 0x7FFFFFFF));
  NonIntrinsicsBlock nonIntrinsics;
  nonIntrinsics.ForEachField([&](std::int32_t& v) { v = any(-3, 60); });
  CorruptionEffectsBlock corruption;
  corruption.CorruptionFlags = static_cast<std::uint32_t>(any(0, 0x7FFFFFFF));
  AchievementsBlock achievements;
  achievements.ForEachField([&](std::int32_t& v) { v = any(0, 2); });
  ExplorationBlock exploration;
  exploration.ExplorationMode = any(0, 2);
  exploration.CheatDeathCount = any(-2, 9);
  b.Put(time)
      .Put(background)
      .Put(history)
      .Put(stats)
      .Put(attributes)
      .Put(intrinsics)
      .Put(nonIntrinsics)
      .Put(corruption)
      .Put(achievements)
      .Put(exploration);

  std::vector<SkillSpec> skills;
  for (int k = 0; k < 41; ++k)
    if (Chance(rng, 30)) skills.push_back({k, any(0, 140)});
  b.Skills(typical::kSkills, skills);
  for (int n = 0; n < 47; ++n)
    if (Chance(rng, 30)) b.SpellEntryAt(typical::kSkills, n, any(0, 40000), static_cast<std::int16_t>(any(0, 200)));
  std::vector<int> levels;
  for (int k = 0; k < 19; ++k) levels.push_back(any(0, 18));
  b.WeaponSkills(typical::kWeaponSkills, any(0, 7), levels);

  // A plain object, weapons, a ring, a speed ring, a spellbook, a corpse, a wand, arrows, food.
  const std::vector<std::int32_t> codes = {0x14B, 0x004, 0x005, 0x02C, 0x22B, 0x058, 0x067, 0x16E, 0x030, 0x100};
  std::vector<ItemSpec> items;
  for (int i = 0; i < typical::kItemCount; ++i) {
    ItemSpec item;
    item.ObjectCode = OneOf(rng, codes);
    item.Subtype = any(-1, 50);
    item.ModifierOrTimesRead = any(-5, 9);
    item.Instances = any(0, 30);
    if (Chance(rng, 30)) item.CustomName = std::string(static_cast<std::size_t>(any(1, 31)), 'n');
    items.push_back(item);
  }
  b.Equipment(typical::kEquipment, kTurns, items);
  for (int i = 0; i < typical::kItemCount; ++i) {
    const std::int64_t at = typical::kEquipment + static_cast<std::int64_t>(i) * kItemRecordSize;
    b.Int32(at + static_cast<int>(ItemField::Charge), any(-2, 20));
    b.Int32(at + static_cast<int>(ItemField::BlessingState), any(-1, 5));
    if (Chance(rng, 10)) b.Bytes(at + kCustomNameOffset, std::vector<std::uint8_t>(kCustomNameField, 'L'));
  }
  return b.Build();
}

std::vector<std::uint8_t> PlainSave(const std::vector<std::uint8_t>& bytes) {
  TempFile file(bytes, "plain.svg");
  {
    EditorHarness editor({QString::fromStdString(file.Path())});
    editor.Save();
    editor.Messages().Answer = ButtonNo;
  }
  return file.Read();
}

class Session {
 public:
  explicit Session(unsigned seed)
      : seed_(seed),
        rng_(seed),
        original_(GenerateSavefile(rng_)),
        plain_(PlainSave(original_)),
        file_(original_),
        touched_(original_.size(), false),
        lastWritten_(original_) {}

  // Runs the session; false (with a failure naming the seed and the steps) when a check failed.
  bool Run() {
    editor_ = std::make_unique<EditorHarness>(QStringList{QString::fromStdString(file_.Path())});
    editor_->Messages().Answer = ButtonNo;
    for (int step = 0; step < kSteps && ok_; ++step) Step();
    if (ok_) UndoEverything();
    if (ok_) Command("close, answered Yes", [this] { CloseAndReopen(true, false); });
    editor_.reset();
    return ok_;
  }

 private:
  TFormMain& Window() { return editor_->Window(); }

  void Log(const std::string& step) { steps_.push_back(step); }

  void Fail(const std::string& what) {
    if (!ok_) return;
    ok_ = false;
    std::ostringstream out;
    out << "seed " << seed_ << ": " << what << "\nsteps:";
    for (std::size_t i = 0; i < steps_.size(); ++i) out << "\n  " << i + 1 << ". " << steps_[i];
    ADD_FAILURE() << out.str();
  }

  QWidget* KeyTarget() { return QApplication::focusWidget() ? QApplication::focusWidget() : &Window(); }

  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(KeyTarget(), static_cast<Qt::Key>(key), modifiers);
    QCoreApplication::processEvents();
  }

  // The player goes into whatever now has the focus, if it changed: it may edit what it shows.
  void NoteFocus() {
    QWidget* focused = QApplication::focusWidget();
    if (focused != lastFocus_) Touch(focused);
    lastFocus_ = focused;
  }

  void Touch(const QWidget* control) {
    if (!Window().State().IsOpen()) return;
    for (const EditedBytes& bytes : BytesEditedBy(Window(), control)) {
      for (std::int64_t i = bytes.Offset; i < bytes.Offset + bytes.Length; ++i)
        if (i >= 0 && i < static_cast<std::int64_t>(touched_.size())) touched_[static_cast<std::size_t>(i)] = true;
      if (bytes.Field && bytes.Field->hasBounds())
        pendingRanges_.push_back({bytes.Offset, bytes.Field->minimum(), bytes.Field->maximum()});
    }
  }

  // A command hides the pages. Open and Close leave the keyboard with the window; Save and Reload
  // give it back to the control that had it, where that is still there to take it. A focus given
  // back is no entry: the player goes into that control only by typing, stepping or clicking.
  template <class F> void Command(const std::string& name, F&& run, bool givesFocusBack = false) {
    Log(name);
    QWidget* before = QApplication::focusWidget();
    const bool inPages = before && Pages()->isAncestorOf(before);
    run();
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    QWidget* expected = &Window();
    if (givesFocusBack && inPages && Window().State().IsOpen() && before->isVisible() && before->isEnabled())
      expected = before;
    if (focused && focused != expected)
      Fail("after \"" + name + "\" the focus is in " + focused->objectName().toStdString() + " (" +
           focused->metaObject()->className() + "), not in " + expected->objectName().toStdString());
    lastFocus_ = focused;
  }

  // Bytes Undo or Redo went to: what they hold now is whatever the step put back, in its range
  // or not.
  void TouchUndone(const QWidget* control) {
    if (!Window().State().IsOpen()) return;
    for (const EditedBytes& bytes : BytesEditedBy(Window(), control)) {
      for (std::int64_t i = bytes.Offset; i < bytes.Offset + bytes.Length; ++i)
        if (i >= 0 && i < static_cast<std::int64_t>(touched_.size())) touched_[static_cast<std::size_t>(i)] = true;
      for (std::vector<Range>* ranges : {&ranges_, &pendingRanges_}) {
        std::erase_if(*ranges, [&bytes](const Range& r) {
          return r.Offset >= bytes.Offset && r.Offset < bytes.Offset + bytes.Length;
        });
      }
    }
  }

  void UndoOrRedo() {
    const bool redo = Chance(rng_, 35);
    const bool menu = Chance(rng_, 30);
    std::string name = redo ? "Redo" : "Undo";
    name += menu ? " from the menu" : redo ? (Chance(rng_, 50) ? " (Ctrl+Y)" : " (Ctrl+Shift+Z)") : " (Ctrl+Z)";
    Log(name + " in " + KeyTarget()->objectName().toStdString());
    QWidget* before = QApplication::focusWidget();
    if (menu) {
      Trigger(redo ? "MenuItemRedo" : "MenuItemUndo");
    } else if (redo) {
      if (name.find("Ctrl+Y") != std::string::npos) {
        Press(Qt::Key_Y, Qt::ControlModifier);
      } else {
        Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      }
    } else {
      Press(Qt::Key_Z, Qt::ControlModifier);
    }
    QCoreApplication::processEvents();
    // Typing taken back stays in the field the player is in; a step taken back is at the control
    // it went to, which has the keyboard now without being entered.
    TouchUndone(before);
    TouchUndone(QApplication::focusWidget());
    lastFocus_ = QApplication::focusWidget();
  }

  // The Changes dialog, closed, or left through one of its rows to that value's control.
  void Changes() {
    int chosen = -1;
    const bool choose = Chance(rng_, 50);
    editor_->HandleDialogs([&](QDialog& dialog) {
      auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ListChanges"));
      if (!choose || !list || list->topLevelItemCount() == 0) return;
      chosen = Uniform(rng_, 0, list->topLevelItemCount() - 1);
      list->setCurrentItem(list->topLevelItem(chosen));
      QTest::keyClick(list, Qt::Key_Return);
    });
    const bool byKey = Chance(rng_, 50);
    Log(byKey ? "Ctrl+D" : "Changes from the menu");
    QWidget* before = QApplication::focusWidget();
    if (byKey) {
      Press(Qt::Key_D, Qt::ControlModifier);
    } else {
      Trigger("MenuItemChanges");
    }
    QCoreApplication::processEvents();
    editor_->HandleDialogs({});
    if (chosen >= 0) {
      Log("  Enter on row " + std::to_string(chosen));
    } else if (QApplication::focusWidget() != before) {
      Fail("closing the Changes dialog did not give the keyboard back");
    }
    lastFocus_ = QApplication::focusWidget();  // a focus given back is no entry
  }

  // Every step undone, then saved: a plain save of the file as it was last opened or reloaded.
  void UndoEverything() {
    if (!Window().State().IsOpen()) return;
    Log("undo every step, then save");
    if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    auto* undo = Window().findChild<QAction*>(QStringLiteral("MenuItemUndo"));
    for (int k = 0; k < 1000 && undo->isEnabled(); ++k) Press(Qt::Key_Z, Qt::ControlModifier);
    if (undo->isEnabled()) return Fail("Undo is still enabled after every step was undone");
    Trigger("MenuItemSave");
    const std::vector<std::uint8_t> bytes = file_.Read();
    for (std::size_t i = 0; i < bytes.size() && i < loadedPlain_.size(); ++i) {
      if (bytes[i] != loadedPlain_[i]) {
        return Fail("after undoing every step, byte " + std::to_string(i) + " is " + std::to_string(bytes[i]) +
                    ", a plain save writes " + std::to_string(loadedPlain_[i]));
      }
    }
    lastWritten_ = bytes;
    everWritten_ = true;
    std::fill(touched_.begin(), touched_.end(), false);
    // Undo put back the bytes as loaded, out-of-range values included: no entered range holds now.
    ranges_.clear();
    pendingRanges_.clear();
  }

  // The file is read again: what a plain save of it writes, for the end of the session.
  void Loaded() { loadedPlain_ = everWritten_ ? lastWritten_ : plain_; }

  void CheckFile(bool written) {
    const std::vector<std::uint8_t> bytes = file_.Read();
    if (bytes.size() != original_.size()) return Fail("the file changed its size");
    // What was edited since the last write is thrown away (a reload, a close without saving) or
    // in the file now: either way the player starts again from the file.
    std::vector<bool> touched(original_.size(), false);
    touched.swap(touched_);
    if (!written) {
      if (bytes != lastWritten_) Fail("the file changed without a save");
      pendingRanges_.clear();  // what was entered since the last save is thrown away
      return;
    }
    ranges_.insert(ranges_.end(), pendingRanges_.begin(), pendingRanges_.end());
    pendingRanges_.clear();
    // Before the first write, a plain save of the original; after it, the file as written, which a
    // plain save writes again as it is.
    const std::vector<std::uint8_t>& untouched = everWritten_ ? lastWritten_ : plain_;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (!touched[i] && bytes[i] != untouched[i]) {
        return Fail("byte " + std::to_string(i) +
                    " that no control the player went into since the last write edits is " + std::to_string(bytes[i]) +
                    ", it should stay " + std::to_string(untouched[i]));
      }
    }
    everWritten_ = true;
    for (const Range& r : ranges_) {
      const std::int32_t v = GetI32(bytes.data() + r.Offset);
      if (v < std::min(r.Minimum, r.Maximum) || v > std::max(r.Minimum, r.Maximum))
        return Fail("the value " + std::to_string(v) + " at " + std::to_string(r.Offset) + " is out of its range");
    }
    lastWritten_ = bytes;
  }

  PageControl* Pages() { return Window().Pages(); }

  void Trigger(const char* name) {
    auto* action = Window().findChild<QAction*>(QString::fromLatin1(name));
    if (action && action->isEnabled()) action->trigger();
  }

  void Save() {
    switch (Uniform(rng_, 0, 2)) {
      case 0:
        Command(
            "Save from the menu", [this] { Trigger("MenuItemSave"); }, true);
        break;
      case 1:
        Command(
            "Ctrl+S", [this] { Press(Qt::Key_S, Qt::ControlModifier); }, true);
        break;
      default:
        Command(
            "Save button",
            [this] { QTest::mouseClick(Window().findChild<QToolButton*>("SpeedButtonSave"), Qt::LeftButton); }, true);
    }
    CheckFile(true);
    KeysRightAfter();
  }

  // Keys typed right after a save or a reload, into the control given the focus back.
  void KeysRightAfter() {
    if (!ok_ || !Chance(rng_, 40)) return;
    if (Chance(rng_, 70)) {
      TypeSomething();
    } else {
      Log("Tab");
      Press(Qt::Key_Tab);
      NoteFocus();
    }
  }

  void Reload() {
    if (Chance(rng_, 50))
      Command(
          "Reload from the menu", [this] { Trigger("MenuItemReload"); }, true);
    else
      Command(
          "Reload button",
          [this] { QTest::mouseClick(Window().findChild<QToolButton*>("SpeedButtonReload"), Qt::LeftButton); }, true);
    CheckFile(false);
    Loaded();
    KeysRightAfter();
  }

  void CloseAndReopen(bool yes, bool reopen) {
    editor_->Messages().Answer = yes ? ButtonYes : ButtonNo;
    Press(Qt::Key_F4, Qt::ControlModifier);
    editor_->Messages().Answer = ButtonNo;
    CheckFile(yes);
    if (!reopen) return;
    editor_->SetOpenDialogAnswer(QString::fromStdString(file_.Path()));
    Press(Qt::Key_O, Qt::ControlModifier);
  }

  QWidget* CurrentSheet() { return Pages()->widget(Pages()->currentIndex()); }

  // What the player can click on the page in front.
  std::vector<QWidget*> Clickable() {
    std::vector<QWidget*> found;
    QWidget* sheet = CurrentSheet();
    if (!sheet || !Pages()->isVisible()) return found;
    for (QWidget* w : sheet->findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->isEnabled()) continue;
      if (qobject_cast<SpinEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
          qobject_cast<QPushButton*>(w) || w->objectName() == u"EditName" ||
          (qobject_cast<QToolButton*>(w) && !qobject_cast<SpinEdit*>(w->parentWidget()) &&
           !qobject_cast<SpinEdit*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)))
        found.push_back(w);
    }
    return found;
  }

  void ClickSomething() {
    const std::vector<QWidget*> controls = Clickable();
    if (controls.empty()) return;
    QWidget* w = OneOf(rng_, controls);
    const std::string name = w->objectName().toStdString();
    if (auto* field = qobject_cast<SpinEdit*>(w)) {
      const int where = Uniform(rng_, 0, 4);
      QWidget* part = field->lineEdit();
      QPoint at = part->rect().center();
      if (where == 3 || where == 4) {
        // One of the arrows at the right end.
        at = QPoint(part->width() - 6, where == 3 ? 4 : part->height() - 4);
      }
      Log("click " + name + (where == 3 ? " (up arrow)" : where == 4 ? " (down arrow)" : ""));
      QTest::mouseClick(part->childAt(at) ? part->childAt(at) : part, Qt::LeftButton, {},
                        part->childAt(at) ? part->childAt(at)->mapFrom(part, at) : at);
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
      Log("click " + name);
      QTest::mouseClick(list, Qt::LeftButton);
      QCoreApplication::processEvents();
      NoteFocus();
      QAbstractItemView* rows = list->view();
      if (rows->isVisible() && list->count() > 0) {
        if (Chance(rng_, 70)) {
          const QModelIndex row = list->model()->index(Uniform(rng_, 0, list->count() - 1), list->modelColumn());
          rows->scrollTo(row);
          Log("  pick row " + std::to_string(row.row()));
          QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(row).center());
        } else {
          Log("  Escape");
          QTest::keyClick(rows, Qt::Key_Escape);
        }
      }
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      Log("click " + name);
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    } else {
      Log("click " + name);
      QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }
    QCoreApplication::processEvents();
    Touch(w);
    NoteFocus();
  }

  void TypeSomething() {
    QWidget* target = KeyTarget();
    static const std::vector<QString> numbers = {"0",           "1",  "7",   "42",    "99",    "100",
                                                 "-1",          "-5", "128", "32767", "50000", "2147483647",
                                                 "99999999999", "",   "abc", "-",     "+3",    "007"};
    static const std::vector<QString> letters = {"a", "b", "f", "fi", "g", "h", "m", "s", "w", "Zed", "e", "r"};
    const bool inList = qobject_cast<QComboBox*>(target) != nullptr;
    const QString text = inList || target->objectName() == u"EditName" ? OneOf(rng_, letters) : OneOf(rng_, numbers);
    if (auto* edit = qobject_cast<QLineEdit*>(target); edit && Chance(rng_, 60)) {
      Log("select the text of " + target->objectName().toStdString());
      QTest::keyClick(edit, Qt::Key_Home);
      QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
      if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
    }
    Log("type \"" + text.toStdString() + "\" into " + target->objectName().toStdString());
    Touch(target);  // typing goes into the control, also where its focus was given back
    QTest::keyClicks(target, text);
    QCoreApplication::processEvents();
    NoteFocus();
  }

  void TurnPage() {
    const int how = Uniform(rng_, 0, 2);
    if (how == 0) {
      const int index = Uniform(rng_, 0, kPageCount - 1);
      Log("click the tab of page " + std::to_string(index));
      QWidget* header = Pages()->tabHeader();
      QTest::mouseClick(header, Qt::LeftButton, {}, header->mapFrom(Pages(), Pages()->tabRect(index).center()));
    } else {
      Log(how == 1 ? "Ctrl+Tab" : "Ctrl+Shift+Tab");
      Press(Qt::Key_Tab, how == 1 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    }
    QCoreApplication::processEvents();
    NoteFocus();
  }

  void Drop() {
    std::vector<QWidget*> fields;
    for (QWidget* w : Clickable())
      if (qobject_cast<SpinEdit*>(w) || w->objectName() == u"EditName") fields.push_back(w);
    if (fields.empty()) return;
    QWidget* w = OneOf(rng_, fields);
    auto* field = qobject_cast<SpinEdit*>(w);
    Log("drop \"99\" from another program on " + w->objectName().toStdString());
    if (DropText(field ? static_cast<QWidget*>(field->lineEdit()) : w, QStringLiteral("99")))
      Fail("a field took text dropped from another program");
  }

  void Step() {
    // A click elsewhere closes an open list without a pick, as Escape does.
    if (QWidget* popup = QApplication::activePopupWidget()) {
      Log("Escape (the list is still open)");
      QTest::keyClick(popup, Qt::Key_Escape);
      QCoreApplication::processEvents();
    }
    if (!Window().State().IsOpen()) {
      Command("open the file again", [this] {
        editor_->SetOpenDialogAnswer(QString::fromStdString(file_.Path()));
        Press(Qt::Key_O, Qt::ControlModifier);
      });
      Loaded();
      return;
    }
    const int roll = Uniform(rng_, 0, 99);
    if (roll < 12) {
      TurnPage();
    } else if (roll < 42) {
      ClickSomething();
    } else if (roll < 52) {
      const bool forward = Chance(rng_, 75);
      Log(forward ? "Tab" : "Shift+Tab");
      Press(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
      NoteFocus();
    } else if (roll < 72) {
      TypeSomething();
    } else if (roll < 78) {
      const bool up = Chance(rng_, 50);
      Log(std::string(up ? "Up" : "Down") + " in " + KeyTarget()->objectName().toStdString());
      Touch(KeyTarget());  // a step goes into the field
      Press(up ? Qt::Key_Up : Qt::Key_Down);
      NoteFocus();
    } else if (roll < 86) {
      Save();
    } else if (roll < 89) {
      Reload();
    } else if (roll < 91) {
      Drop();
    } else if (roll < 96) {
      if (Chance(rng_, 80)) {
        UndoOrRedo();
      } else {
        Changes();
      }
    } else {
      const bool yes = Chance(rng_, 50);
      Command(yes ? "close, answered Yes" : "close, answered No", [this, yes] { CloseAndReopen(yes, false); });
    }
  }

  struct Range {
    std::int64_t Offset;
    std::int32_t Minimum;
    std::int32_t Maximum;
  };

  unsigned seed_;
  Rng rng_;
  std::vector<std::uint8_t> original_;
  std::vector<std::uint8_t> plain_;  // the original after a save without edits
  TempFile file_;
  std::vector<bool> touched_;         // bytes a control the player went into since the last write or reload can edit
  std::vector<Range> ranges_;         // numeric fields entered and then saved
  std::vector<Range> pendingRanges_;  // numeric fields entered since the last save or reload
  std::vector<std::uint8_t> lastWritten_;
  std::vector<std::uint8_t> loadedPlain_ = plain_;  // a plain save of the file as last read
  bool everWritten_ = false;
  std::vector<std::string> steps_;
  std::unique_ptr<EditorHarness> editor_;
  QWidget* lastFocus_ = nullptr;
  bool ok_ = true;
};

std::vector<unsigned> Seeds() {
  if (qEnvironmentVariableIsSet("TOVARIN_SESSION_SEED"))
    return {static_cast<unsigned>(qEnvironmentVariableIntValue("TOVARIN_SESSION_SEED"))};
  int count =
      qEnvironmentVariableIsSet("TOVARIN_SESSION_SEEDS") ? qEnvironmentVariableIntValue("TOVARIN_SESSION_SEEDS") : 8;
  std::vector<unsigned> seeds;
  for (int i = 1; i <= count; ++i) seeds.push_back(static_cast<unsigned>(i * 7919));
  return seeds;
}

TEST(RandomSessions, UntouchedValuesKeepTheirBytesThroughLongSessions) {
  for (unsigned seed : Seeds()) {
    Session session(seed);
    if (!session.Run()) break;  // the failure names the seed and its steps
  }
}

}  // namespace
}  // namespace tovarin::test
