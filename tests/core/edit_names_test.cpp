// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The names that give an element of a list by its number, "Items[3].Charge" and
// "Spells[46].Knowledge": one grammar for tovarin-edit, the inspector's --diff and the window's
// list of changes, read and written alike.
#include "savefile/edit_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tovarin {
namespace {

TEST(EditNames, AnElementIsReadByItsListNumberAndRest) {
  struct Case {
    const char* name;
    const char* list;
    std::optional<int> index;  // nothing: the name has another form
    const char* rest;
  };
  const Case cases[] = {
      {"Items[3].Charge", "Items", 3, "Charge"},
      {"items[0].customname", "Items", 0, "customname"},
      {"ITEMS[17].Rusty", "Items", 17, "Rusty"},
      {"Items[007].Charge", "Items", 7, "Charge"},
      {"Items[999999999].Charge", "Items", 999999999, "Charge"},
      {"Items[1].a.b", "Items", 1, "a.b"},
      {"Spells[46].Knowledge", "Spells", 46, "Knowledge"},
      {"Items[1000000000].Charge", "Items", std::nullopt, ""},  // ten digits
      {"Items[-1].Charge", "Items", std::nullopt, ""},
      {"Items[+1].Charge", "Items", std::nullopt, ""},
      {"Items[ 1].Charge", "Items", std::nullopt, ""},
      {"Items[x].Charge", "Items", std::nullopt, ""},
      {"Items[].Charge", "Items", std::nullopt, ""},
      {"Items[1]", "Items", std::nullopt, ""},
      {"Items[1].", "Items", std::nullopt, ""},
      {"Items[1]Charge", "Items", std::nullopt, ""},
      {"Items[1.Charge", "Items", std::nullopt, ""},
      {"Items.Charge", "Items", std::nullopt, ""},
      {"Item[1].Charge", "Items", std::nullopt, ""},
      {"Itemss[1].Charge", "Items", std::nullopt, ""},
      {"Items", "Items", std::nullopt, ""},
      {"Spells[1].Knowledge", "Items", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<IndexedEditName> parsed = ParseIndexedName(c.name, c.list);
    EXPECT_EQ(parsed.has_value(), c.index.has_value());
    if (parsed && c.index) {
      EXPECT_EQ(parsed->Index, *c.index);
      EXPECT_EQ(parsed->Rest, c.rest);
    }
  }
}

TEST(EditNames, WhatIsWrittenReadsBackAsTheSameElement) {
  for (const int index : {0, 1, 9, 10, 46, 123456789}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(IndexedName("Items", index), "Items[" + std::to_string(index) + "]");
    EXPECT_EQ(ItemName(index), IndexedName("Items", index));
    const std::string name = ItemName(index) + ".Charge";  // Rest points into it
    const std::optional<IndexedEditName> parsed = ParseIndexedName(name, "Items");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->Index, index);
    EXPECT_EQ(parsed->Rest, "Charge");
  }
}

}  // namespace
}  // namespace tovarin
