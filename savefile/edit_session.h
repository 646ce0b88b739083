// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The one edit model of an open savefile, shared by the window and tovarin-edit: what every field
// shows, and how each value reaches the record at the time its rule says (at save, on leaving the
// field, on every change). The window's controls only move values in and out of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "savefile/equipment.h"
#include "savefile/fields.h"
#include "savefile/state.h"

namespace tovarin {

// One value a player edits: a field outside the Equipment table, or a word of an item.
struct ValueRef {
  const FieldRule* Rule = nullptr;
  int Item = -1;
  const ItemFieldRule* ItemField = nullptr;

  bool IsItem() const { return ItemField != nullptr; }
  bool operator==(const ValueRef& other) const = default;
};

class EditSession {
 public:
  explicit EditSession(SavefileState& state);
  // A model of another state (a copy of `shownFrom`'s) that shows what `shownFrom` shows.
  EditSession(SavefileState& state, const EditSession& shownFrom);

  SavefileState& State() const { return state_; }

  // The display step after a load or save: expands the Skills table and takes the values every
  // field collected at save shows.
  void Display();
  // The collect step of a save: the fields collected at save store what they show, the bit sets
  // are rebuilt from their boxes, the Skills table is compacted.
  void Collect();

  // ---- Fields outside the Equipment table ----

  // The field's table or block was loaded, and (skills) its slot is not held by another skill.
  bool Editable(const FieldRule& rule) const;
  // What the field shows now: for a field collected at save the value it was last given (brought
  // into its range; a list without a row for its stored number -1), for the others the record's
  // value as the field shows it.
  std::int32_t Shown(const FieldRule& rule) const;
  // The value the record holds for the field (a skill the character lacks is 0).
  std::int32_t Recorded(const FieldRule& rule) const;
  // Commits a value as the field's own handling does (leaving it, picking a row, ticking a box);
  // returns what the field shows afterwards. A field collected at save only takes the value to
  // show; the record follows at the next save. Only for an editable field.
  std::int32_t Commit(const FieldRule& rule, std::int32_t value);
  // One click of a history arrow on the stage of `rule`: +1 towards the last text, -1 towards
  // the first. False when the stage stays as it is (at or beyond that end).
  bool StepHistory(const FieldRule& rule, int step);

  // ---- Items of the Equipment table ----

  int ItemCount() const;
  // The Equipment table is loaded and holds record `index`.
  bool HasItem(int index) const;
  // The record's class and speed word, from its object's name.
  ItemClass ClassOfItem(int index) const;
  bool ItemHasSpeedWord(int index) const;
  // The range or list of the field for this item's class; nothing when the class does not offer it.
  std::optional<ValueShape> ItemShape(int index, const ItemFieldRule& field) const;
  std::int32_t ItemValue(int index, const ItemFieldRule& field) const;
  std::string ItemName(int index) const;  // CustomName as stored
  // What the name field shows: CustomName, or the default name the object's name quotes.
  std::string ShownItemName(int index) const;
  // Stores a value into an item field (clamped into the shape's range); ObjectCode picks a new
  // object kind and resets the record. Returns the value stored.
  std::int32_t CommitItem(int index, const ItemFieldRule& field, const ValueShape& shape, std::int32_t value);
  // The same with the shape the item's class offers; nothing is stored where it offers none.
  std::optional<std::int32_t> CommitItem(int index, const ItemFieldRule& field, std::int32_t value);
  // CustomName := at most 31 bytes of 8-bit text.
  void CommitItemName(int index, std::string_view latin1);

  // ---- Everything an edit can change, as bytes ----

  // The blocks, the tables and what each field collected at save shows, in one image; Restore puts
  // an image of the same file back (nothing when its size is not this file's).
  std::vector<std::uint8_t> Image() const;
  void Restore(const std::vector<std::uint8_t>& image);
  // Where the image holds the record's word of a field outside the Equipment table (its block
  // field, or the bit set of a flag); nothing for a table's value.
  std::optional<std::size_t> RecordInImage(const FieldRule& rule) const;

 private:
  std::vector<std::uint8_t>& TableOf(DataPart part) const;
  std::int32_t& ShownAt(const FieldRule& rule) { return shown_[static_cast<std::size_t>(rule.Id)]; }
  std::int32_t ShownAt(const FieldRule& rule) const { return shown_[static_cast<std::size_t>(rule.Id)]; }
  std::vector<std::int32_t> shown_;
  std::int32_t shownBirthdayDay_ = 1;  // the day the last display showed
  SavefileState& state_;
};

}  // namespace tovarin
