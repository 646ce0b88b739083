// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Non-Intrinsics page through the real window: each counter lands in its own field, and the
// counters' bounds.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <array>
#include <map>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// Pairs a counter's widget name with its byte offset in the savefile.
struct Field {
  const char* Name;
  std::int64_t Offset;
};

// Every counter and where the savefile keeps it.
constexpr std::array<Field, 13> kFields = {{
    {"SpinEditBlind", 15072},
    {"SpinEditStunned", 15076},
    {"SpinEditConfused", 15080},
    {"SpinEditSlowed", 15084},
    {"SpinEditParalyzed", 15088},
    {"SpinEditSick", 15092},
    {"SpinEditDeaf", 15096},
    {"SpinEditMute", 15100},
    {"SpinEditSleeping", 15104},
    {"SpinEditBlessed", 15108},
    {"SpinEditInvisible", 15112},
    {"SpinEditBleeding", 33396},
    {"SpinEditSpeedBoost", 34088},
}};

// Linear search over kFields; an unknown name gives -1.
std::int64_t OffsetOf(const char* name) {
  for (const Field& f : kFields)
    if (std::string_view(f.Name) == name) return f.Offset;
  return -1;
}

// The member order matters: file writes the bytes and must exist before editor opens its path, and
// before keeps the unchanged bytes for comparing after a save.
struct OpenPage {
  explicit OpenPage(const std::vector<std::uint8_t>& bytes)
      : file(bytes), before(bytes), editor({QString::fromStdString(file.Path())}) {
    editor.Find<PageControl>("PageControl")->setCurrentIndex(PageNonIntrinsics);
  }
  SpinEdit* Edit(const char* name) const { return editor.Find<SpinEdit>(name); }
  TempFile file;
  std::vector<std::uint8_t> before;
  EditorHarness editor;
};

// Types 1001, 1002 and so on in table order, so SpinEditBlessed, the tenth entry, gets 1010, which
// the last check expects to stay shown after saving.
TEST(NonIntrinsicsPage, EveryCounterLandsInItsOwnField) {
  OpenPage page(TypicalSavefile().Build());
  std::map<std::int64_t, std::int32_t> changed;
  std::int32_t value = 1001;
  for (const Field& f : kFields) {
    page.editor.TypeInto(page.Edit(f.Name), QString::number(value));
    changed[f.Offset] = value++;
  }
  page.editor.Save();
  // Fails if any byte outside the mapped offsets differs from the original.
  ExpectOnlyChanged(page.before, page.file.Read(), changed);
  EXPECT_EQ(page.Edit("SpinEditBlessed")->text(), QString::number(changed[15108]));
}

TEST(NonIntrinsicsPage, CaptionsSitBesideTheirOwnCounters) {
  OpenPage page(TypicalSavefile().Build());
  struct Caption {
    const char* Text;
    const char* Edit;
  };
  // The texts must match exactly, including the trailing space after "Blind:".
  const std::array<Caption, 4> cases = {{{"Blessed:", "SpinEditBlessed"},
                                         {"Blind: ", "SpinEditBlind"},
                                         {"Speed boost:", "SpinEditSpeedBoost"},
                                         {"Sick:", "SpinEditSick"}}};
  const QList<QLabel*> labels = page.editor.Find<QWidget>("PanelNonIntrinsics")->findChildren<QLabel*>();
  for (const Caption& c : cases) {
    const auto it = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == c.Text; });
    EXPECT_NE(it, labels.end()) << c.Text;
    if (it == labels.end()) continue;
    SpinEdit* edit = page.Edit(c.Edit);
    // Each caption is centred on its counter's row and ends at most 12 pixels to its left.
    EXPECT_EQ((*it)->geometry().center().y(), edit->geometry().center().y()) << c.Text;
    EXPECT_LE((*it)->geometry().right(), edit->x()) << c.Text;
    EXPECT_GT((*it)->geometry().right(), edit->x() - 12) << c.Text;
  }
  // The right column's fifth row stays empty, so its last two rows line up with the left's.
  EXPECT_EQ(page.Edit("SpinEditBlessed")->y(), page.Edit("SpinEditMute")->y());
  EXPECT_EQ(page.Edit("SpinEditSpeedBoost")->y(), page.Edit("SpinEditParalyzed")->y());
  EXPECT_EQ(page.Edit("SpinEditStunned")->y(), page.Edit("SpinEditDeaf")->y());

  // Tab runs down the left column, then down the right one.
  const QStringList order = {"SpinEditBleeding",  "SpinEditBlind",  "SpinEditConfused",  "SpinEditDeaf",
                             "SpinEditInvisible", "SpinEditMute",   "SpinEditParalyzed", "SpinEditSick",
                             "SpinEditSleeping",  "SpinEditSlowed", "SpinEditStunned",   "SpinEditBlessed",
                             "SpinEditSpeedBoost"};
  // Focus may sit on a child of the SpinEdit, so the loop climbs to the SpinEdit parent before
  // recording its name, then presses Tab; 13 rounds visit all 13 counters.
  page.editor.Focus(page.Edit("SpinEditBleeding"));
  QStringList visited;
  for (int i = 0; i < order.size(); ++i) {
    QWidget* w = QApplication::focusWidget();
    while (w && !qobject_cast<SpinEdit*>(w)) w = w->parentWidget();
    visited << (w ? w->objectName() : QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(visited, order);
}

// Sick at -7 is shown as -1 and Bleeding at -3 as 0, while Blind at -1 stays as stored.
TEST(NonIntrinsicsPage, CountersKeepToTheirBounds) {
  NonIntrinsicsBlock stored;
  stored.Sick = -7;
  stored.Bleeding = -3;
  stored.Blind = -1;
  stored.Stunned = 4;
  stored.SpeedBoost = 9;
  OpenPage page(TypicalSavefile().Put(stored).Build());
  EXPECT_EQ(page.Edit("SpinEditSick")->text(), "-1");
  EXPECT_EQ(page.Edit("SpinEditBleeding")->text(), "0");
  EXPECT_EQ(page.Edit("SpinEditBlind")->text(), "-1");

  // Typed text, what the field shows once left, what is saved.
  struct Case {
    const char* Name;
    const char* Typed;
    const char* Shown;
  };
  const std::array<Case, 5> cases = {{
      {"SpinEditStunned", "", "-1"},
      {"SpinEditBleeding", "", "0"},
      {"SpinEditSpeedBoost", "-1", "0"},
      {"SpinEditConfused", "-5", "-1"},
      {"SpinEditMute", "0012", "12"},
  }};
  for (const Case& c : cases) {
    SpinEdit* edit = page.Edit(c.Name);
    page.editor.TypeInto(edit, c.Typed);
    // An empty entry is left as -1 for Stunned but as 0 for Bleeding, which has no -1; -1 typed
    // into SpeedBoost becomes 0, -5 becomes -1 and leading zeros are dropped.
    if (*c.Typed == '\0') QTest::keyClick(edit->lineEdit(), Qt::Key_Backspace);  // empties the selected text
    page.editor.Leave();
    EXPECT_EQ(page.Edit(c.Name)->text(), c.Shown) << c.Name;
  }
  page.editor.Save();

  // The values corrected on loading are saved back too, so Sick and Bleeding change even where
  // they were not typed into.
  std::map<std::int64_t, std::int32_t> changed = {{OffsetOf("SpinEditSick"), -1}, {OffsetOf("SpinEditBleeding"), 0}};
  for (const Case& c : cases) changed[OffsetOf(c.Name)] = QString(c.Shown).toInt();
  ExpectOnlyChanged(page.before, page.file.Read(), changed);
}

// Blind and Invisible show -1 as permanent in their range text and tooltip; Bleeding's range
// starts at 0 with no such note.
TEST(NonIntrinsicsPage, RangeTextNamesPermanentForTheStatusCounters) {
  OpenPage page(TypicalSavefile().Build());
  ExpectRangeTexts(page.editor, {{"SpinEditBlind", "Min: 0 ; Max: 2147483647 ; -1 = permanent"},
                                 {"SpinEditInvisible", "Min: 0 ; Max: 2147483647 ; -1 = permanent"},
                                 {"SpinEditBleeding", "Min: 0 ; Max: 2147483647"}});
  EXPECT_EQ(page.Edit("SpinEditBlind")->toolTip(), "-1 .. 2147483647  (-1 means permanent)");
  EXPECT_EQ(page.Edit("SpinEditInvisible")->toolTip(), "-1 .. 2147483647  (-1 means permanent)");
  EXPECT_EQ(page.Edit("SpinEditBleeding")->toolTip(), "0 .. 2147483647");
}

}  // namespace
}  // namespace tovarin::test
