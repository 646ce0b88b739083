// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The same edits made in the real window and given to tovarin-edit save the same bytes: for a
// sample of fields of every page, on a savefile whose untouched values include some that a plain
// save normalises.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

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

struct Session {
  const char* page;
  std::function<void(const EditorHarness&)> inWindow;
  std::vector<std::string> edits;
};

void ShowPage(const EditorHarness& h, PageIndex page) { h.Find<PageControl>("PageControl")->setCurrentIndex(page); }

void Type(const EditorHarness& h, const char* field, const QString& text) {
  h.TypeInto(h.Find<SpinEdit>(field), text);
  h.Leave();
}

void PickText(const EditorHarness& h, const char* list, const QString& text) {
  auto* box = h.Find<QComboBox>(list);
  const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  ASSERT_GE(row, 0) << text.toStdString();
  h.Pick(box, row);
}

TEST(EditAgreement, WindowAndCommandSaveTheSameBytes) {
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

  const std::vector<std::uint8_t> original = Original();
  for (const Session& s : sessions) {
    SCOPED_TRACE(s.page);
    TempFile byWindow(original);
    {
      EditorHarness editor({QString::fromStdString(byWindow.Path())});
      s.inWindow(editor);
      editor.Save();
      EXPECT_TRUE(editor.Messages().Messages.empty());
    }

    TempFile byCommand(original);
    std::vector<std::string> arguments = {byCommand.Path()};
    arguments.insert(arguments.end(), s.edits.begin(), s.edits.end());
    const RunResult run = RunCommand(edit::Run, arguments);
    ASSERT_EQ(run.exitCode, edit::kExitOk) << run.err;

    const std::vector<std::uint8_t> saved = byWindow.Read();
    EXPECT_NE(saved, original);  // the session did edit something
    ExpectSameBytes(byCommand.Read(), saved);
  }
}

}  // namespace
}  // namespace tovarin::test
