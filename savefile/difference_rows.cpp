// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/difference_rows.h"

#include "savefile/equipment.h"
#include "savefile/fields.h"
#include "savefile/named_values.h"
#include "savefile/vocabulary.h"

namespace tovarin {
namespace {

// Text values are stored in Latin-1 and converted to UTF-8 for display; numbers are shown in
// decimal.
std::string ShownValue(const NamedValue& value) {
  return value.IsText ? Latin1ToUtf8(value.Text) : std::to_string(value.Number);
}

// An item by its object's name; an object without one by its code.
std::string ItemText(std::vector<std::uint8_t>& table, int index) {
  // Reads the ObjectCode word of the item record at `index`; for example, code 57 with no known
  // name gives "object 57".
  const std::int32_t code = Item(table, index).Get(ItemField::ObjectCode);
  const std::string_view name = ObjectNameOf(code);
  if (name.empty()) return "object " + std::to_string(code);
  return Latin1ToUtf8(name);
}

}  // namespace

// Each byte becomes two lower-case hex digits, with a space between bytes. Example: bytes {0x0A,
// 0xFF} with runLength 40 give "0a ff …", because the run is longer than the bytes kept.
std::string HexBytes(const std::vector<std::uint8_t>& bytes, std::int64_t runLength) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  if (runLength > static_cast<std::int64_t>(bytes.size())) text += " \u2026";
  return text;
}

std::vector<DifferenceRow> DifferenceRows(const Differences& d, SavefileState& a, SavefileState& b) {
  std::vector<DifferenceRow> rows;
  // Text for the two parts columns.
  auto loaded = [](bool is) { return std::string(is ? "loaded" : "not loaded"); };
  for (const DataPart part : d.Parts)
    rows.push_back({DataPartName(part), loaded(a.Loaded(part)), loaded(b.Loaded(part))});
  for (const ValueDifference& v : d.Values) rows.push_back({v.A.Name, ShownValue(v.A), ShownValue(v.B)});
  // Only the file that carries the item is read for its name; the other column shows "(none)". InA
  // decides which side is which.
  for (const Differences::OnlyItem& item : d.Items) {
    const std::string none = "(none)";
    rows.push_back({ItemName(item.Index), item.InA ? ItemText(a.EquipmentTable(), item.Index) : none,
                    item.InA ? none : ItemText(b.EquipmentTable(), item.Index)});
  }
  // A size row appears only when the sizes differ.
  if (d.SizeA != d.SizeB) rows.push_back({"Size", std::to_string(d.SizeA), std::to_string(d.SizeB)});
  // First and Last are inclusive, so a run over bytes 100 to 103 is named "Bytes[100..103]".
  for (const ByteRun& run : d.Runs) {
    rows.push_back({"Bytes[" + std::to_string(run.First) + ".." + std::to_string(run.Last) + "]",
                    HexBytes(run.A, run.Length()), HexBytes(run.B, run.Length())});
  }
  // The runs past the reporting limit get one summary row, and its B column is empty.
  if (d.FurtherRuns > 0) rows.push_back({"Bytes\u2026", std::to_string(d.FurtherRuns) + " more runs", ""});
  return rows;
}

}  // namespace tovarin
