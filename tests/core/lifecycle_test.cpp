#include "savefile/lifecycle.h"

#include <gtest/gtest.h>

#include "tests/fixtures.h"

namespace tovarin {
namespace {

using test::TempFile;
using test::TypicalSavefile;

TEST(Lifecycle, TypicalSavefileLoadsEverythingWithoutMessages) {
  TempFile file(TypicalSavefile().Build());
  SavefileState state;
  NullWindowSteps window;
  MessageRecorder messages;
  Lifecycle lifecycle(state, window, messages);
  lifecycle.FormCreate({file.Path()});

  ASSERT_TRUE(state.IsOpen());
  EXPECT_TRUE(messages.Messages.empty());
  for (int k = 0; k < kDataPartCount; ++k) {
    EXPECT_TRUE(state.Loaded(static_cast<DataPart>(k))) << DataPartName(static_cast<DataPart>(k));
  }
  EXPECT_EQ(state.CharacterName(), "Ab");
  EXPECT_EQ(state.SkillsOffset, 45518);
  EXPECT_EQ(state.SpellsOffset, 44762);
  EXPECT_EQ(state.WeaponSkillsOffset, 95000);
  EXPECT_EQ(state.EquipmentOffset, 40000);
  EXPECT_EQ(state.EquipmentCount, 17);
  EXPECT_EQ(state.TurnCounter, 123);
  EXPECT_EQ(state.Stats.Level, 7);
  EXPECT_EQ(window.ActivePage(), kBackgroundAndTimePage);
}

TEST(Lifecycle, SavingWithoutEditsLeavesTheFileByteIdentical) {
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  SavefileState state;
  NullWindowSteps window;
  MessageRecorder messages;
  Lifecycle lifecycle(state, window, messages);
  lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(state.IsOpen());
  EXPECT_TRUE(WriteAll(state));
  EXPECT_EQ(file.Read(), original);
}

}  // namespace
}  // namespace tovarin
