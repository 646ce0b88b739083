// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/equipment.h"

#include <gtest/gtest.h>

#include "savefile/le.h"
#include "tests/testing/savefile_builder.h"

namespace tovarin {
namespace {

using test::ItemSpec;
using test::SavefileBuilder;

// The outcome of one LocateEquipmentTable run: whether it reported success, the EquipmentOffset
// left in the state afterwards (the cases expect -1 whenever nothing was found), and every message
// it recorded.
struct Located {
  bool Found;
  std::int32_t Offset;
  std::vector<Message> Messages;
};

// Runs the locator over an in-memory copy of the bytes with a fresh state in which only the Skills
// table offset is set. The turn counter is left unset, so the locator must read it from the file:
// a file built with 2 turns gets the too-few-turns message.
Located Locate(const std::vector<std::uint8_t>& bytes, std::int32_t skillsOffset) {
  MemoryDevice file(bytes);
  SavefileState state;
  state.SkillsOffset() = skillsOffset;
  MessageRecorder messages;
  const bool found = LocateEquipmentTable(file, state, messages);
  return {found, state.EquipmentOffset(), messages.Messages};
}

// A file of size bytes holding count default item records that begin at offset, each stamped with
// turns. The builder also writes turns where the locator reads the turn counter, as the 2-turn
// case relies on.
std::vector<std::uint8_t> WithItems(std::size_t size, std::int64_t offset, std::int32_t turns, int count) {
  return SavefileBuilder(size).Equipment(offset, turns, std::vector<ItemSpec>(static_cast<std::size_t>(count))).Build();
}

// The locator searches in windows and only accepts a window that starts below the Skills table.
// Each case places the first stamp so that it sits on one side of a window edge.
TEST(EquipmentLocator, FindsThreeEqualStampsInAWindowThatStartsBelowTheSkillsTable) {
  // The first window starts at 32768 and tests stamps below 32768 + 64254; the second starts at 94206.
  struct Case {
    const char* what;
    std::int64_t firstStamp;  // file offset of the first TurnStamp
    // The search only uses a window whose start lies below this offset.
    std::int32_t skillsOffset;
    std::int32_t expected;  // EquipmentOffset, or -1
  };
  // Trace of the edge: 32768 + 64254 = 97022, so 97021 is the last stamp the first window tests. A
  // stamp at 97022 needs the second window, at 94206, which is only used when the Skills table
  // lies beyond it (94207 but not 94206).
  const Case cases[] = {
      {"first stamp at the search start", 32768, 45518, 32768 - 140},
      {"table beyond the Skills table, found in a window that starts below it", 60000, 45518, 60000 - 140},
      {"last position of the first window", 97021, 94206, 97021 - 140},
      {"first position left to the second window, which starts at the Skills table", 97022, 94206, -1},
      {"second window starts below the Skills table", 97022, 94207, 97022 - 140},
      {"every window starts at or beyond the Skills table", 40000, 32768, -1},
  };
  for (const Case& c : cases) {
    // Three records are enough for three equal stamps. The reported table start lies 140 bytes
    // before the first stamp, because the stamp sits at offset 140 inside a record.
    const auto bytes = WithItems(300000, c.firstStamp - 140, 5000, 3);
    const Located r = Locate(bytes, c.skillsOffset);
    // Found and Offset must agree: the offset is -1 exactly when the locator reports failure.
    EXPECT_EQ(r.Found, c.expected >= 0) << c.what;
    EXPECT_EQ(r.Offset, c.expected) << c.what;
    // A failure leaves exactly one message, the not-found text; a success leaves none.
    if (c.expected < 0) {
      EXPECT_EQ(r.Messages.size(), 1u) << c.what;
      if (!r.Messages.empty()) {
        EXPECT_EQ(r.Messages[0].Text, texts::EquipmentNotFound().Text) << c.what;
      }
    } else {
      EXPECT_TRUE(r.Messages.empty()) << c.what;
    }
  }
}

TEST(EquipmentLocator, TurnCounterAndItemLimits) {
  // Fewer than 3 turns: a message and no search.
  Located r = Locate(WithItems(200000, 40000, 2, 5), 45518);
  EXPECT_FALSE(r.Found);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text, texts::EquipmentTooFewTurns().Text);

  // Three turns but only two carried items.
  r = Locate(WithItems(200000, 40000, 3, 2), 45518);
  EXPECT_FALSE(r.Found);
  // The two records still match the stamp, but the offset stays -1 because three equal stamps are
  // needed.
  EXPECT_EQ(r.Offset, -1);
  ASSERT_EQ(r.Messages.size(), 1u);
  EXPECT_EQ(r.Messages[0].Text, texts::EquipmentNotFound().Text);

  // A turn counter whose bytes are mostly 00 and FF still matches byte for byte.
  for (std::int32_t turns : {3, 0x1234, 65536 + 7, 0x4000, 0x400000, 0x05000000, 0x7FFFFFFF, 0x00FF00FF, 0x0000FFFF}) {
    // Every value is expected at 40000, so a stamp's 00 and FF bytes are compared like any other
    // byte and never end or skip the match.
    r = Locate(WithItems(200000, 40000, turns, 3), 45518);
    EXPECT_TRUE(r.Found) << turns;
    EXPECT_EQ(r.Offset, 40000) << turns;
  }
}

TEST(EquipmentLocator, EarlierPatternWinsAndStampsBeforeTheStartAreSkipped) {
  // Two tables carry the same stamp, and the one at 50000 is built first. The result is the lower
  // offset 41000, so the table met first in the file wins, whatever order the builder used.
  auto b = SavefileBuilder(200000).Equipment(50000, 777, std::vector<ItemSpec>(3));
  b.Equipment(41000, 777, std::vector<ItemSpec>(4));
  EXPECT_EQ(Locate(b.Build(), 60000).Offset, 41000);

  // The first record's stamp lies before 32768: the table seems to begin one record later.
  const auto early = WithItems(200000, 32500, 777, 5);  // stamps at 32640, 32792, ...
  // Records from 32500 put stamps at 32640 and 32792. 32640 lies before the 32768 search start, so
  // the first stamp found is 32792, and the table is reported at 32792 - 140 = 32652.
  EXPECT_EQ(Locate(early, 45518).Offset, 32792 - 140);
}

TEST(EquipmentLocator, UnreadableTurnCounterKeepsTheEarlierValue) {
  // 14822 zero bytes are too few for ReadTurnCounter, which returns false and leaves TurnCounter
  // at the value set above.
  MemoryDevice shortFile(std::vector<std::uint8_t>(14822, 0));
  SavefileState state;
  state.SkillsOffset() = 45518;
  state.TurnCounter = 50;
  MessageRecorder messages;
  EXPECT_FALSE(ReadTurnCounter(shortFile, state));
  // With the earlier 50 turns the search runs and fails on this short file without recording any
  // message.
  EXPECT_FALSE(LocateEquipmentTable(shortFile, state, messages));
  EXPECT_EQ(state.TurnCounter, 50);
  EXPECT_TRUE(messages.Messages.empty());

  state.TurnCounter = 1;  // an earlier value below 3 still gives the turns message
  EXPECT_FALSE(LocateEquipmentTable(shortFile, state, messages));
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0].Text, texts::EquipmentTooFewTurns().Text);
}

// Runs CountEquipmentTable with the table offset and turn counter written straight into the state,
// so counting is checked apart from the locator. The messages are handed back only when shown is
// given.
std::int32_t Count(const std::vector<std::uint8_t>& bytes, std::int32_t offset, std::int32_t turns,
                   std::vector<Message>* shown = nullptr) {
  MemoryDevice file(bytes);
  SavefileState state;
  state.EquipmentOffset() = offset;
  state.TurnCounter = turns;
  MessageRecorder messages;
  const std::int32_t n = CountEquipmentTable(file, state, messages);
  if (shown) *shown = messages.Messages;
  return n;
}

// 422 records are counted, while 423 yield 0 and the too-big message. Each record is 152 bytes
// here, and the count is limited by how far one read reaches.
TEST(EquipmentCounter, CountsUpToTheLimitOfOneRead) {
  struct Case {
    const char* what;
    std::size_t size;
    int items;
    std::int32_t expected;  // 0: the too-big message
  };
  const Case cases[] = {
      {"one item", 200000, 1, 1},
      {"17 items", 200000, 17, 17},
      {"422 items", 200000, 422, 422},
      {"423 items", 200000, 423, 0},
      // Near the end of the file the stamp after the last item must lie more than 1280 bytes
      // before the end of what was read.
      {"room for the stamp after the last item", 40140 + 10 * 152 + 1281, 10, 10},
      {"no room for it", 40140 + 10 * 152 + 1280, 10, 0},
      {"nothing to read", 30000, 0, 0},
  };
  for (const Case& c : cases) {
    // Every record carries stamp 321 at offset 140, so the stamps lie at 40140 + k * 152.
    const auto bytes = WithItems(c.size, 40000, 321, c.items);
    std::vector<Message> shown;
    EXPECT_EQ(Count(bytes, 40000, 321, &shown), c.expected) << c.what;
    // A 0 result comes with exactly the too-big message in each case here, including the
    // 30000-byte file that ends before offset 40000.
    if (c.expected == 0) {
      EXPECT_EQ(shown.size(), 1u) << c.what;
      if (!shown.empty()) {
        EXPECT_EQ(
            shown[0].Text,
            "The Equipment table is too big!\r\n(You are carrying more than 430 items)\r\nDrop some and then retry")
            << c.what;
      }
    } else {
      EXPECT_TRUE(shown.empty()) << c.what;
    }
  }
}

TEST(EquipmentCounter, ADifferentStampEndsTheTable) {
  auto b = SavefileBuilder(200000).Equipment(40000, 321, std::vector<ItemSpec>(8));
  // Record 3's stamp, at 40000 + 3 * 152 + 140, no longer equals the counter, so counting stops
  // after records 0 to 2.
  b.Int32(40000 + 3 * 152 + 140, 320);
  EXPECT_EQ(Count(b.Build(), 40000, 321), 3);
  // The builder keeps its earlier change, so this second build differs in both stamps. The first
  // record already fails, which gives 0.
  b.Int32(40000 + 140, 320);  // the very first record no longer matches
  EXPECT_EQ(Count(b.Build(), 40000, 321), 0);
}

TEST(ItemRecords, FieldsAndNames) {
  // Filling with 0x77 makes visible every byte that ResetItem leaves alone.
  std::vector<std::uint8_t> table(2 * kItemRecordSize, 0x77);
  ItemRecord item = Item(table, 1);
  // The object code goes to offset 0 and fixed defaults to the offsets listed below. The name
  // bytes 32 to 63 are cleared, and offsets 12, 20, 24, 132, 140 (the stamp), 144 and 148 keep
  // their old bytes.
  item.ResetItem(0x2B2);
  const std::uint8_t* p = table.data() + kItemRecordSize;
  struct Expect {
    int offset;
    std::int32_t value;
  };
  for (const Expect& e :
       std::initializer_list<Expect>{{0, 0x2B2}, {4, 1},   {8, 1},   {16, 0},  {28, 1},  {64, 0},  {68, 0},   {72, 0},
                                     {76, 0},    {80, 10}, {84, 12}, {88, 0},  {92, 0},  {96, 10}, {100, 12}, {104, 0},
                                     {108, 0},   {112, 0}, {116, 1}, {120, 0}, {124, 0}, {128, 0}, {136, 0}}) {
    EXPECT_EQ(GetI32(p + e.offset), e.value) << e.offset;
  }
  for (int untouched : {12, 20, 24, 132, 140, 144, 148}) EXPECT_EQ(GetU32(p + untouched), 0x77777777u) << untouched;
  EXPECT_EQ(item.CustomName(), "");
  for (int k = 32; k < 64; ++k) EXPECT_EQ(p[k], 0) << k;
  EXPECT_EQ(table[kItemRecordSize - 1], 0x77);  // the record before is untouched

  // The word at offset 112 stores a large negative value unchanged and reads it back.
  item.Set(ItemField::ModifierOrTimesRead, -2147483647);
  EXPECT_EQ(GetI32(p + 112), -2147483647);
  EXPECT_EQ(item.Get(ItemField::ModifierOrTimesRead), -2147483647);

  // A name longer than 31 bytes is cut; it never reaches the field after it.
  item.Set(ItemField::PVModifier, 5);
  item.SetCustomName(std::string(40, 'x'));
  EXPECT_EQ(item.CustomName(), std::string(31, 'x'));
  // At most 31 name bytes are written and byte 63 stays 0, so a stored name always ends inside its
  // 32-byte field.
  EXPECT_EQ(p[63], 0);
  EXPECT_EQ(item.Get(ItemField::PVModifier), 5);
  item.SetCustomName("Widowmaker");
  EXPECT_EQ(item.CustomName(), "Widowmaker");
  // A shorter name zeroes the rest of the field, so no tail of the earlier 31 x's remains.
  for (int k = 32 + 10; k < 64; ++k) EXPECT_EQ(p[k], 0) << k;

  // A stored name that fills all 32 bytes is read up to the field's end and no further.
  std::fill(table.begin() + kItemRecordSize + 32, table.begin() + kItemRecordSize + 64, 'y');
  // With no zero byte at all, reading stops at the field's 32nd byte.
  EXPECT_EQ(item.CustomName(), std::string(32, 'y'));
}

TEST(ObjectNames, Classification) {
  struct Case {
    const char* name;
    ItemClass expected;
    bool speed;
  };
  // The cases fix which word wins when a name holds words of several classes: "figurine of a wand"
  // is MonsterShape, and "stomacemptia mace" and "torch and torc" are Plain. Letter case is
  // ignored ("LONG SWORD"). The speed word does not depend on the class: a potion of speed is
  // Plain and still has it.
  const Case cases[] = {
      {"staff of the Wanderer", ItemClass::Wand, false},
      {"adamantium ring mail", ItemClass::Armour, false},
      {"hatchet", ItemClass::Armour, false},
      {"black torc", ItemClass::Amulet, false},
      {"everburning torch", ItemClass::Plain, false},
      {"stomacemptia herb", ItemClass::Plain, false},
      {"ring of speed", ItemClass::Ring, true},
      {"Boots of Great Speed", ItemClass::Armour, true},
      {"potion of speed", ItemClass::Plain, true},
      {"Chaos Orb of Elemental Air", ItemClass::Orb, false},
      {"corpse (see table #0002)", ItemClass::MonsterShape, false},
      {"spellbook (see table #0002)", ItemClass::Spellbook, false},
      {"figurine of a wand", ItemClass::MonsterShape, false},
      {"LONG SWORD", ItemClass::Weapon, false},
      {"mace", ItemClass::Weapon, false},
      {"stomacemptia mace", ItemClass::Plain, false},
      {"torch and torc", ItemClass::Plain, false},
      {"large shield", ItemClass::Shield, false},
      {"holy avenger", ItemClass::Weapon, false},
      {"amulet of life saving", ItemClass::Amulet, false},
      {"small rock", ItemClass::Weapon, false},
      {"Scurgar", ItemClass::Weapon, false},
      {"\xC4RING", ItemClass::Ring, false},
      {"\xC9MAIL", ItemClass::Armour, false},
      {"empty bottle", ItemClass::Plain, false},
      {"", ItemClass::Plain, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyObjectName(c.name), c.expected) << c.name;
    EXPECT_EQ(HasSpeedWord(c.name), c.speed) << c.name;
  }
  EXPECT_STREQ(ItemClassName(ItemClass::MonsterShape), "MonsterShape");
  EXPECT_STREQ(ItemClassName(ItemClass::Plain), "Plain");
}

TEST(Codes, HexadecimalTextBothWays) {
  struct Parse {
    const char* text;
    std::int32_t value;
  };
  // Digits are hexadecimal in either case, so 2B2 = 2*256 + 11*16 + 2 = 690. Empty text is 0. A
  // non-hex character, a leading space, or nine digits all give -1.
  for (const Parse& c : std::initializer_list<Parse>{{"2B2", 690},
                                                     {"2E", 46},
                                                     {"000", 0},
                                                     {"", 0},
                                                     {"2b2", 690},
                                                     {"FFF", 4095},
                                                     {"1A0", 416},
                                                     {"G1", -1},
                                                     {" 2E", -1},
                                                     {"123456789", -1}}) {
    EXPECT_EQ(ParseHexCode(c.text), c.value) << c.text;
  }
  // Output is uppercase and padded with zeros to the width, but never cut: 0x1234 at width 3 keeps
  // four digits.
  EXPECT_EQ(FormatHexCode(690, 3), "2B2");
  EXPECT_EQ(FormatHexCode(4, 3), "004");
  EXPECT_EQ(FormatHexCode(46, 2), "2E");
  EXPECT_EQ(FormatHexCode(5, 2), "05");
  EXPECT_EQ(FormatHexCode(0x1234, 3), "1234");
  // Every code from 0 to 690, written at width 3, parses back to itself.
  for (std::int32_t code = 0; code <= 690; ++code) EXPECT_EQ(ParseHexCode(FormatHexCode(code, 3)), code);
}

TEST(Codes, QuotedName) {
  struct Case {
    const char* name;
    const char* quoted;
  };
  // The result runs from just after the first quote up to, but not including, the name's last
  // character. "a\"bc" gives "b", a quote that is last or next to last gives "", and two quoted
  // words give the text between the outer quotes.
  for (const Case& c : std::initializer_list<Case>{{"black long sword \"Kinslayer\"", "Kinslayer"},
                                                   {"long sword", ""},
                                                   {"", ""},
                                                   {"\"", ""},
                                                   {"sword \"", ""},
                                                   {"a\"b", ""},
                                                   {"a\"bc", "b"},
                                                   {"\"Two\" \"Names\"", "Two\" \"Names"}}) {
    EXPECT_EQ(QuotedName(c.name), c.quoted) << c.name;
  }
  EXPECT_EQ(FlagValue(true), 1);
  EXPECT_EQ(FlagValue(false), 0);
}

}  // namespace
}  // namespace tovarin
