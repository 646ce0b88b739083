// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// tovarin-inspect --diff: equal files give {}, and one changed value of each kind is reported by
// its edit name.
#include "cli/json_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "savefile/le.h"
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

RunResult RunInspect(const std::vector<std::string>& arguments) { return test::RunCommand(inspect::Run, arguments); }

TEST(DiffTest, IdenticalFilesHaveNoDifferences) {
  const std::vector<std::uint8_t> bytes = test::TypicalSavefile().Build();
  TempFile a(bytes), b(bytes);
  const RunResult r = RunInspect({"--diff", a.Path(), b.Path()});
  EXPECT_EQ(r.exitCode, inspect::kExitOk) << r.err;
  EXPECT_EQ(Json::parse(r.out), Json::object());
}

TEST(DiffTest, OneChangedValueOfEachKindIsReportedByItsName) {
  struct Case {
    const char* what;
    std::function<void(SavefileBuilder&)> change;
    Json expected;
  };
  auto int32 = [](std::int64_t offset, std::int32_t value) {
    return [=](SavefileBuilder& b) { b.Int32(offset, value); };
  };
  const Case cases[] = {
      {"a statistic", int32(14816, 9), {{"Stats.Level", {{"a", 7}, {"b", 9}}}}},
      {"a list value", int32(20, 5), {{"Background.Race", {{"a", 1}, {"b", 5}}}}},
      {"the birthday", int32(34016, 100), {{"Background.Birthday", {{"a", 45}, {"b", 100}}}}},
      {"a maximum", int32(14928 + 32, 50), {{"MaxAttributes.Perception", {{"a", 23}, {"b", 50}}}}},
      {"a history stage", int32(14888, 9), {{"History.YoungAdulthood", {{"a", 4}, {"b", 9}}}}},
      {"an intrinsic", int32(33384, 1 | 16 | 131072 | 512), {{"Intrinsics.Doomed", {{"a", 0}, {"b", 1}}}}},
      {"an unshown bit",
       int32(33384, 1 | 16 | 131072 | (1 << 30)),
       {{"Intrinsics.IntrinsicFlags", {{"a", 1 | 16 | 131072}, {"b", 1 | 16 | 131072 | (1 << 30)}}}}},
      {"an achievement", int32(33444, 1), {{"Achievements.WonGame", {{"a", 0}, {"b", 1}}}}},
      {"a condition", int32(15108, -1), {{"NonIntrinsics.Blessed", {{"a", 20}, {"b", -1}}}}},
      {"a skill",
       [](SavefileBuilder& b) {
         b.Skills(typical::kSkills, {{2, 15}, {5, 41}, {11, 7}, {23, 90}, {40, 3}});
       },
       {{"Skills.Backstabbing", {{"a", 40}, {"b", 41}}}}},
      {"a weapon skill", int32(typical::kWeaponSkills + 6 * 72, 3), {{"WeaponSkills.Whips", {{"a", 2}, {"b", 3}}}}},
      {"a spell", int32(typical::kSpells + 3 * 16 + 8, 5), {{"Spells.Light.Knowledge", {{"a", 103}, {"b", 5}}}}},
      {"an item word", int32(typical::kEquipment + 2 * 152 + 80, 11), {{"Items[2].MeleeAux1", {{"a", 10}, {"b", 11}}}}},
  };
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  for (const Case& c : cases) {
    SavefileBuilder changed = test::TypicalSavefile();
    c.change(changed);
    TempFile a(original), b(changed.Build());
    const RunResult r = RunInspect({"--diff", a.Path(), b.Path()});
    ASSERT_EQ(r.exitCode, inspect::kExitOk) << c.what << ": " << r.err;
    EXPECT_EQ(Json::parse(r.out), c.expected) << c.what;
  }
}

TEST(DiffTest, ItemsOnlyOneFileHasAreListedWholeAndMissingPartsByName) {
  SavefileBuilder more = test::TypicalSavefile();
  std::vector<test::ItemSpec> items(18);
  items[17].ObjectCode = 0x16E;
  items[17].CustomName = "Zap";
  more.Equipment(typical::kEquipment, typical::kTurnCounter, items);
  const std::vector<std::uint8_t> original = test::TypicalSavefile().Build();
  TempFile a(original), b(more.Build());
  const Json diff = Json::parse(RunInspect({"--diff", a.Path(), b.Path()}).out);
  ASSERT_TRUE(diff.contains("Items[17]"));
  EXPECT_EQ(diff["Items[17]"]["a"], nullptr);
  EXPECT_EQ(diff["Items[17]"]["b"]["object"], "wand of fire");
  EXPECT_EQ(diff["Items[17]"]["b"]["CustomName"], "Zap");

  // A file that ends before the Weapon Skills table: that part differs, not each of its values.
  std::vector<std::uint8_t> cut = original;
  cut.resize(90000);
  TempFile c(cut);
  const Json partly = Json::parse(RunInspect({"--diff", a.Path(), c.Path()}).out);
  EXPECT_EQ(partly, Json({{"WeaponSkills", {{"a", true}, {"b", false}}}}));
}

TEST(DiffTest, FilesThatDoNotLoadAndBadUsage) {
  const std::vector<std::uint8_t> bytes = test::TypicalSavefile().Build();
  TempFile good(bytes);
  TempFile bad(std::vector<std::uint8_t>(100, 0x41));
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
  } cases[] = {
      {{"--diff", good.Path(), bad.Path()}, inspect::kExitNotLoaded},
      {{"--diff", good.Path() + ".missing", good.Path()}, inspect::kExitNotLoaded},
      {{"--diff", good.Path()}, inspect::kExitUsage},
      {{"--diff", good.Path(), good.Path(), good.Path()}, inspect::kExitUsage},
  };
  for (const auto& c : cases) {
    const RunResult r = RunInspect(c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << testing::PrintToString(c.arguments);
    EXPECT_EQ(r.out, "") << testing::PrintToString(c.arguments);
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_NE(RunInspect({"--help"}).out.find("--diff A.svg B.svg"), std::string::npos);
}

}  // namespace
}  // namespace tovarin
