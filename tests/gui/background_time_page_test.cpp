// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Background & Elapsed Time page through the real window: lists, birthday, time fields.
#include <QComboBox>
#include <array>
#include <limits>

#include "editor/main_window.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// Field offsets.
constexpr std::int64_t kRace = FixedOffsetTable[0], kClass = FixedOffsetTable[1], kEyeColor = FixedOffsetTable[5],
                       kHairColor = FixedOffsetTable[6], kComplexion = FixedOffsetTable[7],
                       kBirthday = FixedOffsetTable[11];
constexpr std::int64_t kSeconds = 34020, kHours = 34028, kDays = 34032, kYears = 34036;
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A savefile open in the window; loading brings this page to the front.
struct OpenPage {
  // Members are built in declaration order: the temp file is written first, `before` keeps the
  // loaded bytes for ExpectOnlyChanged, and only then does the harness open file.Path(). Moving
  // `editor` above `file` would read the path before the file exists.
  explicit OpenPage(const std::vector<std::uint8_t>& bytes)
      : file(bytes), before(bytes), editor({QString::fromStdString(file.Path())}) {
    EXPECT_EQ(editor.Window().Pages()->currentIndex(), PageBackgroundAndTime);
  }
  // Find looks controls up by object name, so each test names fields exactly as the page does.
  SpinEdit* Edit(const char* name) const { return editor.Find<SpinEdit>(name); }
  QComboBox* List(const char* name) const { return editor.Find<QComboBox>(name); }
  TempFile file;
  std::vector<std::uint8_t> before;
  EditorHarness editor;
};

std::vector<std::uint8_t> WithInt32(std::initializer_list<std::pair<std::int64_t, std::int32_t>> fields) {
  SavefileBuilder b = TypicalSavefile();
  for (const auto& [offset, value] : fields) b.Int32(offset, value);
  return b.Build();
}

TEST(BackgroundTimePage, BirthdayShowsMonthAndDayAndAnUntouchedOneIsWrittenBack) {
  struct Case {
    std::int32_t stored;
    int month;
    const char* day;
    std::int32_t saved;
  };
  // The stored value splits by truncating division by 30. 45 gives month 1 and day 45%30+1 = 16,
  // and 359 gives month 11 and day 30. When no month row matches, the value is saved unchanged.
  const std::array<Case, 7> cases = {{
      {0, 0, "1", 0},
      {45, 1, "16", 45},
      {359, 11, "30", 359},
      {-15, 0, "1", 0},      // truncating division: month 0, day raised to 1
      {400, -1, "11", 400},  // no month of that number: kept as stored
      {-100, -1, "1", -100},
      {-30, -1, "1", -30},
  }};
  // Each case opens a fresh page and saves with no edits, so a changed birthday comes only from
  // normalising on load, as -15 becomes 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    OpenPage page(WithInt32({{kBirthday, c.stored}}));
    EXPECT_EQ(page.List("ComboBoxBirthdayMonth")->currentIndex(), c.month);
    EXPECT_EQ(page.Edit("SpinEditBirthdayDay")->text(), c.day);
    page.editor.Save();
    ExpectOnlyChanged(page.before, page.file.Read(), {{kBirthday, c.saved}});
  }
}

TEST(BackgroundTimePage, BirthdayJoinsThePickedMonthWithTheDay) {
  // Stored birthday, month picked (-1: none), day typed (null: untouched), saved birthday.
  struct Case {
    std::int32_t stored;
    int month;
    const char* day;
    std::int32_t saved;
  };
  // The joined value is month*30 + day-1, so month 10 and day 30 give 329. For 400 with month 2
  // picked, the shown day 11 (400%30+1) joins to 60+10 = 70. With no month picked and day 5, the
  // month part 390 stays and the result is 394.
  const std::array<Case, 8> cases = {{
      {45, 10, "30", 329},               // Wolf
      {45, 11, "30", 359},               // Tree
      {45, 0, "1", 0},                   // Raven
      {400, 2, nullptr, 70},             // a month picked for an unknown one (day 11)
      {400, -1, "5", 394},               // the unknown month part stays, the day changes
      {-100, -1, "5", -100},             // a month below the list shows day 1 only: the value stays
      {-40, -1, "2", -40},               // joined, it would read as Raven and change at the next save
      {kInt32Max, -1, "30", kInt32Max},  // joining would pass the int32 limit
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    OpenPage page(WithInt32({{kBirthday, c.stored}}));
    // A null day leaves the day shown at load, so the join uses the day derived from the stored
    // value.
    if (c.day) page.editor.TypeInto(page.Edit("SpinEditBirthdayDay"), c.day);
    if (c.month >= 0) {
      QComboBox* months = page.List("ComboBoxBirthdayMonth");
      page.editor.Pick(months, c.month);
    }
    page.editor.Save();
    ExpectOnlyChanged(page.before, page.file.Read(), {{kBirthday, c.saved}});
  }
}

TEST(BackgroundTimePage, ListsShowTheStoredRowAndKeepNumbersNoRowStandsFor) {
  // Race 37 and class -1 match no row, so both lists show no selection (-1), while the three
  // colour lists show 11 as "Bald".
  OpenPage page(WithInt32({{kRace, 37}, {kClass, -1}, {kEyeColor, 11}, {kHairColor, 11}, {kComplexion, 11}}));
  EXPECT_EQ(page.List("ComboBoxRace")->currentIndex(), -1);
  EXPECT_EQ(page.List("ComboBoxClass")->currentIndex(), -1);
  for (const char* name : {"ComboBoxEyeColor", "ComboBoxHairColor", "ComboBoxComplexion"})
    EXPECT_EQ(page.List(name)->currentText(), "Bald") << name;
  EXPECT_EQ(page.List("ComboBoxSex")->currentText(), "Female");

  // A save with nothing touched leaves every byte as loaded, including the race and class that no
  // row stands for.
  page.editor.Save();
  ExpectOnlyChanged(page.before, page.file.Read(), {});

  QComboBox* races = page.List("ComboBoxRace");
  page.editor.Pick(races, 3);
  QComboBox* hair = page.List("ComboBoxHairColor");
  page.editor.Pick(hair, 20);
  page.editor.Save();
  // Only the two picked lists are written, each storing the picked row number.
  ExpectOnlyChanged(page.before, page.file.Read(), {{kRace, 3}, {kHairColor, 20}});
  EXPECT_EQ(races->currentText(), "Gray Elf");
}

TEST(BackgroundTimePage, TimeFieldsClampExceptYears) {
  // Hours 30, days 400 and seconds -1 lie outside their fields' ranges and are shown clamped to
  // 23, 359 and 0.
  OpenPage page(WithInt32({{kHours, 30}, {kDays, 400}, {kSeconds, -1}}));
  EXPECT_EQ(page.Edit("SpinEditHours")->text(), "23");
  EXPECT_EQ(page.Edit("SpinEditDays")->text(), "359");
  EXPECT_EQ(page.Edit("SpinEditSeconds")->text(), "0");

  page.editor.TypeInto(page.Edit("SpinEditYears"), "-3");
  page.editor.TypeInto(page.Edit("SpinEditMinutes"), "99");
  page.editor.Leave();
  EXPECT_EQ(page.Edit("SpinEditYears")->text(), "-3");
  EXPECT_EQ(page.Edit("SpinEditMinutes")->text(), "59");
  page.editor.Save();
  // The clamped loaded values are written at the first save even though they were never touched.
  // Years keeps the typed -3 unclamped, and offset 34024 receives the Minutes value 59, cut down
  // from the typed 99.
  ExpectOnlyChanged(page.before, page.file.Read(),
                    {{kYears, -3}, {kHours, 23}, {kDays, 359}, {kSeconds, 0}, {34024, 59}});

  // An emptied Years field reads back as 0 once the focus leaves it.
  page.editor.Focus(page.Edit("SpinEditYears"));
  page.Edit("SpinEditYears")->setText("");
  page.editor.Leave();
  EXPECT_EQ(page.Edit("SpinEditYears")->text(), "0");
}

TEST(BackgroundTimePage, RangeTextWhileAFieldHasTheFocus) {
  OpenPage page(TypicalSavefile().Build());
  // Years shows "?" as its maximum, and the birthday day runs from 1 to 30, matching the 30-day
  // months of the joining arithmetic.
  ExpectRangeTexts(page.editor, {{"SpinEditHeight", "Min: 0 ; Max: 2147483647"},
                                 {"SpinEditScars", "Min: 0 ; Max: 2147483647"},
                                 {"SpinEditBirthdayDay", "Min: 1 ; Max: 30"},
                                 {"SpinEditYears", "Min: 0 ; Max: ?"},
                                 {"SpinEditDays", "Min: 0 ; Max: 359"},
                                 {"SpinEditHours", "Min: 0 ; Max: 23"},
                                 {"SpinEditMinutes", "Min: 0 ; Max: 59"},
                                 {"SpinEditSeconds", "Min: 0 ; Max: 59"}});
}

TEST(BackgroundTimePage, UnreadElapsedTimeLeavesAnEmptyFrameAndTheBackgroundWorks) {
  // The file ends right after the birthday at 34016, where the elapsed time would start.
  std::vector<std::uint8_t> bytes = TypicalSavefile().Build();
  // Cutting the file at 34020, the kSeconds offset, puts every elapsed-time field past the end of
  // the file.
  bytes.resize(34020);
  OpenPage page(bytes);
  QWidget* panel = page.editor.Find<QWidget>("PanelElapsedTime");
  EXPECT_TRUE(panel->isVisible());
  // The frame itself stays visible while each of its direct children is hidden.
  for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    EXPECT_FALSE(child->isVisible()) << child->objectName().toStdString();

  QComboBox* months = page.List("ComboBoxBirthdayMonth");
  page.editor.Pick(months, 10);
  page.editor.TypeInto(page.Edit("SpinEditBirthdayDay"), "30");
  page.editor.Save();
  // Only the birthday is written: month 10 and day 30 join to 329 even with the elapsed time
  // unread.
  ExpectOnlyChanged(page.before, page.file.Read(), {{kBirthday, 329}});
}

}  // namespace
}  // namespace tovarin::test
