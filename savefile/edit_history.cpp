// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/edit_history.h"

#include <algorithm>
#include <utility>

namespace tovarin {

EditHistory::EditHistory(EditSession& model) : model_(model) {}

namespace {

void AddOnce(std::vector<ValueRef>& values, const ValueRef& value) {
  if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
}

}  // namespace

// Only the outermost Begin takes the image snapshot and the step's place; nested calls only add
// their value to set_ when `sets` is true.
void EditHistory::Begin(const ValueRef& where, bool sets) {
  if (depth_++ == 0) {
    where_ = where;
    set_.clear();
    before_ = model_.Image();
  }
  if (sets) AddOnce(set_, where);
}

void EditHistory::End() {
  // An End without a Begin is ignored, and only the End that brings depth_ back to zero closes the
  // step.
  if (depth_ == 0 || --depth_ > 0) return;
  const std::vector<std::uint8_t> after = model_.Image();
  // With no step recorded, the values set are moved to unchanged_ so EditedValues still lists
  // them, and the redo stack is left as it is.
  if (after == before_ || after.size() != before_.size()) {  // nothing changed (or another file)
    for (const ValueRef& value : set_) AddOnce(unchanged_, value);
    before_.clear();
    return;
  }
  // Besides the bytes that changed, the runs take in the record words of the values set, even
  // where those words are equal.
  std::vector<Run> runs = Difference(before_, after, RecordsOfStep(after.size()));
  before_.clear();
  undo_.push_back({where_, std::move(runs), std::move(set_)});
  set_.clear();
  redo_.clear();  // a new step forgets what was undone
  Changed();
}

// Marks four bytes from each record offset of the step's values that have a Rule, including
// where_, clipped to the image size. Example: a record at 40 marks bytes 40 to 43.
std::vector<bool> EditHistory::RecordsOfStep(std::size_t size) const {
  std::vector<bool> kept(size, false);
  std::vector<ValueRef> values = set_;
  AddOnce(values, where_);
  for (const ValueRef& value : values) {
    if (!value.Rule) continue;
    const std::optional<std::size_t> at = model_.RecordInImage(*value.Rule);
    if (!at) continue;
    for (std::size_t i = *at; i < *at + 4 && i < size; ++i) kept[i] = true;
  }
  return kept;
}

std::vector<EditHistory::Run> EditHistory::Difference(const std::vector<std::uint8_t>& before,
                                                      const std::vector<std::uint8_t>& after,
                                                      const std::vector<bool>& kept) {
  std::vector<Run> runs;
  if (before.size() != after.size()) return runs;  // another file: nothing to take back
  // Example: before 01 02 03 and after 01 09 03 with nothing kept give one run at 1, with Before
  // {02} and After {09}.
  const auto differs = [&](std::size_t i) { return before[i] != after[i] || (i < kept.size() && kept[i]); };
  for (std::size_t i = 0; i < before.size();) {
    if (!differs(i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < before.size() && differs(end)) ++end;
    const auto first = static_cast<std::ptrdiff_t>(i), last = static_cast<std::ptrdiff_t>(end);
    runs.push_back({i, {before.begin() + first, before.begin() + last}, {after.begin() + first, after.begin() + last}});
    i = end;
  }
  return runs;
}

// Works on a copy of the image: if any run reaches past its end, the function returns before
// Restore, so runs copied earlier never reach the model.
void EditHistory::Apply(const Step& step, bool after) {
  std::vector<std::uint8_t> image = model_.Image();
  for (const Run& run : step.Runs) {
    const std::vector<std::uint8_t>& bytes = after ? run.After : run.Before;
    if (run.At + bytes.size() > image.size()) return;
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(run.At));
  }
  model_.Restore(image);
}

std::optional<ValueRef> EditHistory::Undo() {
  // Refused while a step is open, so the open step's snapshot cannot mix with restored bytes.
  if (undo_.empty() || depth_ > 0) return std::nullopt;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  Apply(step, false);
  const ValueRef where = step.Where;
  // The undone step moves to the redo stack, where Redo replays its After bytes.
  redo_.push_back(std::move(step));
  Changed();
  return where;
}

std::optional<ValueRef> EditHistory::Redo() {
  // Mirrors Undo: the replayed step returns to the undo stack, and the redo stack keeps the rest.
  if (redo_.empty() || depth_ > 0) return std::nullopt;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  Apply(step, true);
  const ValueRef where = step.Where;
  undo_.push_back(std::move(step));
  Changed();
  return where;
}

// Lists each value once, in the order of the undo stack with each step's place before its set
// values, then the values set without a change.
std::vector<ValueRef> EditHistory::EditedValues() const {
  std::vector<ValueRef> values;
  for (const Step& step : undo_) {
    AddOnce(values, step.Where);
    for (const ValueRef& value : step.Set) AddOnce(values, value);
  }
  for (const ValueRef& value : unchanged_) AddOnce(values, value);
  return values;
}

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
  unchanged_.clear();
  set_.clear();
  // Resetting depth_ drops any open step, so a Begin left without an End no longer blocks Undo and
  // Redo.
  depth_ = 0;
  before_.clear();
  Changed();
}

void EditHistory::Changed() const {
  if (changed_) changed_();
}

}  // namespace tovarin
