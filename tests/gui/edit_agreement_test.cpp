// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The same edits made in the real window and given to tovarin-edit save the same bytes, and the
// window's Changes dialog lists what tovarin-edit --dry-run reports: for a sample of fields of
// every page, on a savefile whose untouched values include some that a plain save normalises.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "cli/edit_command.h"
#include "editor/page_control.h"
#include "editor/pages/pages.h"
#include "editor/spinedit.h"
#include "tests/testing/command_run.h"
#include "tests/testing/editor_harness.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin::test {
namespace {

// The typical savefile with values outside their fields' ranges, which both must normalise alike.
std::vector<std::uint8_t> Original() {
  // Starts from the typical savefile and puts back several blocks and two raw integers, so the
  // untouched file already holds values that a plain save changes. Both the window and the command
  // must report and save those alike.
  SavefileBuilder b = TypicalSavefile();
  StatsBlock stats;
  stats.Level = 60;
  stats.TurnsHP = 0;
  stats.TurnsPP = 3;
  stats.Alignment = -20000;
  stats.HP = 40;
  NonIntrinsicsBlock conditions;
  conditions.Blind = -5;
  conditions.Bleeding = -3;
  AchievementsBlock achievements;
  achievements.ThievesGuild = 7;
  IntrinsicsBlock intrinsics;
  intrinsics.IntrinsicFlags = 0x40000011u;
  ExplorationBlock exploration;
  exploration.ExplorationMode = 2;
  exploration.CheatDeathCount = -1;
  b.Put(stats).Put(conditions).Put(achievements).Put(intrinsics).Put(exploration);
  b.Int32(34028, 30);   // Hours
  b.Int32(14892, 120);  // Strength, never entered: kept
  return b.Build();
}

// page labels failures through SCOPED_TRACE, inWindow performs the clicks and typing in the
// window, and edits are the name=value arguments given to tovarin-edit for the same changes.
struct Session {
  const char* page;
  std::function<void(const EditorHarness&)> inWindow;
  std::vector<std::string> edits;
};

// Switches pages through the PageControl found by its object name.
void ShowPage(const EditorHarness& h, PageIndex page) { h.Find<PageControl>("PageControl")->setCurrentIndex(page); }

// Each typed value is followed by Leave, so every edit is finished before the next control is
// touched.
void Type(const EditorHarness& h, const char* field, const QString& text) {
  h.TypeInto(h.Find<SpinEdit>(field), text);
  h.Leave();
}

// The search is exact and case-sensitive. A missing text fails with the text shown, and the ASSERT
// returns from PickText before row -1 could be picked; the session then goes on without that edit.
void PickText(const EditorHarness& h, const char* list, const QString& text) {
  auto* box = h.Find<QComboBox>(list);
  const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  ASSERT_GE(row, 0) << text.toStdString();
  h.Pick(box, row);
}

// The rows of the Changes dialog, each as "name: in the file -> after saving".
std::set<std::string> ChangesRows(const EditorHarness& h) {
  // rows is captured by reference, so the handler set here must be replaced by the empty one below
  // before rows goes out of scope. Otherwise a later dialog, such as one from Save, would write
  // into a dead set.
  std::set<std::string> rows;
  h.HandleDialogs([&rows](QDialog& dialog) {
    // With no changes the dialog has no list, and the result is an empty set.
    if (const auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("ListChanges"))) {
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        // Columns 0, 1 and 2 give the name, the value in the file and the value after saving, for
        // example "Stats.Level: 60 -> 50 (brought into range)".
        rows.insert(
            (row->text(0) + QStringLiteral(": ") + row->text(1) + QStringLiteral(" -> ") + row->text(2)).toStdString());
      }
    }
  });
  h.Find<QAction>(QStringLiteral("MenuItemChanges"))->trigger();
  h.HandleDialogs({});
  return rows;
}

// What tovarin-edit --dry-run reports, as the same rows: each name edited (the birthday's month
// and day as the birthday), from its value in the file to its last value, where the two differ;
// then every value the save also changes, marked.
std::set<std::string> DryRunRows(const std::vector<std::uint8_t>& original, const std::vector<std::string>& edits) {
  using Json = nlohmann::ordered_json;
  // The dry run works on its own copy of the original, so neither file used by the comparison is
  // touched.
  TempFile file(original);
  std::vector<std::string> arguments = {"--dry-run", file.Path()};
  arguments.insert(arguments.end(), edits.begin(), edits.end());
  const RunResult run = RunCommand(edit::Run, arguments);
  EXPECT_EQ(run.exitCode, edit::kExitOk) << run.err;
  const Json summary = Json::parse(run.out);
  // An object gives its "text" member, a string stays as it is, and anything else is dumped as
  // JSON; for example, the number 60 becomes "60".
  const auto text = [](const Json& value) {
    if (value.is_object()) return value["text"].get<std::string>();
    return value.is_string() ? value.get<std::string>() : value.dump();
  };
  // Maps each name to its first old value and its last new value; order keeps the names in the
  // order they were first seen.
  std::map<std::string, std::pair<std::string, std::string>> edited;  // name -> first old, last new
  std::vector<std::string> order;
  for (const Json& e : summary["edits"]) {
    std::string name = e["name"];
    // rfind with position 0 is a prefix test, so the birthday's month and day fold into one
    // Background.Birthday entry whose values are "?" on both sides.
    const bool birthday = name.rfind("Background.Birthday", 0) == 0;
    if (birthday) name = "Background.Birthday";
    // Where an edit reports a "stored" value, it is used in place of "new".
    const std::string after = birthday ? "?" : text(e.contains("stored") ? e["stored"] : e["new"]);
    // Only the first edit of a name sets its old value; later edits replace only the new one. If
    // Stats.Level were set to 75 and then back to 60, the entry would read 60 -> 60 and give no
    // row.
    if (!edited.count(name)) {
      edited[name] = {birthday ? "?" : text(e["old"]), after};
      order.push_back(name);
    }
    edited[name].second = after;
  }
  std::set<std::string> rows;
  for (const std::string& name : order) {
    const auto& [before, after] = edited[name];
    // Rows are kept only where the value changes, except the birthday, whose "?" -> "?" would
    // otherwise always be dropped.
    if (before != after || before == "?") rows.insert(name + ": " + before + " -> " + after);
  }
  // Every normalisation carries the same " (marked)" suffix that Comparable puts on the dialog's
  // rows, whatever the reason.
  for (const Json& n : summary["normalisations"])
    rows.insert(n["name"].get<std::string>() + ": " + text(n["old"]) + " -> " + text(n["new"]) + " (marked)");
  return rows;
}

// The dialog's rows with the marks made alike, and the birthday's values left out (the summary
// gives its month and day, the dialog the day of the year).
std::set<std::string> Comparable(const std::set<std::string>& rows) {
  // Each mark is replaced once, at its first place in the row. Any row starting with the
  // birthday's name becomes the same fixed row that DryRunRows builds.
  std::set<std::string> out;
  for (std::string row : rows) {
    for (const char* mark : {" (brought into range)", " (not shown by the editor)"}) {
      const std::size_t at = row.find(mark);
      if (at != std::string::npos) row.replace(at, std::string(mark).size(), " (marked)");
    }
    if (row.rfind("Background.Birthday:", 0) == 0) row = "Background.Birthday: ? -> ?";
    out.insert(row);
  }
  return out;
}

// Builds the failure message, with each row on an indented line of its own.
std::string Lines(const std::set<std::string>& rows) {
  std::string all;
  for (const std::string& row : rows) all += "\n  " + row;
  return all;
}

TEST(EditAgreement, WindowAndCommandSaveTheSameBytes) {
  // Each session's actions in the window and its arguments to tovarin-edit describe the same
  // edits, one for one.
  const Session sessions[] = {
      {"Attributes & Stats",
       [](const EditorHarness& h) {
         ShowPage(h, PageAttributesAndStats);
         Type(h, "SpinEditLevel", "75");
         Type(h, "SpinEditAlignment", "-300");
         PickText(h, "ComboBoxAttributeName", "Dexterity");
         Type(h, "SpinEditAttributeValue", "42");
         PickText(h, "ComboBoxMaxAttributeName", "Max. Mana");
         Type(h, "SpinEditMaxAttributeValue", "150");
       },
       {"Stats.Level=75", "Stats.Alignment=-300", "Attributes.Dexterity=42", "MaxAttributes.Mana=150"}},
      {"Background & Elapsed Time",
       [](const EditorHarness& h) {
         ShowPage(h, PageBackgroundAndTime);
         PickText(h, "ComboBoxRace", "Dwarf");
         PickText(h, "ComboBoxHairColor", "Bald");
         PickText(h, "ComboBoxBirthdayMonth", "Wolf");
         Type(h, "SpinEditBirthdayDay", "30");
         Type(h, "SpinEditYears", "-3");
         Type(h, "SpinEditDays", "400");
         Type(h, "SpinEditWeight", "90");
       },
       {"Background.Race=Dwarf", "Background.HairColor=Bald", "Background.BirthdayMonth=Wolf",
        "Background.BirthdayDay=30", "ElapsedTime.Years=-3", "ElapsedTime.Days=400", "Background.Weight=90"}},
      {"Intrinsics, Corruption Effects, Achievements",
       [](const EditorHarness& h) {
         ShowPage(h, PageIntrinsics);
         h.Click(h.Find<QCheckBox>("CheckBoxDoomed"));
         h.Click(h.Find<QCheckBox>("CheckBoxFireResistant"));
         ShowPage(h, PageCorruptionEffects);
         h.Click(h.Find<QCheckBox>("CheckBoxApish"));
         ShowPage(h, PageSomeAchievementsAndExplorationMode);
         h.Click(h.Find<QCheckBox>("CheckBoxWonGame"));
         h.Click(h.Find<QCheckBox>("CheckBoxExplorationMode"));
         Type(h, "SpinEditCheatDeath", "4");
       },
       {"Intrinsics.Doomed=1", "Intrinsics.FireResistant=0", "Corruption.Apish=1", "Achievements.WonGame=1",
        "Exploration.ExplorationMode=1", "Exploration.CheatDeathCount=4"}},
      {"Non-Intrinsics",
       [](const EditorHarness& h) {
         ShowPage(h, PageNonIntrinsics);
         Type(h, "SpinEditSick", "-5");
         Type(h, "SpinEditBlessed", "12");
       },
       {"NonIntrinsics.Sick=-5", "NonIntrinsics.Blessed=12"}},
      {"History",
       [](const EditorHarness& h) {
         ShowPage(h, PageHistory);
         PickText(h, "ComboBoxHistoryOption", "Youth");
         auto* arrows = h.Find<QWidget>("SpinButtonHistoryOption");
         h.Click(arrows->findChild<QToolButton*>("SpinButtonDown"));
         h.Click(arrows->findChild<QToolButton*>("SpinButtonDown"));
       },
       {"History.Youth=5"}},
      {"Skills & Spells",
       [](const EditorHarness& h) {
         ShowPage(h, PageSkillsAndSpells);
         Type(h, "SpinEditSkillsValues", "5");  // Alchemy, which the character lacks
         PickText(h, "ComboBoxSkillsNames", "Appraising");
         Type(h, "SpinEditSkillsValues", "0");
         PickText(h, "ComboBoxWeaponSkillsNames", "Axes");
         Type(h, "SpinEditWeaponSkillsValues", "9");
         PickText(h, "ComboBoxSpellsSpellbookType", "Web");
         Type(h, "SpinEditKnowledge", "50000");
         Type(h, "SpinEditEffectivity", "77");
       },
       {"Skills.Alchemy=5", "Skills.Appraising=0", "WeaponSkills.Axes=9", "Spells.Web.Knowledge=50000",
        "Spells.Web.Effectivity=77"}},
      {"Equipment",
       [](const EditorHarness& h) {
         ShowPage(h, PageEquipment);
         PickText(h, "ComboBoxObjectName", "wand of fire");
         Type(h, "SpinEditCharge", "12");
         h.Click(h.Find<QPushButton>("BitBtnNext"));
         h.Click(h.Find<QCheckBox>("CheckBoxRusty"));
         Type(h, "SpinEditPVModifier", "-3");
         PickText(h, "ComboBoxBlessingState", "blessed");
         h.Click(h.Find<QPushButton>("BitBtnNext"));
         PickText(h, "ComboBoxAttributeModified", "Mana");
       },
       {"Items[0].ObjectCode=wand of fire", "Items[0].Charge=12", "Items[1].Rusty=1", "Items[1].PVModifier=-3",
        "Items[1].BlessingState=blessed", "Items[2].Subtype=Mana"}},
  };

  // Built once; each session gets two fresh copies of it, one for the window and one for the
  // command.
  const std::vector<std::uint8_t> original = Original();
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.page);
    TempFile byWindow(original);
    {
      EditorHarness editor({QString::fromStdString(byWindow.Path())});
      s.inWindow(editor);
      // Compared before Save, because once the file is saved the dialog has nothing left to list.
      const std::set<std::string> listed = Comparable(ChangesRows(editor));
      const std::set<std::string> reported = DryRunRows(original, s.edits);
      EXPECT_EQ(listed, reported) << "Changes:" << Lines(listed) << "\n--dry-run:" << Lines(reported);
      editor.Save();
      // Saving must not raise any message box.
      EXPECT_TRUE(editor.Messages().Messages.empty());
    }

    TempFile byCommand(original);
    std::vector<std::string> arguments = {byCommand.Path()};
    arguments.insert(arguments.end(), s.edits.begin(), s.edits.end());
    const RunResult run = RunCommand(edit::Run, arguments);
    EXPECT_EQ(run.exitCode, edit::kExitOk) << run.err;
    // Without a successful command there are no bytes worth comparing, so the session is skipped.
    if (run.exitCode != edit::kExitOk) continue;

    const std::vector<std::uint8_t> saved = byWindow.Read();
    // Guards against a session whose actions changed nothing; unchanged files would match without
    // testing anything.
    EXPECT_NE(saved, original);  // the session did edit something
    ExpectSameBytes(byCommand.Read(), saved);
  }
}

}  // namespace
}  // namespace tovarin::test
