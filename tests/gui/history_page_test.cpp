// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The History page through the real window: stages, the arrows and what reaches the savefile.
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <array>
#include <string>

#include "editor/page_control.h"
#include "editor/pages/history_texts.h"
#include "editor/pages/pages.h"
#include "savefile/le.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// Drives the History page of a real editor window opened on a temporary savefile, and checks what
// the memo shows and what a save writes. WithHistory builds a typical savefile with the four stage
// values set. OpenPage writes those bytes to a temp file, opens the editor on it and turns to the
// History page; its helpers then find the stage list, the memo and the arrow buttons by object
// name. Saved reads the four stored values back with GetI32 from kHistoryAt onward, so that offset
// must match where HistoryBlock lands in the built file.
constexpr std::int64_t kHistoryAt = 14876;  // four stages, 4 bytes each

// Looks up the text for one stage and stored value without checking either index, so callers pass
// only values 0 to 9, as the arrow test does before calling it.
QString TextOf(int stage, int value) {
  const std::string_view text = kHistoryTexts[static_cast<std::size_t>(stage)][static_cast<std::size_t>(value)];
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Stage indices follow the argument order: with WithHistory(1, 2, 3, 4), stage s holds s + 1,
// which is what the first test relies on.
std::vector<std::uint8_t> WithHistory(std::int32_t early, std::int32_t childhood, std::int32_t youth,
                                      std::int32_t youngAdulthood) {
  HistoryBlock history;
  history.EarlyChildhood = early;
  history.Childhood = childhood;
  history.Youth = youth;
  history.YoungAdulthood = youngAdulthood;
  return TypicalSavefile().Put(history).Build();
}

// Owns one editor session on a temp copy of the given bytes, and before keeps the original bytes
// to compare the file with after a save. Members are built in declaration order (file, before,
// editor), so the file exists on disk before the editor opens its path.
struct OpenPage {
  explicit OpenPage(const std::vector<std::uint8_t>& bytes)
      : file(bytes), before(bytes), editor({QString::fromStdString(file.Path())}) {
    // Every test starts on the History page, because the page is turned here.
    editor.Find<PageControl>("PageControl")->setCurrentIndex(PageHistory);
  }
  QComboBox* Stages() const { return editor.Find<QComboBox>("ComboBoxHistoryOption"); }
  QString Memo() const { return editor.Find<QPlainTextEdit>("MemoHistoryOption")->toPlainText(); }
  QWidget* Arrows() const { return editor.Find<QWidget>("SpinButtonHistoryOption"); }
  void Up() const { editor.Click(Arrows()->findChild<QToolButton*>("SpinButtonUp")); }
  void Down() const { editor.Click(Arrows()->findChild<QToolButton*>("SpinButtonDown")); }
  // Reads the whole file again and takes the four values at 4-byte steps; for example, stage 2 is
  // read at 14876 + 8 = 14884.
  std::array<std::int32_t, 4> Saved() const {
    const auto bytes = file.Read();
    std::array<std::int32_t, 4> values{};
    for (std::size_t s = 0; s < 4; ++s) values[s] = GetI32(bytes.data() + kHistoryAt + 4 * static_cast<int>(s));
    return values;
  }
  TempFile file;
  std::vector<std::uint8_t> before;
  EditorHarness editor;
};

// Starting from 1, 2, 3, 4, each stage's memo must be TextOf(stage, stage + 1), whichever order
// the stages are picked in.
TEST(HistoryPage, ShowsEachStageTextAndChangingTheStageChangesNoValue) {
  OpenPage page(WithHistory(1, 2, 3, 4));
  EXPECT_EQ(page.Stages()->currentIndex(), 0);
  EXPECT_EQ(page.Memo(), TextOf(0, 1));
  for (const char* list : {"ComboBoxEarlyChildhood", "ComboBoxChildhood", "ComboBoxYouth", "ComboBoxYoungAdulthood"}) {
    EXPECT_TRUE(page.editor.Find<QComboBox>(list)->isHidden()) << list;
    EXPECT_EQ(page.editor.Find<QComboBox>(list)->count(), 10) << list;
  }

  for (int stage : {2, 3, 1, 0}) {
    page.editor.Pick(page.Stages(), stage);
    EXPECT_EQ(page.Memo(), TextOf(stage, stage + 1));
  }
  page.editor.Pick(page.Stages(), 3);
  // Switching stages alone changes no value, so the saved file must equal the original byte for
  // byte.
  page.editor.Save();
  EXPECT_EQ(page.file.Read(), page.before);
  // A save keeps the stage the player chose.
  EXPECT_EQ(page.Stages()->currentIndex(), 3);
  EXPECT_EQ(page.Memo(), TextOf(3, 4));
}

// The upper arrow lowers the value and the lower arrow raises it. At 9 Down does nothing and at 0
// Up does nothing. A value outside 0 to 9 moves only towards the range: 12 ignores Down and drops
// with Up, while -2 ignores Up and rises with Down.
TEST(HistoryPage, ArrowsStepTowardsTheEndsWithoutWrapping) {
  // Stored: Early childhood 12 (no text), Childhood 0, Youth 9, Young adulthood -2 (no text).
  struct Step {
    int Stage;
    char Arrow;          // 'U' upper, 'D' lower
    std::int32_t Value;  // the stage's value after the click
  };
  const Step steps[] = {
      {2, 'D', 9},  {2, 'U', 8},                                           // Youth: stops at 9, then back to 8
      {1, 'U', 0},  {1, 'D', 1},                                           // Childhood: stops at 0, then on to 1
      {0, 'D', 12}, {0, 'U', 11}, {0, 'U', 10}, {0, 'U', 9}, {0, 'U', 8},  // lowered into the range
      {3, 'U', -2}, {3, 'D', -1}, {3, 'D', 0},                             // raised into the range
  };
  OpenPage page(WithHistory(12, 0, 9, -2));
  // Holds what the file should contain after the save; each step overwrites its own stage's entry.
  std::array<std::int32_t, 4> values = {12, 0, 9, -2};
  for (const Step& step : steps) {
    // Selects the stage only when it changes, so runs of steps on one stage just click.
    if (page.Stages()->currentIndex() != step.Stage) page.editor.Pick(page.Stages(), step.Stage);
    step.Arrow == 'U' ? page.Up() : page.Down();
    values[static_cast<std::size_t>(step.Stage)] = step.Value;
    // The values 12, 11, 10, -2 and -1 have no text, so the memo shows the fallback sentence with
    // the number.
    const QString expected = step.Value >= 0 && step.Value <= 9
                                 ? TextOf(step.Stage, step.Value)
                                 : QStringLiteral("(No description exists for the stored value %1.)").arg(step.Value);
    EXPECT_EQ(page.Memo(), expected) << "stage " << step.Stage << " " << step.Arrow;
  }
  page.editor.Save();
  EXPECT_EQ(page.Saved(), values);
}

// Early childhood starts at 3. One click and one Down key raise it to 5, and the other three
// stages, all 7, must not be written.
TEST(HistoryPage, SteppingWritesOnlyThatStage) {
  OpenPage page(WithHistory(3, 7, 7, 7));
  page.Down();
  // The arrows are one Tab stop; the Down key presses the lower arrow.
  page.editor.Focus(page.Arrows());
  QTest::keyClick(page.Arrows(), Qt::Key_Down);
  EXPECT_EQ(page.Memo(), TextOf(0, 5));
  page.editor.Save();
  auto expected = page.before;
  // The expected file is the original with only the first stage's four bytes set to 5.
  PutI32(expected.data() + kHistoryAt, 5);
  EXPECT_EQ(page.file.Read(), expected);
}

TEST(HistoryPage, ControlsAreHiddenWhenTheHistoryCouldNotBeRead) {
  SavefileBuilder builder = TypicalSavefile();
  // Cutting the data at 14880 leaves only 4 of the 16 bytes that start at 14876, so the block
  // cannot be read whole.
  builder.Data().resize(14880);  // ends inside the history block
  OpenPage page(builder.Build());
  // The panel stays on the page while the list, memo and arrows inside it are hidden.
  EXPECT_FALSE(page.editor.Find<QWidget>("PanelHistory")->isHidden());
  EXPECT_TRUE(page.Stages()->isHidden());
  EXPECT_TRUE(page.editor.Find<QPlainTextEdit>("MemoHistoryOption")->isHidden());
  EXPECT_TRUE(page.Arrows()->isHidden());
}

}  // namespace
}  // namespace tovarin::test
