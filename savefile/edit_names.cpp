// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/edit_names.h"

#include "savefile/ascii.h"

namespace tovarin {
namespace {

// Nine digits reach at most 999,999,999, below the int limit, so the loop below cannot overflow.
constexpr std::size_t kMostDigits = 9;  // any 9-digit number fits an int

}  // namespace

// For example ("Skills", 3) gives "Skills[3]".
std::string IndexedName(std::string_view list, int index) {
  return std::string(list) + "[" + std::to_string(index) + "]";
}

std::string ItemName(int index) { return IndexedName("Items", index); }

// Accepts the list name in any letter case, then "[", one to nine digits, "]", "." and a non-empty
// rest. Example: "items[012].Count" with list "Items" gives index 12 and "Count". The close + 2
// test rejects "Items[3]." because its rest is empty.
std::optional<IndexedEditName> ParseIndexedName(std::string_view name, std::string_view list) {
  if (name.size() <= list.size() || !SameIgnoringCase(name.substr(0, list.size()), list) || name[list.size()] != '[') {
    return std::nullopt;
  }
  const std::size_t open = list.size() + 1;
  const std::size_t close = name.find(']', open);
  if (close == std::string_view::npos || close + 2 >= name.size() || name[close + 1] != '.') return std::nullopt;
  const std::string_view digits = name.substr(open, close - open);
  if (digits.empty() || digits.size() > kMostDigits) return std::nullopt;
  int index = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return IndexedEditName{index, name.substr(close + 2)};
}

}  // namespace tovarin
