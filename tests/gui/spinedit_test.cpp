// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The rules every numeric field follows: what can be typed, stepping, reading, and what
// entering and leaving a field does, on the fields of the real window.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>

#include "editor/main_window.h"
#include "editor/spinedit.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// The cases show that value() accepts only an optional sign followed by decimal digits that fit in
// 32 bits. Anything else reads as the minimum, here -3: spaces, either decimal separator, an
// exponent, a doubled sign, or a number past INT32_MAX or INT32_MIN. Values outside the range,
// such as 75 and -40, are read as typed, not clamped.
TEST(SpinEdit, ReadsSignedDecimalInt32OrTheMinimum) {
  SpinEdit edit;
  // The minimum is -3 rather than 0, so a failed read shows up apart from "-0", which reads as 0.
  edit.setRange(-3, 50);
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"17", 17},
      {"+5", 5},
      {"-0", 0},
      {"007", 7},
      {"75", 75},
      {"-40", -40},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", -3},
      {"-2147483649", -3},
      {"", -3},
      {"-", -3},
      {"+", -3},
      {"1.5", -3},
      {"1,5", -3},
      {" 5", -3},
      {"5 ", -3},
      {"1e3", -3},
      {"x", -3},
      {"--1", -3},
      {"99999999999999999999", -3},
  };
  for (const auto& c : cases) {
    edit.setText(QString::fromLatin1(c.text));
    // The text is quoted in the failure message so the empty, blank and space-padded cases can be
    // told apart.
    EXPECT_EQ(edit.value(), c.value) << '"' << c.text << '"';
  }
}

TEST(SpinEdit, ShowsValuesClampedOnlyWhenBounded) {
  SpinEdit bounded;
  bounded.setRange(1, 50);
  SpinEdit unbounded;  // minimum == maximum: no bound
  unbounded.setRange(0, 0);
  int changes = 0;
  // Only the bounded field is counted. Of the five values, -7 and INT32_MIN clamp to the "1"
  // already shown, which is why there are three emissions and not five.
  QObject::connect(&bounded, &SpinEdit::changed, [&] { ++changes; });
  const struct {
    std::int32_t shown;
    const char* boundedText;
    const char* unboundedText;
  } cases[] = {{75, "50", "75"}, {0, "1", "0"}, {-7, "1", "-7"}, {INT32_MIN, "1", "-2147483648"}, {30, "30", "30"}};
  for (const auto& c : cases) {
    bounded.setValue(c.shown);
    unbounded.setValue(c.shown);
    EXPECT_EQ(bounded.text(), c.boundedText);
    EXPECT_EQ(unbounded.text(), c.unboundedText);
  }
  EXPECT_EQ(changes, 3) << "50, 1, 30: setting the same text again is no change";
  // normalize rewrites the text as the value it reads: "0012" reads as 12 and is written back as
  // "12".
  bounded.setText("0012");
  bounded.normalize();
  EXPECT_EQ(bounded.text(), "12");
}

// Each test opens a typical savefile in a fresh editor, so the named fields exist with the
// window's real ranges. file_ is declared before h_, so the harness is destroyed first, while its
// file still exists.
class SpinEditInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::make_unique<TempFile>(TypicalSavefile().Build());
    h_ = std::make_unique<EditorHarness>(QStringList{QString::fromStdString(file_->Path())});
  }
  SpinEdit* Field(const char* name) const { return h_->Find<SpinEdit>(QString::fromLatin1(name)); }
  std::unique_ptr<TempFile> file_;
  std::unique_ptr<EditorHarness> h_;
};

// One key or typed text, then the field's text; the field is left at the end of each case.
struct Step {
  // Type sends text as key clicks; Key sends one key with its modifiers.
  enum Kind { Type, Key } kind;
  QString text;
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
Step Type(const QString& text) { return {Step::Type, text}; }
Step Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {Step::Key, {}, key, modifiers}; }

// For each case the test sets the start text, enters the field and selects all of it, so typed
// text replaces the start. It then plays the steps and checks the text and the refused-key count
// while still in the field. Finally it leaves and checks the text after leaving. For example, the
// Years field has no upper bound ("Max: ?"), so "99999999999" fails to read and becomes its
// minimum "0".
TEST_F(SpinEditInWindow, TypingSteppingAndLeaving) {
  // A typed decimal separator is accepted as text, so the cases type the locale's separator, and
  // each expected '.' is swapped for it below.
  const QString separator = QLocale().decimalPoint();
  const struct {
    const char* field;
    const char* start;
    std::vector<Step> steps;
    const char* whileIn;  // text before leaving
    const char* afterLeaving;
    // The number of keys the field refuses during the steps. Each letter or space counts one, and
    // so do Return and Enter; none of them changes the text.
    int refused;
  } cases[] = {
      {"SpinEditLevel", "7", {Type("75")}, "75", "50", 0},
      {"SpinEditLevel", "7", {Press(Qt::Key_Backspace)}, "", "1", 0},
      {"SpinEditLevel", "7", {Type("0012")}, "0012", "12", 0},
      {"SpinEditLevel", "7", {Type("-0")}, "-0", "1", 0},
      {"SpinEditLevel", "7", {Type("+5")}, "+5", "5", 0},
      {"SpinEditLevel", "7", {Type("1" + separator + "5")}, "1.5", "1", 0},
      {"SpinEditLevel", "7", {Press(Qt::Key_End), Type("a"), Type(" "), Type("x")}, "7", "7", 3},
      {"SpinEditLevel", "7", {Press(Qt::Key_End), Press(Qt::Key_Return), Press(Qt::Key_Enter)}, "7", "7", 2},
      {"SpinEditLevel",
       "7",
       {Press(Qt::Key_End), Press(Qt::Key_Left), Type("1"), Press(Qt::Key_Z, Qt::ControlModifier)},
       "7",
       "7",
       0},
      {"SpinEditLevel", "48", {Press(Qt::Key_Up), Press(Qt::Key_Up), Press(Qt::Key_Up)}, "50", "50", 0},
      {"SpinEditLevel", "3", {Press(Qt::Key_Down), Press(Qt::Key_Down), Press(Qt::Key_Down)}, "1", "1", 0},
      {"SpinEditLevel", "7", {Type("75"), Press(Qt::Key_Down)}, "50", "50", 0},
      {"SpinEditLevel", "7", {Type("x"), Press(Qt::Key_Up)}, "8", "8", 1},
      {"SpinEditYears", "0", {Type("-5")}, "-5", "-5", 0},
      {"SpinEditYears", "0", {Type("2147483646"), Press(Qt::Key_Up), Press(Qt::Key_Up)}, "2147483647", "2147483647", 0},
      {"SpinEditYears",
       "0",
       {Type("-2147483647"), Press(Qt::Key_Down), Press(Qt::Key_Down)},
       "-2147483648",
       "-2147483648",
       0},
      {"SpinEditYears", "0", {Type("99999999999")}, "99999999999", "0", 0},
      {"SpinEditDays", "3", {Type("400")}, "400", "359", 0},
      {"SpinEditAlignment", "0", {Type("-20000")}, "-20000", "-10000", 0},
  };
  for (const auto& c : cases) {
    SpinEdit* field = Field(c.field);
    // EXPECT rather than ASSERT, so a missing field is reported and the remaining cases still run.
    EXPECT_TRUE(field) << c.field;
    if (field == nullptr) continue;
    SCOPED_TRACE(std::string(c.field) + " from " + c.start);
    field->setText(QString::fromLatin1(c.start));
    h_->Focus(field);
    field->lineEdit()->selectAll();
    // refusedKeys() keeps counting across cases, so only the difference made by this case's steps
    // is compared.
    const int refusedBefore = field->refusedKeys();
    for (const Step& step : c.steps) {
      if (step.kind == Step::Type) {
        QTest::keyClicks(field->lineEdit(), step.text);
      } else {
        QTest::keyClick(field->lineEdit(), step.key, step.modifiers);
      }
    }
    QString expected = QString::fromLatin1(c.whileIn);
    expected.replace(u'.', separator);
    EXPECT_EQ(field->text(), expected);
    EXPECT_EQ(field->refusedKeys() - refusedBefore, c.refused);
    h_->Leave();
    EXPECT_EQ(field->text(), c.afterLeaving);
  }
}

TEST_F(SpinEditInWindow, ArrowButtonsStepWithinTheRange) {
  SpinEdit* level = Field("SpinEditLevel");
  ASSERT_TRUE(level);
  // The arrow buttons take no focus, yet clicking one must still enter the field. Stepping stops
  // at the ends: from 49, two clicks up stop at 50; from 2, two clicks down stop at 1.
  auto* up = level->findChild<QToolButton*>("Up");
  auto* down = level->findChild<QToolButton*>("Down");
  ASSERT_TRUE(up && down);
  EXPECT_EQ(up->focusPolicy(), Qt::NoFocus);
  level->setText("49");
  h_->Click(up);
  EXPECT_TRUE(level->lineEdit()->hasFocus()) << "clicking an arrow enters the field";
  // Part 2 of the status bar shows the range of the field that holds the keyboard.
  EXPECT_EQ(h_->Window().StatusText(2), "Min: 1 ; Max: 50");
  h_->Click(up);
  EXPECT_EQ(level->text(), "50");
  level->setText("2");
  h_->Click(down);
  h_->Click(down);
  EXPECT_EQ(level->text(), "1");
}

TEST_F(SpinEditInWindow, EnteringShowsTheRangeAndLeavingClearsIt) {
  // Years shows "?" for its maximum, and Blind's text names -1 as its permanent value.
  ExpectRangeTexts(*h_, {{"SpinEditLevel", "Min: 1 ; Max: 50"},
                         {"SpinEditBlind", "Min: 0 ; Max: 2147483647 ; -1 = permanent"},
                         {"SpinEditYears", "Min: 0 ; Max: ?"},
                         {"SpinEditAlignment", "Min: -10000 ; Max: 10000"}});
  // The permanent value of a condition stays as it is.
  SpinEdit* blind = Field("SpinEditBlind");
  // -1 lies below Blind's minimum of 0, yet it survives leaving the field, where Level's
  // out-of-range values are clamped.
  h_->TypeInto(blind, "-1");
  h_->Leave();
  EXPECT_EQ(blind->text(), "-1");
}

// A paste bypasses the per-key filter: "4x2" goes in and no key is refused. Leaving then reads it
// as no number, so the field shows its minimum, 1.
TEST_F(SpinEditInWindow, PastedTextIsNotFiltered) {
  SpinEdit* level = Field("SpinEditLevel");
  ASSERT_TRUE(level);
  QApplication::clipboard()->setText("4x2");
  h_->Focus(level);
  level->lineEdit()->selectAll();
  QTest::keyClick(level->lineEdit(), Qt::Key_V, Qt::ControlModifier);
  // Checked after the paste, because some platforms do not keep clipboard text.
  if (QApplication::clipboard()->text() != "4x2") GTEST_SKIP() << "no clipboard on this platform";
  EXPECT_EQ(level->text(), "4x2");
  EXPECT_EQ(level->refusedKeys(), 0);
  h_->Leave();
  EXPECT_EQ(level->text(), "1");
}

}  // namespace
}  // namespace tovarin::test
