// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// tovarin-inspect: the document it prints, its messages and its exit codes.
#include "cli/json_report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "savefile/backups.h"
#include "savefile/file_system.h"
#include "savefile/journal.h"
#include "savefile/le.h"
#include "savefile/messages.h"
#include "savefile/wide_text.h"
#include "tests/testing/command_run.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

using Json = nlohmann::ordered_json;
using test::RunResult;
using test::SavefileBuilder;
using test::TempFile;
namespace typical = test::typical;

// Each test runs the inspector through this wrapper. The tests check the RunResult's exitCode, out
// and err, in the way the report's caller would see them.
RunResult RunInspect(const std::vector<std::string>& arguments) { return test::RunCommand(inspect::Run, arguments); }

// Parsing fails on text that is not UTF-8, so every parsed document was valid.
Json Document(const RunResult& r) { return Json::parse(r.out); }

// The keys come in the order that items() yields. Json is ordered_json, so this is the order in
// which the report wrote them. Comparing the result with a vector checks the set of keys and their
// order together.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Builds the message object that the report is expected to print. The tests pass "error" or
// "warning" as the kind, and the title and text are copied from the Message.
Json MessageJson(const Message& m, const char* kind) { return {{"kind", kind}, {"title", m.Title}, {"text", m.Text}}; }

// Every field of a block gets its own value, base + its position, so that a field printed under
// another field's name shows.
template <class Block> Block Numbered(std::int32_t base) {
  // The values count up in the order ForEachField visits the fields. The cast gives each field its
  // own type, so one lambda fills every field whatever its width. With base 100, ElapsedTime gets
  // Seconds 100, Minutes 101, Hours 102, Days 103 and Years 104.
  Block block;
  std::int32_t next = base;
  block.ForEachField([&](auto& field) { field = static_cast<std::remove_reference_t<decltype(field)>>(next++); });
  return block;
}

// Flattens a block object into its values in key order. An array adds each of its elements in
// turn, so Attributes' two nine-element arrays give 18 values. The numbered check expects these to
// run from 500 to 517.
std::vector<std::int64_t> Values(const Json& block) {
  std::vector<std::int64_t> values;
  for (const auto& [key, value] : block.items()) {
    if (value.is_array()) {
      for (const auto& v : value) values.push_back(v.get<std::int64_t>());
    } else {
      values.push_back(value.get<std::int64_t>());
    }
  }
  return values;
}

TEST(InspectTest, TypicalSavefileGivesEveryPartWithItsStoredValues) {
  // TypicalSavefile supplies the tables that the report has to find. The block values put on top
  // of it give each field a number that cannot be confused with another field's.
  SavefileBuilder builder = test::TypicalSavefile();
  // The stored name bytes are not the text the report must print at the "name" check. The report
  // converts the stored text before printing it, as it does for CustomName below.
  builder.Name("\xC5sa")
      .Put(Numbered<ElapsedTimeBlock>(100))
      .Put(Numbered<BackgroundBlock>(200))
      .Put(Numbered<HistoryBlock>(300))
      .Put(Numbered<StatsBlock>(400))
      .Put(Numbered<AttributesBlock>(500))
      .Put(Numbered<NonIntrinsicsBlock>(700))
      .Put(Numbered<AchievementsBlock>(900))
      .Put(Numbered<ExplorationBlock>(1000));
  // Intrinsics and CorruptionEffects get one chosen flag value each instead of Numbered. This is
  // why the numbered table below skips them and leaves bases 600 and 800 unused.
  IntrinsicsBlock intrinsics;
  intrinsics.IntrinsicFlags = 0x80000001u;  // bit sets print unsigned
  CorruptionEffectsBlock corruption;
  corruption.CorruptionFlags = 0x20003u;
  builder.Put(intrinsics).Put(corruption);
  // Compact as stored: skills 3 and 7 in slots 0 and 1.
  builder.Skills(typical::kSkills, {{3, 12}, {7, 200}});
  // Puts spell 0x2C (44) with knowledge 50000 and effectivity -3. It is located from the skills
  // table and comes back in full at spells[0x2C].
  builder.SpellEntryAt(typical::kSkills, 0x2C, 50000, -3);
  // Sets weapon-skill entry 0 to level 3, which is checked at weaponSkills[0]["level"].
  builder.WeaponSkills(typical::kWeaponSkills, 0, {3});
  test::ItemSpec ring;
  ring.ObjectCode = 0x22B;  // ring of speed
  ring.ModifierOrTimesRead = -2;
  test::ItemSpec unknown;
  unknown.ObjectCode = 691;
  unknown.CustomName =
      "\xE9p\xE9"
      "e";
  // A default ItemSpec in slot 0 prints as a long sword whose TurnStamp is the turn counter passed
  // here. The ring goes in slot 1 and the unnamed code 691 in slot 2.
  builder.Equipment(typical::kEquipment, typical::kTurnCounter, {test::ItemSpec{}, ring, unknown});
  // The file name holds non-ASCII text, an apostrophe and a space. "path" must echo it exactly as
  // given.
  TempFile file(builder.Build(), "\xC3\x85sa's save.svg");

  const RunResult r = RunInspect({file.Path()});
  // Stops before parsing if the run failed, and shows stderr as the reason.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Json doc = Document(r);

  // The top-level key order is part of the format. When a table is not found, its key is left out,
  // as the missing-skills test shows.
  EXPECT_EQ(Keys(doc),
            (std::vector<std::string>{"path", "signature_ok", "name", "turn_counter", "loaded", "offsets", "blocks",
                                      "skills", "weapon_skills", "spells", "equipment", "messages"}));
  EXPECT_EQ(doc["path"], file.Path());
  EXPECT_EQ(doc["signature_ok"], true);
  EXPECT_EQ(doc["name"], "\xC3\x85sa");
  EXPECT_EQ(doc["turn_counter"], typical::kTurnCounter);
  EXPECT_EQ(Keys(doc["loaded"]),
            (std::vector<std::string>{"ElapsedTime", "Background", "History", "Stats", "Attributes", "Intrinsics",
                                      "NonIntrinsics", "CorruptionEffects", "Achievements", "Exploration", "Skills",
                                      "WeaponSkills", "Spells", "Equipment"}));
  for (const auto& [part, loaded] : doc["loaded"].items()) EXPECT_EQ(loaded, true) << part;
  // Spells lies 756 bytes before Skills: 45518 - 756 = 44762, the distance that the layout test
  // checks as kSpellsBeforeSkills. EquipmentCount 17 is the length of the equipment array checked
  // below.
  EXPECT_EQ(doc["offsets"], Json::parse(R"({"Skills": 45518, "WeaponSkills": 95000, "Spells": 44762,
                                            "Equipment": 40000, "EquipmentCount": 17})"));
  // When every part is found, no warning is printed.
  EXPECT_EQ(doc["messages"], Json::array());

  // Blocks: field names in file order, each with its own stored value.
  const Json& blocks = doc["blocks"];
  EXPECT_EQ(Keys(blocks),
            (std::vector<std::string>{"ElapsedTime", "Background", "History", "Stats", "Attributes", "Intrinsics",
                                      "NonIntrinsics", "CorruptionEffects", "Achievements", "Exploration"}));
  // Each entry gives a block's expected field names in report order and the base that Numbered
  // gave that block.
  const struct {
    const char* block;
    std::vector<std::string> fields;
    std::int32_t base;
  } numbered[] = {
      {"ElapsedTime", {"Seconds", "Minutes", "Hours", "Days", "Years"}, 100},
      {"Background",
       {"Race", "Class", "Sex", "Age", "UnnaturalAge", "EyeColor", "HairColor", "Complexion", "Height", "Weight",
        "Scars", "Birthday"},
       200},
      {"History", {"EarlyChildhood", "Childhood", "Youth", "YoungAdulthood"}, 300},
      {"Stats",
       {"CompanionsKilled", "HP", "MaxHP", "TurnsHP", "TurnsPP", "Level", "Experience", "PP", "MaxPP", "Alcohol",
        "Satiation", "Alignment", "Corruption", "Speed"},
       400},
      {"Attributes", {"Attribute", "MaxAttribute"}, 500},
      {"NonIntrinsics",
       {"Blind", "Stunned", "Confused", "Slowed", "Paralyzed", "Sick", "Deaf", "Mute", "Sleeping", "Blessed",
        "Invisible", "Bleeding", "SpeedBoost"},
       700},
      {"Achievements",
       {"WonGame", "OuttaLuck", "Khelavaster", "ThievesGuild", "CatLord", "CrownedChampion", "FallenChampion",
        "ParagonOfOrder"},
       900},
      {"Exploration", {"ExplorationMode", "CheatDeathCount"}, 1000},
  };
  for (const auto& c : numbered) {
    const Json& block = blocks[c.block];
    EXPECT_EQ(Keys(block), c.fields) << c.block;
    const std::vector<std::int64_t> values = Values(block);
    // The loop runs over what the report printed. A field left out shows only as a mismatch in the
    // Keys check above.
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_EQ(values[i], c.base + std::int64_t(i)) << c.block << " " << i;
  }
  // MaxAttribute is printed as an array of nine values, one per attribute.
  EXPECT_EQ(blocks["Attributes"]["MaxAttribute"].size(), 9u);
  // The comparison is on the dumped text. 0x80000001 must print as 2147483649, not as the signed
  // value -2147483647 of the same 32 bits.
  EXPECT_EQ(blocks["Intrinsics"]["IntrinsicFlags"].dump(), "2147483649");
  // 0x20003 is 131075.
  EXPECT_EQ(blocks["CorruptionEffects"]["CorruptionFlags"], 0x20003u);

  // Skills in the expanded view, slot k = skill k; values as stored, 255 in an empty slot.
  const Json& skills = doc["skills"];
  // The report expands the two stored slots to all 41 skills (kSkillSlots), indexed by skill
  // number.
  ASSERT_EQ(skills.size(), 41u);
  // Skill 0 is not held. It shows present false and the value 255 that an empty slot holds.
  EXPECT_EQ(skills[0], Json::parse(R"({"number": 0, "name": "Alchemy", "present": false, "value": 255})"));
  EXPECT_EQ(skills[3], Json::parse(R"({"number": 3, "name": "Archery", "present": true, "value": 12})"));
  EXPECT_EQ(skills[7], Json::parse(R"({"number": 7, "name": "Climbing", "present": true, "value": 200})"));
  EXPECT_EQ(skills[40]["name"], "Woodcraft");

  const Json& weaponSkills = doc["weapon_skills"];
  // There are 19 weapon skills (kWeaponSkillCount), each with 16 thresholds. The values 3 and 105
  // come from what the builder wrote.
  ASSERT_EQ(weaponSkills.size(), 19u);
  EXPECT_EQ(Keys(weaponSkills[0]), (std::vector<std::string>{"entry", "name", "level", "progress", "thresholds"}));
  EXPECT_EQ(weaponSkills[0]["name"], "Unarmed fighting");
  EXPECT_EQ(weaponSkills[0]["level"], 3);
  ASSERT_EQ(weaponSkills[0]["thresholds"].size(), 16u);
  EXPECT_EQ(weaponSkills[1]["thresholds"][5], 105);
  EXPECT_EQ(weaponSkills[18]["name"], "Shields");

  // Spells by spell number, with the Skills & Spells page's names.
  const Json& spells = doc["spells"];
  // There are 47 spells (kSpellCount). Index 0x2C is the entry that SpellEntryAt set.
  ASSERT_EQ(spells.size(), 47u);
  EXPECT_EQ(spells[0]["name"], "Magic Missile / Minor Punishment");
  EXPECT_EQ(spells[0x2C], Json::parse(R"({"number": 44, "name": "Ice Ball / Frozen Fury", "knowledge": 50000,
                                          "effectivity": -3})"));

  const Json& equipment = doc["equipment"];
  ASSERT_EQ(equipment.size(), 17u);
  // index and ObjectCode come first, then the derived object, class and speed. After those come
  // the item record's words in the order the layout test lists for kItemRecordFields.
  EXPECT_EQ(Keys(equipment[0]), (std::vector<std::string>{"index",
                                                          "ObjectCode",
                                                          "object",
                                                          "class",
                                                          "speed",
                                                          "Identified",
                                                          "BlessingKnown",
                                                          "Cooked",
                                                          "BlessingState",
                                                          "CustomName",
                                                          "PVModifier",
                                                          "DVModifier",
                                                          "MeleeHitBonus",
                                                          "MeleeDamageBonus",
                                                          "MeleeAux1",
                                                          "MeleeAux2",
                                                          "MissileHitBonus",
                                                          "MissileDamageBonus",
                                                          "MissileAux1",
                                                          "MissileAux2",
                                                          "Charge",
                                                          "Subtype",
                                                          "ModifierOrTimesRead",
                                                          "Instances",
                                                          "Rusty",
                                                          "Broken",
                                                          "Unpaid",
                                                          "Poisoned",
                                                          "TurnStamp"}));
  EXPECT_EQ(equipment[0]["object"], "long sword");
  EXPECT_EQ(equipment[0]["class"], "Weapon");
  // speed is false for the long sword and true for the ring in slot 1.
  EXPECT_EQ(equipment[0]["speed"], false);
  EXPECT_EQ(equipment[0]["TurnStamp"], typical::kTurnCounter);
  EXPECT_EQ(equipment[1]["index"], 1);
  EXPECT_EQ(equipment[1]["object"], "ring of speed");
  EXPECT_EQ(equipment[1]["class"], "Ring");
  EXPECT_EQ(equipment[1]["speed"], true);
  EXPECT_EQ(equipment[1]["ModifierOrTimesRead"], -2);
  EXPECT_EQ(equipment[2]["ObjectCode"], 691);
  // Code 691 has no object name, so "object" is null and the class is "Plain".
  EXPECT_TRUE(equipment[2]["object"].is_null());
  EXPECT_EQ(equipment[2]["class"], "Plain");
  // The custom name's stored single bytes come out as two-byte UTF-8 sequences, in the same way as
  // the character name.
  EXPECT_EQ(equipment[2]["CustomName"],
            "\xC3\xA9p\xC3\xA9"
            "e");
}

TEST(InspectTest, FileThatIsNoSavefileExitsWithItsMessage) {
  SavefileBuilder wrongSignature(4096);
  // These three bytes differ from kVersionSignature (00 09 09) in their last byte, so the file
  // fails the signature check.
  const std::uint8_t older[] = {0x00, 0x09, 0x08};
  wrongSignature.Signature(older);
  TempFile file(wrongSignature.Build(), "older save.svg");
  // No file exists at this path, so opening it fails, which differs from a bad signature.
  const std::string missing = file.Path() + ".missing";

  const struct {
    std::string path;
    Message message;
  } cases[] = {
      {file.Path(), texts::NotASavefile(file.Path())},
      {missing, texts::OpenFailed(missing)},
  };
  // Both failures exit with 1. The document holds only path, signature_ok and messages, and the
  // one error message is repeated on stderr.
  for (const auto& c : cases) {
    const RunResult r = RunInspect({c.path});
    EXPECT_EQ(r.exitCode, 1) << c.path;
    const Json doc = Document(r);
    EXPECT_EQ(Keys(doc), (std::vector<std::string>{"path", "signature_ok", "messages"})) << c.path;
    EXPECT_EQ(doc["signature_ok"], false);
    EXPECT_EQ(doc["messages"], Json::array({MessageJson(c.message, "error")})) << c.path;
    // Only the text before the first carriage return is looked for in stderr. With no '\r', find
    // gives npos and substr takes the whole text.
    const std::string firstLine = c.message.Text.substr(0, c.message.Text.find('\r'));
    EXPECT_NE(r.err.find(firstLine), std::string::npos) << r.err;
  }
}

TEST(InspectTest, MissingSkillsTableLeavesOutWhatDependsOnIt) {
  SavefileBuilder builder = test::TypicalSavefile();
  const std::uint8_t noMark[] = {0x00, 0x00};
  // Offset 820 is 41 * 20, the 20-byte slot after slots 0 to 40. It is the last one that fits in
  // the 840-byte kSkillsTableSize. Clearing its mark makes the skills search fail.
  builder.Bytes(typical::kSkills + 820, noMark);  // slot 41 no longer starts A0 01
  TempFile file(builder.Build());

  const RunResult r = RunInspect({file.Path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json doc = Document(r);
  // Spells and Equipment are placed from the skills table, so they drop out with it. Weapon skills
  // are found on their own.
  EXPECT_FALSE(doc.contains("skills"));
  EXPECT_FALSE(doc.contains("spells"));
  EXPECT_FALSE(doc.contains("equipment"));
  EXPECT_TRUE(doc.contains("weapon_skills"));
  EXPECT_EQ(doc["loaded"]["Skills"], false);
  EXPECT_EQ(doc["loaded"]["Spells"], false);
  EXPECT_EQ(doc["loaded"]["Equipment"], false);
  // An offset of -1 marks a table that was not found, and EquipmentCount falls to 0.
  EXPECT_EQ(doc["offsets"], Json::parse(R"({"Skills": -1, "WeaponSkills": 95000, "Spells": -1, "Equipment": -1,
                                            "EquipmentCount": 0})"));
  // The turn counter is reported even though the Equipment search, which reads it, did not run.
  EXPECT_EQ(doc["turn_counter"], typical::kTurnCounter);
  // There is one warning for each part left out, in this order: skills, spells, then the
  // part-not-loaded warning.
  EXPECT_EQ(doc["messages"], Json::array({MessageJson(texts::SkillsNotFound(), "warning"),
                                          MessageJson(texts::SpellsNotFound(), "warning"),
                                          MessageJson(texts::PartNotLoaded(), "warning")}));
}

TEST(InspectTest, ShortFileListsOnlyTheBlocksThatWereRead) {
  // Ends inside the Elapsed Time block: Background (last piece at 34016) is complete, the blocks
  // with pieces beyond 34030 are not.
  TempFile file(SavefileBuilder(34030).Build());
  // Minutes (34024 to 34027) fits in the 34030 bytes, but Hours needs bytes 34028 to 34031. So
  // ElapsedTime is only partly present and counts as not loaded.
  const RunResult r = RunInspect({file.Path()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json doc = Document(r);
  EXPECT_EQ(doc["loaded"]["Background"], true);
  EXPECT_EQ(doc["loaded"]["ElapsedTime"], false);
  // "blocks" must hold exactly the blocks marked loaded. The four table parts are skipped because
  // they never appear under "blocks".
  for (const auto& [part, loaded] : doc["loaded"].items()) {
    if (part == "Skills" || part == "WeaponSkills" || part == "Spells" || part == "Equipment") continue;
    EXPECT_EQ(doc["blocks"].contains(part), loaded.get<bool>()) << part;
  }
  // The file ends below every table, so all four table warnings appear, weapon skills included.
  EXPECT_EQ(doc["messages"],
            Json::array(
                {MessageJson(texts::SkillsNotFound(), "warning"), MessageJson(texts::WeaponSkillsNotFound(), "warning"),
                 MessageJson(texts::SpellsNotFound(), "warning"), MessageJson(texts::PartNotLoaded(), "warning")}));
}

// Exit code 2 marks a usage error: no file, two files, an unknown option, --backups with no file
// or with two files, or --backups together with --diff. Help, asked for anywhere in the arguments,
// exits with 0.
TEST(InspectTest, Usage) {
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
  } cases[] = {
      {{}, 2},
      {{"a.svg", "b.svg"}, 2},
      {{"--verbose", "a.svg"}, 2},
      {{"--help"}, 0},
      {{"a.svg", "-h"}, 0},
      {{"--backups"}, 2},
      {{"--backups", "a.svg", "b.svg"}, 2},
      {{"--backups", "--diff", "a.svg", "b.svg"}, 2},
  };
  for (const auto& c : cases) {
    const RunResult r = RunInspect(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.arguments);
    // Help goes to stdout, usage errors to stderr; neither prints a document.
    const std::string& usageStream = c.exitCode == 0 ? r.out : r.err;
    EXPECT_NE(usageStream.find("Usage: tovarin-inspect FILE"), std::string::npos);
    if (c.exitCode != 0) {
      // A usage error leaves stdout empty, so there is no document to parse.
      EXPECT_EQ(r.out, "");
    }
  }
}

TEST(InspectTest, BackupsOfASavefileNewestFirstThenTheEarlierLayouts) {
  // With no backups yet, the listing is an empty JSON array followed by a newline.
  EXPECT_EQ(RunInspect({"--backups", "/games/hero.svg"}).out, "[]\n");
  // The sizes differ (300 and 10), so a backup of the wrong savefile would show in "size".
  MemoryDevice hero(std::vector<std::uint8_t>(300, 1));
  MemoryDevice other(std::vector<std::uint8_t>(10, 1));
  // 2026-12-12T14:42:05.317Z
  const auto start = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797086525317));
  std::vector<std::string> made;
  for (int k = 0; k < 3; ++k) {
    // The three backups get explicit times one second apart. Their paths are kept in creation
    // order for comparison with the listing.
    made.push_back(MakeBackup(hero, "/games/hero.svg", BackupFolder(), start + std::chrono::seconds(k)).Path);
  }
  // The same name in another folder is another savefile.
  MakeBackup(other, "/saves/hero.svg", BackupFolder(), start);
  // Named in the folder as the system names it, with its own separator.
  const std::string legacy = PathText(NativePath(BackupFolder()) / "hero.svg.20250101-120000-001.bak");
  // The content "old" is three bytes, which is the size the listing must report.
  std::ofstream(NativePath(legacy)) << "old";

  const RunResult r = RunInspect({"--backups", "/games/hero.svg"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  const Json list = Document(r);
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 4u);
  // The newest comes first: list[k] is made[2 - k] with sequence 3 - k, so list[0] is the third
  // backup, sequence 3.
  for (std::size_t k = 0; k < 3; ++k) {
    const Json& entry = list[k];
    EXPECT_EQ(Keys(entry), (std::vector<std::string>{"path", "sequence", "time", "size"}));
    EXPECT_EQ(entry["path"], made[2 - k]);
    EXPECT_EQ(entry["sequence"], 3 - k);
    EXPECT_EQ(entry["size"], 300);
  }
  // The first and third backup times differ by exactly two seconds, and the milliseconds of start
  // are kept.
  EXPECT_EQ(list[2]["time"], "2026-12-12T14:42:05.317Z");
  EXPECT_EQ(list[0]["time"], "2026-12-12T14:42:07.317Z");
  EXPECT_EQ(Keys(list[3]), (std::vector<std::string>{"path", "sequence", "time", "size", "legacy"}));
  EXPECT_EQ(list[3]["path"], legacy);
  EXPECT_EQ(list[3]["sequence"], nullptr);
  EXPECT_EQ(list[3]["legacy"], true);
  EXPECT_EQ(list[3]["size"], 3);
}

// A savefile whose last save did not finish (its journal is there, naming it): the inspector
// describes the file as it is and says so, and never puts it back or removes the journal; a
// journal of another file that stood at the path is not this file's.
TEST(InspectTest, ASaveThatDidNotFinishIsReportedNotPutBack) {
  const std::vector<std::uint8_t> before = test::TypicalSavefile().Build();
  std::vector<std::uint8_t> torn = before;
  // 14816 is Stats.Level in the layout test. Only the level holds the new value 20, while the rest
  // stays as before.
  PutI32(torn.data() + 14816, 20);  // the save wrote the level, then was cut
  TempFile file(torn);
  FileSystem& files = SystemFileSystem();
  // The journal's path is derived from the canonical path, so the inspector can find it from the
  // path it is given.
  const std::string canonical = files.CanonicalPath(file.Path());
  const std::string journal = JournalPath(JournalFolder(), canonical);
  auto identityOf = [&] { return *files.OpenReadOnly(file.Path())->Identity(); };
  // The one recorded write at 14816 holds the four bytes that were there before and the
  // little-endian 20 that the save wrote.
  const std::vector<SaveWrite> writes = {
      {14816, std::vector<std::uint8_t>(before.begin() + 14816, before.begin() + 14820), {20, 0, 0, 0}}};

  // The first pass writes a journal with the file's own identity. The second bumps the inode, so
  // the journal names a different file that once stood at the same path.
  for (const bool thisFile : {true, false}) {
    SCOPED_TRACE(thisFile ? "this file's journal" : "an earlier file's journal");
    FileIdentity identity = identityOf();
    if (!thisFile) ++identity.Inode;
    (void)files.Remove(journal);
    ASSERT_FALSE(WriteJournal(files, journal, Journal{canonical, identity, writes}));

    const RunResult plain = RunInspect({file.Path()});
    EXPECT_EQ(plain.exitCode, inspect::kExitOk);
    const Json doc = Document(plain);
    // "interrupted_save" appears only when the journal's identity matches the file.
    EXPECT_EQ(doc.contains("interrupted_save"), thisFile);
    EXPECT_EQ(doc["blocks"]["Stats"]["Level"], 20) << "described as it is";
    const RunResult diff = RunInspect({"--diff", file.Path(), file.Path()});
    // Diffing a file with itself gives an empty object, even with a journal present.
    EXPECT_EQ(Document(diff), Json::object());
    const RunResult backups = RunInspect({"--backups", file.Path()});
    for (const RunResult* r : {&diff, &backups}) {
      // The diff and backups runs print the not-put-back warning on stderr only for this file's
      // own journal.
      EXPECT_EQ(r->err.find(texts::kUnfinishedSaveNotPutBack) != std::string::npos, thisFile) << r->err;
    }
    if (thisFile) {
      EXPECT_TRUE(doc["interrupted_save"].get<bool>());
      EXPECT_EQ(doc["messages"][0], MessageJson(texts::UnfinishedSaveNotPutBack(), "warning"));
    } else {
      EXPECT_EQ(doc["messages"], Json::array());
    }
    // The file stays byte for byte as it was torn. The journal can still be read back (up to 1 <<
    // 20 bytes) after every run.
    EXPECT_EQ(file.Read(), torn);
    std::vector<std::uint8_t> kept;
    EXPECT_TRUE(ReadWholeFile(files, journal, 1 << 20, kept)) << "the journal stays";
  }
}

}  // namespace
}  // namespace tovarin
