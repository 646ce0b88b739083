// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// File ▸ Backups... in the real window: a player saves, reloads and saves again, sees after each
// save where the backup went, opens the list of backups, reads what each holds against the file
// now (the same backups and differences tovarin-inspect reports), and restores one; with unsaved
// edits the question says they go, and No changes nothing.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <iterator>

#include "cli/json_report.h"
#include "editor/main_window.h"
#include "editor/spinedit.h"
#include "editor/status_bar.h"
#include "savefile/backup_review.h"
#include "savefile/backups.h"
#include "savefile/le.h"
#include "savefile/wide_text.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

constexpr std::int64_t kLevel = 14816;

// Opens File ▸ Backups... and runs `handle` on the dialog, shown.
void OpenBackups(const EditorHarness& h, const std::function<void(QDialog&)>& handle) {
  h.RunDialog([&h] { h.Find<QAction>("MenuItemBackups")->trigger(); }, handle, "Backups...");
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Choose(QDialog& dialog, int row) {
  auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ListBackups"));
  ASSERT_TRUE(list);
  list->setCurrentItem(list->topLevelItem(row));
  list->topLevelItem(row)->setSelected(true);
}

TEST(BackupsDialog, SavedReloadedAndSavedThreeTimesTheSecondNewestIsRestoredByteForByte) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h({QString::fromStdString(file.Path())});
  auto* level = h.Find<SpinEdit>("SpinEditLevel");
  ASSERT_TRUE(level);
  auto* panel = h.Window().findChild<StatusBar*>(QStringLiteral("StatusBar"))->Panel(2);
  std::vector<std::vector<std::uint8_t>> states = {file.Read()};
  for (const char* typed : {"20", "30", "40"}) {
    h.TypeInto(level, QString::fromLatin1(typed));
    h.Leave();  // in a field, its range would replace the note at once
    h.Save();
    states.push_back(file.Read());
    const std::vector<BackupEntry> made = ListBackups(BackupFolder(), file.Path());
    ASSERT_FALSE(made.empty());
    // The note names the backup just made, its path in the tooltip.
    EXPECT_EQ(panel->text(),
              QStringLiteral("Backup made: ") + QString::fromStdString(NativePath(made[0].Path).filename().string()));
    EXPECT_EQ(panel->toolTip(), QString::fromStdString(made[0].Path));
    h.Reload();
  }
  EXPECT_TRUE(h.Messages().Messages.empty());

  const std::vector<BackupEntry> before = ListBackups(BackupFolder(), file.Path());
  ASSERT_EQ(before.size(), 3u);
  const nlohmann::ordered_json listed = inspect::BackupsJson(file.Path());
  ASSERT_EQ(listed.size(), 3u);
  h.Messages().Answer = ButtonYes;
  OpenBackups(h, [&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), "FormBackups");
    EXPECT_EQ(dialog.windowTitle(),
              QStringLiteral("Backups of ") + QString::fromStdString(NativePath(file.Path()).filename().string()));
    auto* restore = dialog.findChild<QPushButton*>(QStringLiteral("ButtonRestore"));
    ASSERT_TRUE(restore);
    EXPECT_FALSE(restore->isEnabled()) << "no row chosen";
    // The rows: as the inspector lists them, newest first, each counted against the file now.
    const QStringList rows = ListRows(dialog, "ListBackups");
    ASSERT_EQ(rows.size(), 3);
    for (int k = 0; k < 3; ++k) {
      const auto& entry = listed[static_cast<std::size_t>(k)];
      EXPECT_EQ(entry["path"].get<std::string>(), before[static_cast<std::size_t>(k)].Path);
      const inspect::Inspection diff = inspect::DiffSavefiles(entry["path"].get<std::string>(), file.Path());
      const QString count = diff.Document.empty()       ? QStringLiteral("the same as now")
                            : diff.Document.size() == 1 ? QStringLiteral("1 value differs")
                                                        : QStringLiteral("%1 values differ").arg(diff.Document.size());
      EXPECT_EQ(rows[k], QString::fromStdString(BackupLocalTime(before[static_cast<std::size_t>(k)].Time)) +
                             QStringLiteral(" | %1 bytes | ").arg(entry["size"].get<std::int64_t>()) + count);
    }
    // The differences of the second newest: every one --diff names, in its order.
    Choose(dialog, 1);
    EXPECT_TRUE(restore->isEnabled());
    const inspect::Inspection diff = inspect::DiffSavefiles(before[1].Path, file.Path());
    QStringList names;
    for (const auto& [name, value] : diff.Document.items()) names << QString::fromStdString(name);
    QStringList shown;
    for (const QString& row : ListRows(dialog, "ListBackupChanges")) shown << row.section(QStringLiteral(" | "), 0, 0);
    EXPECT_EQ(shown, names);
    EXPECT_TRUE(names.contains(QStringLiteral("Stats.Level"))) << names.join(u',').toStdString();
    EXPECT_TRUE(ListRows(dialog, "ListBackupChanges").contains(QStringLiteral("Stats.Level | 20 | 40")));
    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the dialog closes after the restore";
  });
  EXPECT_EQ(file.Read(), states[1]);
  const std::vector<BackupEntry> after = ListBackups(BackupFolder(), file.Path());
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(ReadBytes(after[0].Path), states[3]) << "the file before the restore is the newest backup";
  ASSERT_EQ(h.Messages().Messages.size(), 1u);
  EXPECT_EQ(h.Messages().Messages[0].Text, "Put " + NativePath(file.Path()).filename().string() +
                                               " back as it was on " + BackupLocalTime(before[1].Time) +
                                               "?\r\n\r\nThe file as it is now is backed up first.");
  EXPECT_EQ(panel->text(),
            QStringLiteral("Restored the backup of %1.").arg(QString::fromStdString(BackupLocalTime(before[1].Time))));
  EXPECT_EQ(level->text(), "20") << "the window shows the restored file";
}

TEST(BackupsDialog, WithUnsavedEditsTheQuestionSaysSoAndNoKeepsEverything) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h({QString::fromStdString(file.Path())});
  auto* level = h.Find<SpinEdit>("SpinEditLevel");
  h.TypeInto(level, "20");
  h.Leave();
  h.Save();
  const std::vector<std::uint8_t> saved = file.Read();
  // The note of the backup gives way to the range of the next field the player enters.
  auto* panel = h.Window().findChild<StatusBar*>(QStringLiteral("StatusBar"))->Panel(2);
  EXPECT_TRUE(panel->text().startsWith(QStringLiteral("Backup made: "))) << panel->text().toStdString();
  EXPECT_FALSE(panel->toolTip().isEmpty());
  h.Focus(h.Find<SpinEdit>("SpinEditAlcohol"));
  EXPECT_FALSE(panel->text().startsWith(QStringLiteral("Backup made: "))) << panel->text().toStdString();
  EXPECT_TRUE(panel->toolTip().isEmpty());
  // A save that makes no backup (the second after a load) says nothing of one.
  h.Focus(level);
  h.TypeInto(level, "21");
  h.Save();
  EXPECT_FALSE(panel->text().startsWith(QStringLiteral("Backup made: "))) << panel->text().toStdString();
  const std::vector<std::uint8_t> resaved = file.Read();
  h.TypeInto(level, "33");  // not saved; the caret stays in the field
  h.Messages().Answer = ButtonNo;
  OpenBackups(h, [&](QDialog& dialog) {
    Choose(dialog, 0);
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ButtonRestore")), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << "No keeps the dialog open";
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  });
  ASSERT_EQ(h.Messages().Messages.size(), 1u);
  const Message& asked = h.Messages().Messages[0];
  EXPECT_EQ(asked.Title, "Confirm");
  EXPECT_EQ(asked.Buttons, ButtonYes | ButtonNo);
  EXPECT_EQ(DefaultButton(asked), ButtonNo);
  EXPECT_NE(asked.Text.find("\r\n\r\nYour unsaved changes are discarded."), std::string::npos) << asked.Text;
  EXPECT_EQ(file.Read(), resaved);
  EXPECT_NE(resaved, saved);
  EXPECT_EQ(ListBackups(BackupFolder(), file.Path()).size(), 1u);
  EXPECT_EQ(level->text(), "33");
  h.Save();
  EXPECT_EQ(GetI32(file.Read().data() + kLevel), 33) << "the edit is still saved";
}

TEST(BackupsDialog, TheMenuItemFollowsTheFileAndSitsAfterReload) {
  TempFile file(TypicalSavefile().Build());
  EditorHarness h({QString::fromStdString(file.Path())});
  auto* backups = h.Find<QAction>("MenuItemBackups");
  ASSERT_TRUE(backups);
  EXPECT_EQ(backups->text(), "&Backups...");
  EXPECT_TRUE(backups->isEnabled());
  auto* menu = h.Window().findChild<QMenu*>(QStringLiteral("MenuItemFile"));
  ASSERT_TRUE(menu);
  QStringList order;
  for (QAction* action : menu->actions()) order << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
  const qsizetype reload = order.indexOf(QStringLiteral("MenuItemReload"));
  ASSERT_GE(reload, 0);
  EXPECT_EQ(order.value(reload + 1), "MenuItemBackups");
  EXPECT_EQ(order.value(reload + 2), "-");
  h.Close();
  EXPECT_FALSE(backups->isEnabled());
}

}  // namespace
}  // namespace tovarin::test
