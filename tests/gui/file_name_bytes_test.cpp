// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A savefile whose name is not valid UTF-8 (a name from an old Latin-1 disk): the window opens,
// edits and saves it by the bytes of its name, and shows the name as well as it can.
#include <QMessageBox>
#include <memory>

#include "editor/main_window.h"
#include "editor/spinedit.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"
#include "ui/core_text.h"
#include "ui/message_box.h"

namespace tovarin::test {
namespace {

constexpr std::int64_t kLevelOffset = 14816;

TEST(FileNameBytes, ASavefileNamedInLatin1IsEditedAndSaved) {
  const std::vector<std::uint8_t> bytes = TypicalSavefile().Build();
  TempFile file(bytes, "caf\xe9.svg");
  EditorHarness h(std::vector<std::string>{file.Path()});
  EXPECT_TRUE(h.Messages().Messages.empty());
  ASSERT_EQ(h.Window().StatusText(1), "Editing character: Ab");

  h.TypeInto(h.Find<SpinEdit>("SpinEditLevel"), "7");
  h.Save();
  ExpectOnlyChanged(bytes, file.Read(), {{kLevelOffset, 7}});

  // The question at close names the file by its bytes, and its box shows them as Latin-1 letters
  // where they are not UTF-8.
  h.Close();
  ASSERT_EQ(h.Messages().Messages.size(), 1u);
  const Message& question = h.Messages().Messages[0];
  EXPECT_EQ(question.Text, "Do you want to save the file " + file.Path());
  std::unique_ptr<QMessageBox> box(ui::CreateMessageBox(question, nullptr));
  EXPECT_TRUE(box->text().endsWith(QStringLiteral("/caf\u00e9.svg"))) << box->text().toStdString();
  EXPECT_EQ(h.Window().StatusText(1), "");
}

TEST(FileNameBytes, TextsShowEveryByte) {
  const struct {
    const char* bytes;
    const char16_t* shown;
  } cases[] = {
      {"plain", u"plain"},
      {"caf\xc3\xa9", u"caf\u00e9"},                                        // UTF-8
      {"caf\xe9", u"caf\u00e9"},                                            // Latin-1
      {"/home/j\xc3\xb6rg/caf\xe9.svg", u"/home/j\u00f6rg/caf\u00e9.svg"},  // a UTF-8 folder, a Latin-1 name
      {"\xe2\x82\xac\xe2\x82", u"\u20ac\u00e2\u0082"},                      // a sequence cut short
      {"\xc0\xaf", u"\u00c0\u00af"},                                        // an overlong form is no UTF-8
      {"\xed\xa0\x80", u"\u00ed\u00a0\u0080"},                              // nor is a surrogate
      {"\xf0\x9f\x8e\xb2", u"\U0001f3b2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ui::FromCoreText(c.bytes), QString::fromUtf16(c.shown));
  }
}

}  // namespace
}  // namespace tovarin::test
