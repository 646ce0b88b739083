// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The grammar of the names that give an element of a list by its number: "Items[3]" (an item of
// the Equipment table, counted from 0), "Spells[46].Knowledge" (a spell by its number),
// "Thresholds[7]" (a word of a record). tovarin-edit reads them, and they name values in the
// inspector's --diff and in the window's list of changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovarin {

// "Items[3]": element `index` of the list `list`.
std::string IndexedName(std::string_view list, int index);
// "Items[3]": an item of the Equipment table by its index.
std::string ItemName(int index);

// A name that begins with an element of a list: the element's number and the rest of the name
// after its dot ("Items[3].Charge" gives 3 and "Charge").
struct IndexedEditName {
  int Index = 0;
  std::string_view Rest;
};
// `name` read as `list`[n].rest, the list's name compared ignoring letter case, n given in 1 to 9
// decimal digits, rest not empty. Nothing when the name has another form.
std::optional<IndexedEditName> ParseIndexedName(std::string_view name, std::string_view list);

}  // namespace tovarin
