// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// tovarin-edit: every kind of name, ranges and lists, the order of edits, what it refuses, and the
// invariant of every save: a value no edit touched keeps its bytes.
#include "cli/edit_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cli/json_report.h"
#include "savefile/backups.h"
#include "savefile/fields.h"
#include "savefile/file_device.h"
#include "tests/testing/command_run.h"
#include "tests/testing/environment.h"
#include "tests/testing/saved_bytes.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

using Json = nlohmann::ordered_json;
using test::Int32At;
using test::RunResult;
using test::TempFile;
namespace typical = test::typical;

// Runs the edit command in this process through test::RunCommand, which hands back its exit code
// and its captured output and error text; the savefile's path comes first unless options such as
// --dry-run or --no-backup precede it.
RunResult RunEdit(const std::vector<std::string>& arguments) { return test::RunCommand(edit::Run, arguments); }

// Reads a saved file back through the inspector's own loader, so each case can check its value by
// a JSON pointer such as /blocks/Stats/Level instead of by raw offset.
Json Inspect(const std::string& path) { return inspect::InspectSavefile(path).Document; }

// A byte range the edits may change.
struct Span {
  // A half-open range in file bytes: {14816, 4} allows bytes 14816 to 14819, one 32-bit value.
  std::int64_t Offset, Length;
};

// Every byte outside the given ranges is as it was.
void ExpectUntouchedOutside(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                            const std::vector<Span>& allowed, const std::string& what) {
  // An edit never grows or shrinks the file. ASSERT here only leaves this helper, so the calling
  // test goes on with its next checks.
  ASSERT_EQ(before.size(), after.size()) << what;
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Only bytes that differ are checked; bytes that are the same may lie anywhere.
    if (before[i] == after[i]) continue;
    bool inside = false;
    // Each changed byte is tested against every allowed span. The index is cast because the spans
    // hold signed offsets.
    for (const Span& s : allowed)
      inside =
          inside || (static_cast<std::int64_t>(i) >= s.Offset && static_cast<std::int64_t>(i) < s.Offset + s.Length);
    EXPECT_TRUE(inside) << what << ": byte " << i << " changed";
    // Stops at the first stray byte, so a save that rewrites much of the file gives one failure
    // rather than thousands.
    if (!inside) return;
  }
}

TEST(EditCommandTest, EveryKindOfNameLandsInItsFieldAndNothingElseChanges) {
  struct Case {
    std::vector<std::string> edits;
    std::vector<Span> allowed;
    // The inspector's document after the save, as a JSON pointer and the value found there.
    std::string pointer;
    Json expected;
  };
  // Each case lists the bytes its edits may change. The typical file's intrinsic flags are
  // 1|16|131072: Doomed=1 adds 512, and FireResistant=0 clears the bit worth 1. Race=Dwarf and
  // Subtype=Web are looked up in lists, giving 5 and 36. Month Wolf and day 30 share one 4-byte
  // slot, read back as 329. A Skills edit may touch the whole 820-byte table, because skills sit
  // in slots that move. Item fields lie at kEquipment + index * 152 + field offset.
  const Case cases[] = {
      {{"Stats.Level=20"}, {{14816, 4}}, "/blocks/Stats/Level", 20},
      {{"stats.alignment=-250"}, {{33456, 4}}, "/blocks/Stats/Alignment", -250},
      {{"Background.Race=Dwarf"}, {{20, 4}}, "/blocks/Background/Race", 5},
      {{"Background.Class=12"}, {{24, 4}}, "/blocks/Background/Class", 12},
      {{"Background.HairColor=bald"}, {{33424, 4}}, "/blocks/Background/HairColor", 11},
      {{"Background.BirthdayMonth=Wolf", "Background.BirthdayDay=30"},
       {{34016, 4}},
       "/blocks/Background/Birthday",
       329},
      {{"Background.Birthday=359"}, {{34016, 4}}, "/blocks/Background/Birthday", 359},
      {{"ElapsedTime.Years=-3"}, {{34036, 4}}, "/blocks/ElapsedTime/Years", -3},
      {{"History.Youth=8"}, {{14884, 4}}, "/blocks/History/Youth", 8},
      {{"NonIntrinsics.Blind=-1"}, {{15072, 4}}, "/blocks/NonIntrinsics/Blind", -1},
      {{"NonIntrinsics.SpeedBoost=9"}, {{34088, 4}}, "/blocks/NonIntrinsics/SpeedBoost", 9},
      {{"Exploration.ExplorationMode=1"}, {{14808, 4}}, "/blocks/Exploration/ExplorationMode", 1},
      {{"Exploration.CheatDeathCount=4"}, {{14728, 4}}, "/blocks/Exploration/CheatDeathCount", 4},
      {{"Achievements.WonGame=1"}, {{33444, 4}}, "/blocks/Achievements/WonGame", 1},
      {{"Achievements.CatLord=0"}, {{33808, 4}}, "/blocks/Achievements/CatLord", 0},
      {{"Attributes.Dexterity=42"}, {{14892 + 12, 4}}, "/blocks/Attributes/Attribute/3", 42},
      {{"MaxAttributes.Perception=80"}, {{14928 + 32, 4}}, "/blocks/Attributes/MaxAttribute/8", 80},
      {{"Intrinsics.Doomed=1"}, {{33384, 4}}, "/blocks/Intrinsics/IntrinsicFlags", (1 | 16 | 131072 | 512)},
      {{"Intrinsics.FireResistant=0"}, {{33384, 4}}, "/blocks/Intrinsics/IntrinsicFlags", (16 | 131072)},
      {{"Corruption.Apish=1"}, {{33872, 4}}, "/blocks/CorruptionEffects/CorruptionFlags", (2 | 65536 | 131072)},
      {{"Skills.Alchemy=5"}, {{typical::kSkills, 820}}, "/skills/0/value", 5},
      {{"Skills.Archery=15"}, {{typical::kSkills, 820}}, "/skills/3/value", 15},
      {{"Skills.Appraising=0"}, {{typical::kSkills, 820}}, "/skills/2/present", false},
      {{"WeaponSkills.Swords=10"}, {{typical::kWeaponSkills + 4 * 72, 8}}, "/weapon_skills/4/level", 10},
      {{"WeaponSkills.Unarmed fighting=5"}, {{typical::kWeaponSkills, 8}}, "/weapon_skills/0/level", 5},
      {{"Spells.Web.Knowledge=100"}, {{typical::kSpells + 36 * 16 + 8, 4}}, "/spells/36/knowledge", 100},
      {{"Spells[0].Effectivity=77"}, {{typical::kSpells + 12, 2}}, "/spells/0/effectivity", 77},
      {{"Items[6].Instances=7"}, {{typical::kEquipment + 6 * 152 + 116, 4}}, "/equipment/6/Instances", 7},
      {{"Items[0].CustomName=Foe Hewer"}, {{typical::kEquipment + 32, 32}}, "/equipment/0/CustomName", "Foe Hewer"},
      {{"Items[5].Charge=12"}, {{typical::kEquipment + 5 * 152 + 104, 4}}, "/equipment/5/Charge", 12},
      {{"Items[3].Subtype=Web"}, {{typical::kEquipment + 3 * 152 + 108, 4}}, "/equipment/3/Subtype", 36},
      {{"Items[4].Subtype=goblin"}, {{typical::kEquipment + 4 * 152 + 108, 4}}, "/equipment/4/Subtype", 0},
      {{"Items[2].Subtype=Mana"}, {{typical::kEquipment + 2 * 152 + 108, 4}}, "/equipment/2/Subtype", 7},
      {{"Items[1].BlessingState=blessed"}, {{typical::kEquipment + 152 + 28, 4}}, "/equipment/1/BlessingState", 2},
      {{"Items[1].Rusty=1"}, {{typical::kEquipment + 152 + 120, 4}}, "/equipment/1/Rusty", 1},
      {{"Items[8].PVModifier=-2147483648"},
       {{typical::kEquipment + 8 * 152 + 64, 4}},
       "/equipment/8/PVModifier",
       -2147483647},
  };
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  for (const Case& c : cases) {
    // The first edit labels every failure of the case.
    const std::string what = c.edits.front();
    TempFile file(original);
    // Arguments are the path followed by the edits in their given order.
    std::vector<std::string> arguments = {file.Path()};
    arguments.insert(arguments.end(), c.edits.begin(), c.edits.end());
    const RunResult r = RunEdit(arguments);
    EXPECT_EQ(r.exitCode, edit::kExitOk) << what << ": " << r.err;
    // A failed run prints no JSON summary, so the remaining checks would only add noise.
    if (r.exitCode != edit::kExitOk) continue;
    // "written" is true for a real save; the dry-run test checks it is false there.
    EXPECT_TRUE(Json::parse(r.out)["written"].get<bool>()) << what;
    ExpectUntouchedOutside(original, file.Read(), c.allowed, what);
    // at() with a JSON pointer throws on a path the document lacks, instead of quietly inserting a
    // null that would then compare unequal.
    EXPECT_EQ(Inspect(file.Path()).at(Json::json_pointer(c.pointer)), c.expected) << what;
  }
}

TEST(EditCommandTest, ValuesOutsideTheRangeAreStoredAsTheBoundAndReported) {
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  TempFile file(original);
  // Stats.Level has the range 1..50 (see --list below), so 75 is stored as 50. The typical file
  // already holds Swords at 15, the bound for 40, so "stored" is 15. Orc is a valid list entry, so
  // its record has no "stored" key and gives both value and text.
  const RunResult r = RunEdit({file.Path(), "Stats.Level=75", "WeaponSkills.Swords=40", "Background.Race=Orc"});
  ASSERT_EQ(r.exitCode, edit::kExitOk) << r.err;
  const Json summary = Json::parse(r.out);
  const Json expected = Json::parse(R"([
    {"name": "Stats.Level", "old": 7, "new": 75, "stored": 50},
    {"name": "WeaponSkills.Swords", "old": 15, "new": 40, "stored": 15},
    {"name": "Background.Race", "old": {"value": 1, "text": "Troll"}, "new": {"value": 8, "text": "Orc"}}
  ])");
  EXPECT_EQ(summary["edits"], expected);
  // The typical file holds nothing a plain save would correct, so the only changes come from the
  // edits.
  EXPECT_EQ(summary["normalisations"], Json::array());
  EXPECT_EQ(Int32At(file.Read(), 14816), 50);
  // The weapon skill kept its level, so its progress stays too.
  ExpectUntouchedOutside(original, file.Read(), {{14816, 4}, {20, 4}}, "clamped");
}

// The file is built with values a plain save corrects: Level 60 over its maximum of 50, intrinsic
// flags 0x80000001, and ThievesGuild 7.
TEST(EditCommandTest, ThePlainSaveNormalisationsAreMadeAndMarked) {
  StatsBlock stats;
  stats.Level = 60;
  stats.TurnsHP = 0;
  stats.TurnsPP = 1;
  IntrinsicsBlock intrinsics;
  intrinsics.IntrinsicFlags = 0x80000001u;
  AchievementsBlock achievements;
  achievements.ThievesGuild = 7;
  const std::vector<std::uint8_t> original =
      test::TypicalSavefile().Put(stats).Put(intrinsics).Put(achievements).Build();
  TempFile file(original);
  // Only TurnsHP is edited, yet the save still makes the three corrections and lists them apart
  // from the edits.
  const RunResult r = RunEdit({file.Path(), "Stats.TurnsHP=3"});
  ASSERT_EQ(r.exitCode, edit::kExitOk) << r.err;
  // The flags are read as unsigned, so 0x80000001 shows as 2147483649; the top bit is dropped,
  // which leaves 1.
  const Json expected = Json::parse(R"([
    {"name": "Stats.Level", "old": 60, "new": 50, "normalisation": true},
    {"name": "Intrinsics.IntrinsicFlags", "old": 2147483649, "new": 1, "normalisation": true},
    {"name": "Achievements.ThievesGuild", "old": 7, "new": 1, "normalisation": true}
  ])");
  EXPECT_EQ(Json::parse(r.out)["normalisations"], expected);
  const std::vector<std::uint8_t> saved = file.Read();
  EXPECT_EQ(Int32At(saved, 14816), 50);
  // 14800 holds TurnsHP, 33384 the intrinsic flags and 33736 ThievesGuild, each as a little 32-bit
  // value read by Int32At.
  EXPECT_EQ(Int32At(saved, 14800), 3);
  EXPECT_EQ(Int32At(saved, 33384), 1);
  EXPECT_EQ(Int32At(saved, 33736), 1);
}

TEST(EditCommandTest, RefusedEditsWriteNothing) {
  struct Case {
    std::vector<std::string> edits;
    int exitCode;
    const char* message;  // a part of the error text
  };
  // 2147483648 is one past the int32 maximum. The 33-character name does not fit the limit of 31.
  // The three-byte UTF-8 sequence is refused because names are 8-bit. Item 17 lies past the
  // typical file's items. In the last case a valid edit comes before a bad one, and neither is
  // saved: every edit is checked before anything is written.
  const Case cases[] = {
      {{"Stats.Strength=5"}, edit::kExitUsage, "unknown name Stats.Strength"},
      {{"Level=5"}, edit::kExitUsage, "unknown name"},
      {{"Items[x].Charge=5"}, edit::kExitUsage, "unknown name"},
      {{"Items[0].TurnStamp=5"}, edit::kExitUsage, "unknown name"},
      {{"Stats.Level"}, edit::kExitUsage, "no NAME=VALUE"},
      {{"Stats.Level=abc"}, edit::kExitUsage, "not a whole number"},
      {{"Stats.Level=2147483648"}, edit::kExitUsage, "not a whole number"},
      {{"Intrinsics.Doomed=2"}, edit::kExitUsage, "not 0 or 1"},
      {{"Background.Race=Elf"}, edit::kExitUsage, "no entry"},
      {{"Background.Race=10"}, edit::kExitUsage, "no entry"},
      {{"Items[0].Charge=5"}, edit::kExitUsage, "has no Charge"},
      {{"Items[5].CustomName=Zap"}, edit::kExitUsage, "has no CustomName"},
      {{"Items[0].CustomName=abcdefghijklmnopqrstuvwxyz0123456"}, edit::kExitUsage, "longer than 31"},
      {{"Items[0].CustomName=\xE2\x82\xAC"}, edit::kExitUsage, "8-bit"},
      {{"Items[17].Instances=1"}, edit::kExitUsage, "no item 17"},
      {{"Stats.Level=20", "Skills.Alchemy=x"}, edit::kExitUsage, "Skills.Alchemy"},  // the first is not saved
  };
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  for (const Case& c : cases) {
    TempFile file(original);
    std::vector<std::string> arguments = {file.Path()};
    arguments.insert(arguments.end(), c.edits.begin(), c.edits.end());
    const RunResult r = RunEdit(arguments);
    // Failures are labelled by the last edit, which is the one that is refused.
    EXPECT_EQ(r.exitCode, c.exitCode) << c.edits.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.edits.back() << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << c.edits.back();
    // A refused run must leave the file byte for byte as it was.
    EXPECT_EQ(file.Read(), original) << c.edits.back();
  }
}

TEST(EditCommandTest, AnEditOfATableTheFileLacksFailsAndOthersStillWork) {
  // Without the Weapon Skills table: the file ends before its search starts.
  test::SavefileBuilder builder = test::TypicalSavefile();
  std::vector<std::uint8_t> original = builder.Build();
  // At 90000 bytes the file ends before the Weapon Skills table, so that table does not load,
  // while Stats at 14816 still does.
  original.resize(90000);
  TempFile file(original);
  const RunResult refused = RunEdit({file.Path(), "Stats.Level=9", "WeaponSkills.Swords=3"});
  // The name is valid but its table is missing, so this exits with kExitFailed rather than
  // kExitUsage, and the Stats.Level edit is not saved either.
  EXPECT_EQ(refused.exitCode, edit::kExitFailed);
  EXPECT_NE(refused.err.find("WeaponSkills"), std::string::npos) << refused.err;
  EXPECT_EQ(file.Read(), original);

  const RunResult done = RunEdit({file.Path(), "Stats.Level=9"});
  ASSERT_EQ(done.exitCode, edit::kExitOk) << done.err;
  ExpectUntouchedOutside(original, file.Read(), {{14816, 4}}, "without weapon skills");
  // The load's warning is part of the summary.
  EXPECT_FALSE(Json::parse(done.out)["messages"].empty());
}

// Each edit is checked against the item as the earlier edits have left it.
TEST(EditCommandTest, EditsApplyLeftToRightAsAPlayerMakesThem) {
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  {
    // A long sword has no charges; once it is a wand it has.
    TempFile file(original);
    // Once item 0 is a wand it takes a Charge. Instances, MeleeAux1 and TurnStamp keep their
    // values or are set as checked below.
    const RunResult r = RunEdit({file.Path(), "Items[0].ObjectCode=wand of fire", "Items[0].Charge=5"});
    ASSERT_EQ(r.exitCode, edit::kExitOk) << r.err;
    const Json item = Inspect(file.Path())["equipment"][0];
    EXPECT_EQ(item["object"], "wand of fire");
    EXPECT_EQ(item["Charge"], 5);
    EXPECT_EQ(item["Instances"], 1);
    EXPECT_EQ(item["MeleeAux1"], 10);
    EXPECT_EQ(item["TurnStamp"], typical::kTurnCounter);
  }
  {
    TempFile file(original);
    // The same two edits in reverse order are refused, because a Charge on the long sword is
    // checked before it becomes a wand.
    const RunResult r = RunEdit({file.Path(), "Items[0].Charge=5", "Items[0].ObjectCode=wand of fire"});
    EXPECT_EQ(r.exitCode, edit::kExitUsage);
    EXPECT_EQ(file.Read(), original);
  }
  {
    // Picking the object kind after an edit of the record resets it; the last value of a name wins.
    TempFile file(original);
    // Setting ObjectCode resets the Rusty edit made before it. The second, lower-case Level edit
    // wins, showing that names ignore case. Alchemy=0 removes the skill.
    const RunResult r = RunEdit({file.Path(), "Items[1].Rusty=1", "Items[1].ObjectCode=1", "Stats.Level=3",
                                 "stats.LEVEL=4", "Skills.Alchemy=9", "Skills.Alchemy=0"});
    ASSERT_EQ(r.exitCode, edit::kExitOk) << r.err;
    const Json doc = Inspect(file.Path());
    EXPECT_EQ(doc["equipment"][1]["Rusty"], 0);
    EXPECT_EQ(doc["equipment"][1]["object"], "club");
    EXPECT_EQ(doc["blocks"]["Stats"]["Level"], 4);
    EXPECT_EQ(doc["skills"][0]["present"], false);
    // Every edit is reported, including those a later edit overrode: 6 in all.
    EXPECT_EQ(Json::parse(r.out)["edits"].size(), 6u);
  }
}

TEST(EditCommandTest, DryRunPrintsTheSameSummaryAndWritesNothing) {
  StatsBlock stats;
  stats.Level = 60;
  stats.TurnsHP = stats.TurnsPP = 1;
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Put(stats).Build();
  // Luck is rejected as a Subtype for item 2, which refuses the whole run even though a later edit
  // sets Mana.
  const std::vector<std::string> edits = {"Stats.HP=75", "Items[2].Subtype=Luck", "Items[2].Subtype=Mana"};
  TempFile dry(original);
  std::vector<std::string> arguments = {"--dry-run", dry.Path()};
  arguments.insert(arguments.end(), edits.begin(), edits.end());
  RunResult r = RunEdit(arguments);
  // Luck is no attribute: the whole run is refused.
  EXPECT_EQ(r.exitCode, edit::kExitUsage);

  arguments = {"--dry-run", dry.Path(), "Stats.HP=75", "Items[2].Subtype=Mana"};
  r = RunEdit(arguments);
  ASSERT_EQ(r.exitCode, edit::kExitOk) << r.err;
  EXPECT_EQ(dry.Read(), original);
  Json drySummary = Json::parse(r.out);
  EXPECT_FALSE(drySummary["written"].get<bool>());

  TempFile real(original);
  r = RunEdit({real.Path(), "Stats.HP=75", "Items[2].Subtype=Mana"});
  ASSERT_EQ(r.exitCode, edit::kExitOk) << r.err;
  Json realSummary = Json::parse(r.out);
  EXPECT_TRUE(realSummary["written"].get<bool>());
  // Only the real save can report an interrupted save; a dry run never writes, so it has nothing
  // to interrupt.
  EXPECT_FALSE(drySummary.contains("interrupted_save"));
  // These keys differ by file or by whether a write happened. Everything else, including the clamp
  // of HP and the Level 60 correction, must match.
  for (const char* key : {"path", "written", "backup"}) {
    drySummary.erase(key);
    realSummary.erase(key);
  }
  EXPECT_EQ(drySummary, realSummary);
  EXPECT_EQ(realSummary["normalisations"].size(), 1u);
}

TEST(EditCommandTest, AFileHeldByAnotherProgramIsRefused) {
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  TempFile file(original);
  {
    // Holds the file open exclusively for as long as this scope lasts, so the edit command cannot
    // take it.
    const std::unique_ptr<FileDevice> held = OpenExclusiveReadWrite(file.Path());
    ASSERT_NE(held, nullptr);
    const RunResult r = RunEdit({file.Path(), "Stats.Level=9"});
    EXPECT_EQ(r.exitCode, edit::kExitFailed);
    EXPECT_NE(r.err.find("held by another program"), std::string::npos) << r.err;
    // Reads through the holding device, since the exclusive hold stops the file from being opened
    // another way.
    EXPECT_EQ(file.Read(held.get()), original);
  }
  // With the hold released at the end of the scope, the same edit succeeds.
  EXPECT_EQ(RunEdit({file.Path(), "Stats.Level=9"}).exitCode, edit::kExitOk);
}

TEST(EditCommandTest, TheFileAsItWasIsBackedUpBeforeTheSave) {
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  TempFile file(original, "backed-up.svg");
  const RunResult r = RunEdit({file.Path(), "Stats.Level=9"});
  ASSERT_EQ(r.exitCode, edit::kExitOk) << r.err;
  // Exactly one backup is listed for this path, and the summary reports where it was made.
  const std::vector<BackupEntry> backups = ListBackups(BackupFolder(), file.Path());
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(Json::parse(r.out)["backup"], backups[0].Path);
  std::ifstream copy(backups[0].Path, std::ios::binary);
  // The backup holds the bytes from before the save, not the edited ones.
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(copy), {}), original);

  TempFile unguarded(original, "unguarded.svg");
  // --no-backup saves without a backup, reports "backup" as null and leaves nothing in the backup
  // folder.
  const RunResult without = RunEdit({"--no-backup", unguarded.Path(), "Stats.Level=9"});
  ASSERT_EQ(without.exitCode, edit::kExitOk) << without.err;
  EXPECT_EQ(Json::parse(without.out)["backup"], nullptr);
  EXPECT_TRUE(ListBackups(BackupFolder(), unguarded.Path()).empty());
  EXPECT_EQ(Int32At(unguarded.Read(), 14816), 9);
}

TEST(EditCommandTest, ABackupThatCannotBeMadeWritesNothingUnlessToldToSaveWithout) {
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  TempFile file(original);
  // A file stands where the backup folder should be, so it cannot be made, whoever runs the test.
  std::filesystem::create_directories(std::filesystem::path(BackupFolder()).parent_path());
  // A plain file at the backup folder's path blocks making that folder, whatever the permissions
  // of the user running the test.
  std::ofstream(BackupFolder()) << "in the way";
  const RunResult refused = RunEdit({file.Path(), "Stats.Level=9"});
  const RunResult without = RunEdit({"--no-backup", file.Path(), "Stats.Level=9"});
  // Without a backup the save is refused and says nothing was written; with --no-backup the same
  // edit goes through.
  EXPECT_EQ(refused.exitCode, edit::kExitFailed);
  EXPECT_NE(refused.err.find("backup"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("nothing was written"), std::string::npos) << refused.err;
  EXPECT_TRUE(refused.out.empty());
  EXPECT_EQ(without.exitCode, edit::kExitOk) << without.err;
  ExpectUntouchedOutside(original, file.Read(), {{14816, 4}}, "saved without a backup");
  EXPECT_EQ(Int32At(file.Read(), 14816), 9);
}

TEST(EditCommandTest, FilesThatCannotBeEditedExitWithOne) {
  TempFile notASavefile(std::vector<std::uint8_t>(100, 0x41));
  const RunResult r = RunEdit({notASavefile.Path(), "Stats.Level=9"});
  // A file that is not a savefile and a file that does not exist both exit with kExitFailed, and
  // the first is left unchanged.
  EXPECT_EQ(r.exitCode, edit::kExitFailed);
  EXPECT_EQ(notASavefile.Read(), std::vector<std::uint8_t>(100, 0x41));
  EXPECT_EQ(RunEdit({notASavefile.Path() + ".missing", "Stats.Level=9"}).exitCode, edit::kExitFailed);
}

TEST(EditCommandTest, UsageListAndHelp) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
  };
  // No arguments and an unknown option are usage errors. A missing file with no edits exits with
  // kExitFailed instead of kExitUsage.
  const Case cases[] = {
      {{}, edit::kExitUsage},      {{"missing.svg"}, edit::kExitFailed}, {{"--bogus", "f", "a=1"}, edit::kExitUsage},
      {{"--help"}, edit::kExitOk}, {{"--list"}, edit::kExitOk},
  };
  for (const Case& c : cases) EXPECT_EQ(RunEdit(c.arguments).exitCode, c.exitCode);

  const std::string help = RunEdit({"--help"}).out;
  EXPECT_NE(help.find("counts from 0"), std::string::npos);
  EXPECT_NE(help.find("--dry-run"), std::string::npos);

  const Json list = Json::parse(RunEdit({"--list"}).out);
  bool level = false;
  for (const Json& f : list["fields"]) {
    if (f["name"] == "Stats.Level") {
      level = true;
      // These are the bounds the clamping test relies on: 75 was stored as 50.
      EXPECT_EQ(f["min"], 1);
      EXPECT_EQ(f["max"], 50);
    }
  }
  EXPECT_TRUE(level);
  // --list prints one entry for each field rule and one for each editable item field, so the list
  // keeps pace with what the command accepts.
  EXPECT_EQ(list["fields"].size(), AllFieldRules().size());
  EXPECT_EQ(list["item_fields"].size(), kEditableItemFields.size());
}

}  // namespace
}  // namespace tovarin
