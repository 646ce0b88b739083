// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/lifecycle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "savefile/equipment.h"
#include "savefile/le.h"
#include "savefile/tables.h"
#include "tests/testing/lifecycle_session.h"
#include "tests/testing/other_program.h"
#include "tests/testing/temp_file.h"
#include "tests/testing/typical_savefile.h"

namespace tovarin {
namespace {

using test::SavefileBuilder;
using test::TempFile;
using test::TypicalSavefile;
namespace typical = test::typical;

// Window steps that remember the order they were taken in.
class RecordingWindow : public NullWindowSteps {
 public:
  void SetBusyCursor(bool busy) override { Steps.push_back(busy ? "Busy" : "Idle"); }
  void HidePages() override { Steps.push_back("HidePages"); }
  void ShowPages() override { Steps.push_back("ShowPages"); }
  void SetNoFileState() override {
    Steps.push_back("SetNoFileState");
    NullWindowSteps::SetNoFileState();
  }
  void SetLoadedState() override {
    Steps.push_back("SetLoadedState");
    NullWindowSteps::SetLoadedState();
  }
  void ApplyLoadedFlags() override { Steps.push_back("ApplyLoadedFlags"); }
  void HideLookupLists() override { Steps.push_back("HideLookupLists"); }
  void DisplayAll() override { Steps.push_back("DisplayAll"); }
  void CollectAll() override {
    Steps.push_back("CollectAll");
    if (OnCollect) OnCollect();
  }
  void SetActivePage(int index) override {
    Steps.push_back("SetActivePage " + std::to_string(index));
    NullWindowSteps::SetActivePage(index);
  }
  std::optional<std::string> ChooseFileToOpen() override {
    Steps.push_back("ChooseFileToOpen");
    return Chosen;
  }
  std::vector<std::string> Steps;
  std::function<void()> OnCollect;
  std::optional<std::string> Chosen;
};

using Session = test::LifecycleSession<RecordingWindow>;

// A device over bytes in memory that fails where a test asks it to.
class FaultyDevice : public MemoryDevice {
 public:
  using MemoryDevice::MemoryDevice;
  std::int64_t Seek(std::int64_t offset) override {
    position_ = offset;
    if (FailSeekAt.count(offset)) {
      if (!FaultsLast) FailSeekAt.erase(offset);
      return offset - 1;
    }
    return MemoryDevice::Seek(offset);
  }
  std::int64_t Read(void* buffer, std::int64_t n) override {
    if (position_ == ThrowOnReadAt) throw std::bad_alloc();
    return MemoryDevice::Read(buffer, n);
  }
  // Writes until the budget is spent, then fails. Logs each write that lands (offset, length).
  std::int64_t Write(const void* buffer, std::int64_t n) override {
    if (WriteBudget <= 0) {
      if (!FaultsLast) WriteBudget = std::int64_t{1} << 40;
      return -1;
    }
    const std::int64_t allowed = std::min(n, WriteBudget);
    const std::int64_t written = MemoryDevice::Write(buffer, allowed);
    WriteBudget -= written;
    Writes.push_back({position_, written});
    position_ += written;
    return written;
  }
  bool Sync() override {
    const bool works = SyncWorks;
    if (!FaultsLast) SyncWorks = true;
    return works;
  }
  // False: each fault strikes once, and the device works again after it.
  bool FaultsLast = true;
  std::set<std::int64_t> FailSeekAt;
  std::int64_t ThrowOnReadAt = -1;
  std::int64_t WriteBudget = std::int64_t{1} << 40;
  bool SyncWorks = true;
  std::vector<std::pair<std::int64_t, std::int64_t>> Writes;

 private:
  std::int64_t position_ = 0;
};

// Loads bytes through a faulty device as if the file had been opened as "memory.svg".
FaultyDevice& LoadDevice(Session& s, const std::vector<std::uint8_t>& bytes,
                         const std::function<void(FaultyDevice&)>& faults = {}) {
  auto device = std::make_unique<FaultyDevice>(bytes);
  FaultyDevice& ref = *device;
  if (faults) faults(ref);
  s.state.File = std::move(device);
  s.state.FileName = "memory.svg";
  s.lifecycle.LoadFile();
  return ref;
}

TEST(Lifecycle, TypicalSavefileLoadsEverythingWithoutMessages) {
  TempFile file(TypicalSavefile().Build());
  Session s;
  s.lifecycle.FormCreate({file.Path(), "ignored.svg"});

  ASSERT_TRUE(s.state.IsOpen());
  EXPECT_EQ(s.state.FileName, file.Path());
  EXPECT_TRUE(s.messages.Messages.empty());
  for (int k = 0; k < kDataPartCount; ++k) {
    EXPECT_TRUE(s.state.Loaded(static_cast<DataPart>(k))) << DataPartName(static_cast<DataPart>(k));
  }
  EXPECT_EQ(s.state.CharacterName(), "Ab");
  EXPECT_EQ(s.state.SkillsOffset(), typical::kSkills);
  EXPECT_EQ(s.state.SpellsOffset(), typical::kSpells);
  EXPECT_EQ(s.state.WeaponSkillsOffset(), typical::kWeaponSkills);
  EXPECT_EQ(s.state.EquipmentOffset(), typical::kEquipment);
  EXPECT_EQ(s.state.EquipmentCount, typical::kItemCount);
  EXPECT_EQ(s.state.TurnCounter, typical::kTurnCounter);
  EXPECT_EQ(s.state.SkillsTable().size(), 840u);
  EXPECT_EQ(s.state.WeaponSkillsTable().size(), 1440u);
  EXPECT_EQ(s.state.SpellsTable().size(), 768u);
  EXPECT_EQ(s.state.EquipmentTable().size(), 17u * 152u);
  EXPECT_EQ(s.state.Stats.Level, 7);
  EXPECT_EQ(Item(s.state.EquipmentTable(), 3).Get(ItemField::Subtype), 0x2C);

  const std::vector<std::string> steps = {"HidePages",
                                          "SetNoFileState",
                                          "Busy",
                                          "HidePages",
                                          "SetLoadedState",
                                          "ApplyLoadedFlags",
                                          "HideLookupLists",
                                          "DisplayAll",
                                          "SetActivePage 1",
                                          "ShowPages",
                                          "Idle"};
  EXPECT_EQ(s.window.Steps, steps);
  EXPECT_EQ(s.window.StatusHistory[1], std::vector<std::string>{"Editing character: Ab"});
  const std::vector<std::string> progress = {"Loading fixed-offset data...", "Loading variable-offset data...", ""};
  EXPECT_EQ(s.window.StatusHistory[2], progress);
}

TEST(Lifecycle, SavingWithoutEditsLeavesTheFileByteIdentical) {
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  Session s;
  s.lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(s.state.IsOpen());
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  EXPECT_EQ(file.Read(s.state.File.get()), original);
}

TEST(Lifecycle, CommandLineFailures) {
  TempFile notSavefile(std::vector<std::uint8_t>{0x00, 0x09, 0x08, 0x00});
  TempFile tooShort(std::vector<std::uint8_t>{0x00, 0x09});
  const std::string missing = notSavefile.Path() + ".missing";
  struct Case {
    std::string path;
    std::string text;
  };
  const Case cases[] = {
      {missing, "I couldn't open the file " + missing},
      {notSavefile.Path(), "The file " + notSavefile.Path() + " is not an Ulvane 0.9.9 savefile"},
      {tooShort.Path(), "The file " + tooShort.Path() + " is not an Ulvane 0.9.9 savefile"},
  };
  for (const Case& c : cases) {
    Session s;
    s.lifecycle.FormCreate({c.path});
    EXPECT_FALSE(s.state.IsOpen()) << c.path;
    EXPECT_EQ(s.state.FileName, "") << c.path;
    EXPECT_EQ(s.Texts(), std::vector<std::string>{c.text});
    EXPECT_EQ(s.window.Steps, (std::vector<std::string>{"HidePages", "SetNoFileState"})) << c.path;
  }
  // The refused file was closed again: it can be held at once.
  EXPECT_NE(OpenExclusiveReadWrite(notSavefile.Path()), nullptr);

  Session none;
  none.lifecycle.FormCreate({});
  EXPECT_FALSE(none.state.IsOpen());
  EXPECT_TRUE(none.messages.Messages.empty());
}

TEST(Lifecycle, ASecondEditorCannotOpenAHeldFile) {
  TempFile file(TypicalSavefile().Build());
  Session first;
  first.lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(first.state.IsOpen());
  Session second;
  second.lifecycle.FormCreate({file.Path()});
  EXPECT_FALSE(second.state.IsOpen());
  EXPECT_EQ(second.Texts(), std::vector<std::string>{"I couldn't open the file " + file.Path()});
  first.lifecycle.FormClose();
  Session third;
  third.lifecycle.FormCreate({file.Path()});
  EXPECT_TRUE(third.state.IsOpen());
}

TEST(Lifecycle, OpenThroughTheDialog) {
  TempFile good(TypicalSavefile().Build());
  TempFile bad(std::vector<std::uint8_t>(100, 0x41));

  Session cancelled;
  cancelled.lifecycle.MenuItemOpenClick();
  EXPECT_FALSE(cancelled.state.IsOpen());
  EXPECT_EQ(cancelled.window.StatusHistory[1], (std::vector<std::string>{"Opening file...", ""}));
  EXPECT_EQ(cancelled.window.Steps, std::vector<std::string>{"ChooseFileToOpen"});

  Session refused;
  refused.window.Chosen = bad.Path();
  refused.lifecycle.MenuItemOpenClick();
  EXPECT_FALSE(refused.state.IsOpen());
  EXPECT_EQ(refused.state.FileName, "");
  EXPECT_EQ(refused.Texts(), std::vector<std::string>{"The file " + bad.Path() + " is not an Ulvane 0.9.9 savefile"});
  EXPECT_NE(OpenExclusiveReadWrite(bad.Path()), nullptr);

  Session opened;
  opened.window.Chosen = good.Path();
  opened.lifecycle.MenuItemOpenClick();
  ASSERT_TRUE(opened.state.IsOpen());
  EXPECT_EQ(opened.state.FileName, good.Path());
  EXPECT_TRUE(opened.state.EquipmentLoaded());
  EXPECT_EQ(opened.window.StatusHistory[1], (std::vector<std::string>{"Opening file...", "", "Editing character: Ab"}));
}

TEST(Lifecycle, ShortFiles) {
  // The signature alone: no block, no name, the Skills and Weapon Skills messages and the summary.
  TempFile signature(std::vector<std::uint8_t>{0x00, 0x09, 0x09});
  Session s;
  s.lifecycle.FormCreate({signature.Path()});
  ASSERT_TRUE(s.state.IsOpen());
  EXPECT_EQ(s.state.CharacterName(), "");
  for (int k = 0; k < kDataPartCount; ++k) EXPECT_FALSE(s.state.Loaded(static_cast<DataPart>(k)));
  EXPECT_EQ(s.Texts(), (std::vector<std::string>{texts::SkillsNotFound().Text, texts::WeaponSkillsNotFound().Text,
                                                 texts::PartNotLoaded().Text}));
  EXPECT_EQ(s.window.StatusHistory[1], std::vector<std::string>{"Editing character: "});
}

TEST(Lifecycle, MessagesOfOneLoadComeInOrder) {
  struct Case {
    const char* what;
    std::function<void(SavefileBuilder&)> change;
    std::function<void(FaultyDevice&)> faults;
    std::vector<Message> expected;
  };
  const Case cases[] = {
      {"no Skills, no Weapon Skills",
       [](SavefileBuilder& b) {
         b.Int32(typical::kSkills + 818, 0);
         b.Int32(typical::kWeaponSkills + 8 + 4, 0);
       },
       {},
       {texts::SkillsNotFound(), texts::WeaponSkillsNotFound(), texts::SpellsNotFound(), texts::PartNotLoaded()}},
      {"no Skills and no Background: no Spells message",
       [](SavefileBuilder& b) { b.Int32(typical::kSkills + 818, 0); },
       [](FaultyDevice& d) { d.FailSeekAt.insert(33404); },
       {texts::SkillsNotFound(), texts::PartNotLoaded()}},
      {"only the Spells table missing: no summary", nullptr, [](FaultyDevice& d) { d.FailSeekAt.insert(33404); }, {}},
      {"too few turns, no Weapon Skills",
       [](SavefileBuilder& b) {
         b.TurnCounter(2);
         b.Int32(typical::kWeaponSkills + 8 + 4, 0);
       },
       {},
       {texts::WeaponSkillsNotFound(), texts::EquipmentTooFewTurns(), texts::PartNotLoaded()}},
      {"never three stamps in a row",
       [](SavefileBuilder& b) {
         for (int k = 2; k < typical::kItemCount; k += 3) b.Int32(typical::kEquipment + k * 152 + 140, 0);
       },
       {},
       {texts::EquipmentNotFound(), texts::PartNotLoaded()}},
      {"Skills located but not readable: Spells still load, Equipment is not tried",
       nullptr,
       [](FaultyDevice& d) { d.FailSeekAt.insert(typical::kSkills); },
       {texts::PartNotLoaded()}},
      {"no memory for the Weapon Skills table",
       nullptr,
       [](FaultyDevice& d) { d.ThrowOnReadAt = typical::kWeaponSkills; },
       {texts::PartNotLoaded()}},
  };
  for (const Case& c : cases) {
    SavefileBuilder b = TypicalSavefile();
    if (c.change) c.change(b);
    Session s;
    LoadDevice(s, b.Build(), c.faults);
    std::vector<std::string> expected;
    for (const Message& m : c.expected) expected.push_back(m.Text);
    EXPECT_EQ(s.Texts(), expected) << c.what;
  }

  // The last two cases in detail.
  Session unreadable;
  LoadDevice(unreadable, TypicalSavefile().Build(), [](FaultyDevice& d) { d.FailSeekAt.insert(typical::kSkills); });
  EXPECT_FALSE(unreadable.state.SkillsLoaded());
  EXPECT_TRUE(unreadable.state.SkillsTable().empty());
  EXPECT_EQ(unreadable.state.SkillsOffset(), typical::kSkills);
  EXPECT_TRUE(unreadable.state.SpellsLoaded());
  EXPECT_FALSE(unreadable.state.EquipmentLoaded());
  EXPECT_TRUE(unreadable.state.WeaponSkillsLoaded());

  Session noMemory;
  LoadDevice(noMemory, TypicalSavefile().Build(), [](FaultyDevice& d) { d.ThrowOnReadAt = typical::kWeaponSkills; });
  EXPECT_FALSE(noMemory.state.WeaponSkillsLoaded());
  EXPECT_TRUE(noMemory.state.WeaponSkillsTable().empty());
  EXPECT_TRUE(noMemory.state.SpellsLoaded());
  EXPECT_TRUE(noMemory.state.EquipmentLoaded());
}

TEST(Lifecycle, TooManyItemsLeaveTheEquipmentUnloaded) {
  SavefileBuilder b = TypicalSavefile();
  // 423 items reach over where the other tables were; they move out of the way.
  b.Equipment(typical::kEquipment, typical::kTurnCounter, std::vector<test::ItemSpec>(423));
  b.Skills(110000, {{1, 1}});
  b.WeaponSkills(120000);
  Session s;
  LoadDevice(s, b.Build());
  EXPECT_EQ(s.Texts(), (std::vector<std::string>{texts::EquipmentTooBig().Text, texts::PartNotLoaded().Text}));
  EXPECT_FALSE(s.state.EquipmentLoaded());
  EXPECT_EQ(s.state.EquipmentCount, 0);
  EXPECT_TRUE(s.state.EquipmentTable().empty());
}

// Every byte of the file that a save may write, with the loaded flags of the typical savefile.
std::vector<bool> WrittenRegions(std::size_t size, std::int32_t equipmentCount) {
  std::vector<bool> written(size, false);
  auto mark = [&](std::int64_t at, std::int64_t length) {
    for (std::int64_t k = 0; k < length; ++k) written[static_cast<std::size_t>(at + k)] = true;
  };
  auto pieces = [&](const auto& block) {
    for (const Piece& p : block.Pieces) mark(p.FileOffset, p.Length);
  };
  pieces(ElapsedTimeBlock{});
  pieces(BackgroundBlock{});
  pieces(HistoryBlock{});
  pieces(StatsBlock{});
  pieces(AttributesBlock{});
  pieces(IntrinsicsBlock{});
  pieces(NonIntrinsicsBlock{});
  pieces(CorruptionEffectsBlock{});
  pieces(AchievementsBlock{});
  pieces(ExplorationBlock{});
  mark(typical::kSkills, 840);
  mark(typical::kSpells, 768);
  mark(typical::kWeaponSkills, 1440);
  mark(typical::kEquipment, 152 * equipmentCount);
  return written;
}

TEST(Lifecycle, SaveWritesTheEditsInPlaceAndNothingElse) {
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  Session s;
  s.lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(s.state.IsOpen());
  s.window.SetActivePage(4);
  s.window.Steps.clear();

  std::mt19937 rng(99);
  s.window.OnCollect = [&] {
    auto scramble = [&](auto& block) {
      block.ForEachField([&](auto& f) { f = static_cast<std::remove_reference_t<decltype(f)>>(rng()); });
    };
    scramble(s.state.ElapsedTime);
    scramble(s.state.Background);
    scramble(s.state.History);
    scramble(s.state.Stats);
    scramble(s.state.Attributes);
    scramble(s.state.Intrinsics);
    scramble(s.state.NonIntrinsics);
    scramble(s.state.CorruptionEffects);
    scramble(s.state.Achievements);
    scramble(s.state.Exploration);
    for (auto* table :
         {&s.state.SkillsTable(), &s.state.WeaponSkillsTable(), &s.state.SpellsTable(), &s.state.EquipmentTable()}) {
      for (auto& b : *table) b = static_cast<std::uint8_t>(rng());
    }
  };
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  const std::vector<std::string> steps = {"Busy",      "HidePages", "CollectAll", "DisplayAll", "SetActivePage 4",
                                          "ShowPages", "Idle"};
  EXPECT_EQ(s.window.Steps, steps);
  EXPECT_EQ(s.window.ActivePage(), 4);
  EXPECT_EQ(s.window.StatusHistory[2].back(), "");
  EXPECT_EQ(s.window.StatusHistory[2][s.window.StatusHistory[2].size() - 2], "Saving changes...");

  const auto saved = file.Read(s.state.File.get());
  ASSERT_EQ(saved.size(), original.size());
  const auto written = WrittenRegions(original.size(), typical::kItemCount);
  std::size_t firstChanged = saved.size();
  for (std::size_t k = 0; k < saved.size() && firstChanged == saved.size(); ++k) {
    if (!written[k] && saved[k] != original[k]) firstChanged = k;
  }
  EXPECT_EQ(firstChanged, saved.size()) << "a byte outside the written places changed";
  // The tables are in the file as they are in memory; the 12 bytes the Spells table shares with
  // the Skills table come from the Skills table.
  EXPECT_TRUE(std::equal(s.state.SkillsTable().begin(), s.state.SkillsTable().end(), saved.begin() + typical::kSkills));
  EXPECT_TRUE(
      std::equal(s.state.SpellsTable().begin(), s.state.SpellsTable().begin() + 756, saved.begin() + typical::kSpells));
  EXPECT_FALSE(
      std::equal(s.state.SpellsTable().begin() + 756, s.state.SpellsTable().end(), saved.begin() + typical::kSkills));
  EXPECT_TRUE(std::equal(s.state.WeaponSkillsTable().begin(), s.state.WeaponSkillsTable().end(),
                         saved.begin() + typical::kWeaponSkills));
  EXPECT_TRUE(std::equal(s.state.EquipmentTable().begin(), s.state.EquipmentTable().end(),
                         saved.begin() + typical::kEquipment));
  EXPECT_EQ(GetI32(saved.data() + 14816), s.state.Stats.Level);
  EXPECT_EQ(GetI32(saved.data() + 14728), s.state.Exploration.CheatDeathCount);
  EXPECT_EQ(GetI32(saved.data() + 34124), s.state.Achievements.ParagonOfOrder);

  // Nothing is read again: the state keeps what was saved.
  EXPECT_TRUE(s.state.SkillsLoaded());
  EXPECT_EQ(s.state.EquipmentCount, typical::kItemCount);
}

// A table writes back only the bytes that differ from what the file held for it: as read, then
// as the last successful save wrote it. The blocks end at 34128, before every table.
TEST(Lifecycle, TablesWriteOnlyTheBytesChangedSinceTheLastSave) {
  Session s;
  FaultyDevice& device = LoadDevice(s, TypicalSavefile().Build());
  ASSERT_TRUE(s.messages.Messages.empty());
  auto tableWrites = [&] {
    std::vector<std::pair<std::int64_t, std::int64_t>> writes;
    for (const auto& w : device.Writes) {
      if (w.first >= 34128) writes.push_back(w);
    }
    device.Writes.clear();
    return writes;
  };
  using Writes = std::vector<std::pair<std::int64_t, std::int64_t>>;

  s.lifecycle.SaveFile();
  EXPECT_EQ(tableWrites(), Writes{});

  WeaponSkill(s.state.WeaponSkillsTable(), 3).SetWeaponSkillLevel(2);  // was 1
  Spell(s.state.SpellsTable(), 4).SetKnowledge(5);                     // was 0
  s.state.SkillsTable()[16] = 99;                                      // slot 0's value
  Item(s.state.EquipmentTable(), 2).Set(ItemField::Instances, 300);    // was 1: two bytes change
  s.lifecycle.SaveFile();
  EXPECT_TRUE(s.messages.Messages.empty());
  EXPECT_EQ(tableWrites(), (Writes{{typical::kWeaponSkills + 3 * 72, 1},
                                   {typical::kSpells + 4 * 16 + 8, 1},
                                   {typical::kSkills + 16, 1},
                                   {typical::kEquipment + 2 * 152 + 116, 2}}));
  EXPECT_EQ(GetI32(device.Bytes().data() + typical::kEquipment + 2 * 152 + 116), 300);

  // Saved once, written once.
  s.lifecycle.SaveFile();
  EXPECT_EQ(tableWrites(), Writes{});

  // A save that fails keeps what it could not write for the next one.
  s.state.SkillsTable()[16] = 98;
  device.WriteBudget = 0;
  s.lifecycle.SaveFile();
  EXPECT_EQ(s.messages.Messages.size(), 1u);
  device.WriteBudget = std::int64_t{1} << 40;
  s.lifecycle.SaveFile();
  EXPECT_EQ(tableWrites(), (Writes{{typical::kSkills + 16, 1}}));
  EXPECT_EQ(device.Bytes()[typical::kSkills + 16], 98);
}

// The last 12 bytes of the Spells table are the first 12 of the Skills table: while the Skills
// table is loaded, the file holds its copy of them after a save, whichever table changed them.
TEST(Lifecycle, TheBytesSpellsShareWithSkillsHoldTheSkillsTablesCopy) {
  struct Case {
    const char* what;
    bool skillsReadable;
    bool editSkills;
    bool editSpells;
  };
  const Case cases[] = {
      {"skill slot 0 changed", true, true, false},
      {"the Spells table's copy changed", true, false, true},
      {"both changed", true, true, true},
      {"Skills table not loaded: the Spells table's copy is written", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    FaultyDevice& device = LoadDevice(s, TypicalSavefile().Build(), [&](FaultyDevice& d) {
      if (!c.skillsReadable) d.FailSeekAt.insert(typical::kSkills);
    });
    EXPECT_EQ(s.state.SkillsLoaded(), c.skillsReadable);
    EXPECT_TRUE(s.state.SpellsLoaded());
    if (s.state.SkillsLoaded() != c.skillsReadable || !s.state.SpellsLoaded()) continue;
    if (c.editSkills) std::fill_n(s.state.SkillsTable().begin() + 5, 6, 0x11);
    if (c.editSpells) std::fill_n(s.state.SpellsTable().begin() + 756 + 2, 6, 0x22);
    s.lifecycle.SaveFile();
    const auto& owner = c.skillsReadable ? s.state.SkillsTable() : s.state.SpellsTable();
    const auto first = owner.begin() + (c.skillsReadable ? 0 : 756);
    EXPECT_TRUE(std::equal(first, first + 12, device.Bytes().begin() + typical::kSkills));
  }
}

// A write or sync that fails stops the save, and the bytes before the save go back; when even
// that fails, the box says so. The edits stay for another try.
TEST(Lifecycle, AFailedWritePutsTheFileBack) {
  struct Case {
    const char* what;
    std::function<void(FaultyDevice&)> fault;
    bool beforeAnyWrite;  // the save finds it while it reads what it will replace
  };
  const Case cases[] = {
      {"device fails after 100 bytes", [](FaultyDevice& d) { d.WriteBudget = 100; }, false},
      // The Skills table writes only its changed byte, slot 0's value.
      {"seek to the Skills table's changed byte fails",
       [](FaultyDevice& d) { d.FailSeekAt.insert(typical::kSkills + 16); }, true},
      {"sync fails", [](FaultyDevice& d) { d.SyncWorks = false; }, false},
  };
  const auto original = TypicalSavefile().Build();
  for (const bool lasting : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (lasting ? ", and goes on failing" : ", once"));
      Session s;
      FaultyDevice& device = LoadDevice(s, original);
      EXPECT_TRUE(s.messages.Messages.empty());
      if (!s.messages.Messages.empty()) continue;
      s.state.Stats.Level = 33;
      s.state.Exploration.CheatDeathCount = 44;
      s.state.SkillsTable()[16] = 99;
      c.fault(device);
      device.FaultsLast = lasting;
      s.lifecycle.SaveFile();
      // A device that is no file keeps no journal: what cannot be put back stays as it is.
      EXPECT_EQ(s.Texts(), std::vector<std::string>{texts::SaveFailed("memory.svg", "Input/output error",
                                                                      lasting && !c.beforeAnyWrite
                                                                          ? texts::FileAfterFailure::NotPutBack
                                                                          : texts::FileAfterFailure::AsBefore)
                                                        .Text});
      EXPECT_EQ(s.messages.Messages[0].Kind, MessageKind::Error);
      EXPECT_EQ(s.lifecycle.LastSave().Result, SaveResult::Failed);
      if (!lasting || c.beforeAnyWrite) {
        EXPECT_EQ(device.Bytes(), original);
      }
      // The edits stay in memory for another try.
      EXPECT_EQ(s.state.Stats.Level, 33);
      EXPECT_TRUE(s.state.IsOpen());
      EXPECT_EQ(device.Bytes().size(), static_cast<std::size_t>(typical::kSize));
      // Once the cause is mended, saving again writes every edit, the table's included.
      device.WriteBudget = std::int64_t{1} << 40;
      device.FailSeekAt.clear();
      device.SyncWorks = true;
      s.messages.Messages.clear();
      s.lifecycle.SaveFile();
      EXPECT_TRUE(s.messages.Messages.empty());
      EXPECT_EQ(GetI32(device.Bytes().data() + 14816), 33);
      EXPECT_EQ(GetI32(device.Bytes().data() + 14728), 44);
      EXPECT_EQ(device.Bytes()[typical::kSkills + 16], 99);
    }
  }
  SavefileState none;
  EXPECT_FALSE(WriteAll(none));
}

TEST(Lifecycle, FileChangedByAnotherProgramWhileOpen) {
  TempFile file(TypicalSavefile().Build());
  Session s;
  s.lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(s.state.IsOpen());

  // Shortened below the Skills table: the save asks first; told to go on, it cannot save the
  // parts the file no longer holds, so it writes nothing, and nothing grows.
  const bool resized = test::ResizeAsAnotherProgram(file.Path(), 40000);
  s.state.Stats.HP = 1234;
  s.messages.Answer = ButtonYes;
  if (test::kHeldFilesKeepOthersOut) {
    // Neither shortened nor removed while it is held: the save has nobody's change to ask about.
    EXPECT_FALSE(resized);
    EXPECT_FALSE(test::RemoveAsAnotherProgram(file.Path()));
    s.lifecycle.SaveFile();
    EXPECT_TRUE(s.messages.Messages.empty());
    EXPECT_EQ(GetI32(file.Read(s.state.File.get()).data() + 14736), 1234);
    return;
  }
  ASSERT_TRUE(resized);
  const auto shortened = file.Read();
  s.lifecycle.SaveFile();
  EXPECT_EQ(s.Texts(),
            (std::vector<std::string>{
                texts::ChangedByAnotherProgram(file.Path(), false, {"Size: 200000 \u2192 40000"}).Text,
                texts::SaveFailed(file.Path(), texts::kFileCutShort, texts::FileAfterFailure::AsBefore).Text}));
  EXPECT_EQ(file.Read(), shortened);

  // A reload finds what is left.
  s.messages.Messages.clear();
  s.lifecycle.Reload();
  EXPECT_TRUE(s.state.StatsLoaded());
  EXPECT_FALSE(s.state.SkillsLoaded());
  EXPECT_TRUE(s.state.SkillsTable().empty());
  EXPECT_FALSE(s.state.EquipmentLoaded());
  EXPECT_EQ(s.Texts(), (std::vector<std::string>{texts::SkillsNotFound().Text, texts::WeaponSkillsNotFound().Text,
                                                 texts::SpellsNotFound().Text, texts::PartNotLoaded().Text}));

  // Removed while open: a save would go into a file no path leads to, so it writes nothing and
  // says so; the file held still reads and closes cleanly.
  ASSERT_TRUE(test::RemoveAsAnotherProgram(file.Path()));
  s.messages.Messages.clear();
  s.window.Steps.clear();
  s.state.Stats.HP = 4321;
  s.lifecycle.SaveFile();
  EXPECT_EQ(
      s.Texts(),
      std::vector<std::string>{
          texts::SaveFailed(file.Path(), texts::kFileReplacedDuringSave, texts::FileAfterFailure::AsBefore).Text});
  EXPECT_EQ(s.window.Steps,
            (std::vector<std::string>{"Busy", "HidePages", "CollectAll", "DisplayAll",
                                      "SetActivePage " + std::to_string(s.window.ActivePage()), "ShowPages", "Idle"}));
  EXPECT_EQ(s.state.Stats.HP, 4321);
  s.lifecycle.Reload();
  EXPECT_TRUE(s.state.StatsLoaded());
  EXPECT_EQ(s.state.Stats.HP, GetI32(shortened.data() + 14736));
  // Close answered Yes cannot save either: the file stays open with the edit. No closes it.
  s.state.Stats.HP = 4321;
  s.messages.Answer = ButtonYes;
  EXPECT_FALSE(s.lifecycle.FormClose());
  EXPECT_TRUE(s.state.IsOpen());
  EXPECT_EQ(s.state.Stats.HP, 4321);
  s.messages.Answer = ButtonNo;
  EXPECT_TRUE(s.lifecycle.FormClose());
  EXPECT_FALSE(s.state.IsOpen());
}

TEST(Lifecycle, ReloadDiscardsEditsAndReadsTheFileAgain) {
  TempFile file(TypicalSavefile().Build());
  Session s;
  s.lifecycle.FormCreate({file.Path()});
  ASSERT_TRUE(s.state.IsOpen());
  s.window.SetActivePage(6);
  s.state.Stats.Level = 49;
  s.state.SkillsTable()[16] = 1;
  Item(s.state.EquipmentTable(), 0).Set(ItemField::Instances, 9);

  s.lifecycle.Reload();
  EXPECT_EQ(s.state.Stats.Level, 7);
  EXPECT_EQ(s.state.SkillsTable()[16], 15);
  EXPECT_EQ(Item(s.state.EquipmentTable(), 0).Get(ItemField::Instances), 1);
  EXPECT_EQ(s.window.ActivePage(), 6);
  EXPECT_TRUE(s.messages.Messages.empty());

  // Another program rewrote the file meanwhile: the Weapon Skills table is gone and the name changed.
  const bool rewritten = test::WriteAsAnotherProgram(file.Path(), typical::kWeaponSkills + 8 + 4, {0, 0, 0, 0}) &&
                         test::WriteAsAnotherProgram(file.Path(), 4, {'C', 'd'});
  if (test::kHeldFilesKeepOthersOut) {
    // Not while the file is held: the reload finds it as it was.
    EXPECT_FALSE(rewritten);
    s.lifecycle.Reload();
    EXPECT_TRUE(s.state.WeaponSkillsLoaded());
    EXPECT_EQ(s.state.CharacterName(), "Ab");
    EXPECT_TRUE(s.messages.Messages.empty());
    return;
  }
  ASSERT_TRUE(rewritten);
  s.lifecycle.Reload();
  EXPECT_FALSE(s.state.WeaponSkillsLoaded());
  EXPECT_TRUE(s.state.WeaponSkillsTable().empty());
  EXPECT_EQ(s.state.WeaponSkillsOffset(), -1);
  EXPECT_EQ(s.state.CharacterName(), "Cd");
  EXPECT_EQ(s.Texts(), (std::vector<std::string>{texts::WeaponSkillsNotFound().Text, texts::PartNotLoaded().Text}));
  s.lifecycle.Reload();  // the messages come again
  EXPECT_EQ(s.messages.Messages.size(), 4u);
}

TEST(Lifecycle, CloseAsksAndNoLeavesTheFileAsItWas) {
  const auto original = TypicalSavefile().Build();
  TempFile file(original);
  for (Button answer : {ButtonNo, ButtonYes}) {
    Session s;
    s.messages.Answer = answer;
    s.lifecycle.FormCreate({file.Path()});
    ASSERT_TRUE(s.state.IsOpen());
    s.window.Steps.clear();
    s.window.OnCollect = [&] { s.state.Stats.Level = 12; };

    s.lifecycle.FormClose();
    ASSERT_EQ(s.messages.Messages.size(), 1u);
    EXPECT_EQ(s.messages.Messages[0].Text, "Do you want to save the file " + file.Path());
    EXPECT_EQ(s.messages.Messages[0].Buttons, ButtonYes | ButtonNo);
    EXPECT_FALSE(s.state.IsOpen());
    EXPECT_EQ(s.state.FileName, "");
    for (int k = 0; k < kDataPartCount; ++k) {
      const auto part = static_cast<DataPart>(k);
      if (part == DataPart::Skills || part == DataPart::WeaponSkills || part == DataPart::Spells ||
          part == DataPart::Equipment) {
        EXPECT_FALSE(s.state.Loaded(part));
      }
    }
    EXPECT_TRUE(s.state.SkillsTable().empty());
    EXPECT_TRUE(s.state.EquipmentTable().empty());
    EXPECT_EQ(s.window.StatusHistory[1].back(), "");
    EXPECT_EQ(s.window.StatusHistory[1][s.window.StatusHistory[1].size() - 2], "Closing file...");
    EXPECT_EQ(s.window.Steps.back(), "SetNoFileState");
    EXPECT_NE(OpenExclusiveReadWrite(file.Path()), nullptr);  // no longer held

    const auto after = file.Read();
    if (answer == ButtonNo) {
      EXPECT_EQ(after, original);
      EXPECT_EQ(s.window.Steps, (std::vector<std::string>{"HidePages", "SetNoFileState"}));
    } else {
      EXPECT_EQ(GetI32(after.data() + 14816), 12);
      EXPECT_EQ(s.window.Steps.front(), "Busy");
    }
    // Closing again does nothing.
    s.lifecycle.FormClose();
    EXPECT_EQ(s.messages.Messages.size(), 1u);
  }
}

}  // namespace
}  // namespace tovarin
