// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Credits dialog on the offscreen platform: its memo, its text and where the focus goes.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "dialogs/credits_dialog.h"
#include "tests/testing/editor_harness.h"

namespace {

TEST(CreditsDialogTest, MemoIsReadOnlyFocusedAndFillsTheDialog) {
  TFormCredits dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(dialog.objectName(), "TFormCredits");
  EXPECT_EQ(dialog.windowTitle(), "Thanksgiving...");
  EXPECT_EQ(dialog.size(), QSize(360, 347));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

  auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("MemoCredits"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->geometry(), QRect(7, 7, 346, 330));
  EXPECT_TRUE(memo->isReadOnly());
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(memo->palette().color(QPalette::Base), memo->palette().color(QPalette::Button));
  QTRY_COMPARE(QApplication::focusWidget(), memo);

  // Typing changes nothing; the keys only move through the text.
  const QString before = memo->toPlainText();
  QTest::keyClicks(memo, "xyz");
  QTest::keyClick(memo, Qt::Key_Delete);
  EXPECT_EQ(memo->toPlainText(), before);
  QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
  EXPECT_GT(memo->verticalScrollBar()->value(), 0);
}

TEST(CreditsDialogTest, EnterAndEscapeCloseIt) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    TFormCredits dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_FALSE(dialog.isVisible()) << key;
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

TEST(CreditsDialogTest, TextHasItsNinetyEightLinesInOrder) {
  TFormCredits dialog;
  auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("MemoCredits"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->toPlainText(), TFormCredits::CreditsText());
  const QStringList lines = TFormCredits::CreditsText().split(QLatin1Char('\n'));
  EXPECT_EQ(lines.size(), 98);
  // The memo shows each line of the text as a line of its own, and typing into it changes nothing.
  EXPECT_EQ(memo->document()->blockCount(), lines.size());
  QTest::keyClicks(memo, QStringLiteral("x\b"));
  QTest::keyClick(memo, Qt::Key_Delete);
  EXPECT_EQ(memo->toPlainText(), TFormCredits::CreditsText());
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.front().startsWith("Thank you"));
  const qsizetype special = lines.indexOf(QStringLiteral("Special thanks to:"));
  ASSERT_GT(special, 0);

  // The entries follow, each starting "  - ", continued by indented lines.
  qsizetype i = special + 1;
  while (i < lines.size() && lines[i].isEmpty()) ++i;
  int entries = 0;
  for (; i < lines.size() && (lines[i].startsWith("  - ") || lines[i].startsWith("    ")); ++i) {
    if (lines[i].startsWith("  - ")) ++entries;
  }
  EXPECT_GE(entries, 5);
  for (const char* credited : {"savefile offset", "faults", "testers", "icons", "Qt", "FluidSynth", "GoogleTest",
                               "CMake", "Debian", "Tim Brechbill"}) {
    EXPECT_TRUE(TFormCredits::CreditsText().contains(QLatin1String(credited))) << credited;
  }

  // Then a quoted verse, the thanks to the game's author, and the signature last.
  const QString rest = lines.mid(i).join(QLatin1Char('\n'));
  const qsizetype verse = rest.indexOf(QLatin1Char('"'));
  const qsizetype author = rest.indexOf(QStringLiteral("author of"));
  EXPECT_GE(verse, 0);
  EXPECT_GT(rest.indexOf(QLatin1Char('"'), verse + 1), verse);
  EXPECT_GT(author, verse);
  EXPECT_TRUE(lines.back().startsWith("-- "));
  EXPECT_TRUE(lines.back().contains("savefiles@tovarin32.example"));
}

}  // namespace
