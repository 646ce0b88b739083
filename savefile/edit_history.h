// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Undo and Redo over the edit model. A step is what one stay in a field or one action changed in
// the model's image (savefile/edit_session.h): the bytes before and after, so that undoing puts
// back exactly what the step changed, however a rule would compute the value now.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "savefile/edit_session.h"

namespace tovarin {

class EditHistory {
 public:
  explicit EditHistory(EditSession& model);

  // A step begins before the model changes and ends after; what it changed becomes one step,
  // placed at `where` (the value the player edited). Begin inside a begun step joins it.
  // `sets`: the player sets the value now (a commit, a pick, a tick), rather than only coming to
  // it (the start of a stay in a field), so the value counts as edited even where its bytes stay.
  void Begin(const ValueRef& where, bool sets = true);
  void End();
  bool InStep() const { return depth_ > 0; }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Puts back the bytes of the last step (Undo) or of the last step undone (Redo); the value the
  // step edited, or nothing when there is no step.
  std::optional<ValueRef> Undo();
  std::optional<ValueRef> Redo();
  // The values the player set: those of the steps that can be undone, oldest first, then those
  // set to what they held already.
  std::vector<ValueRef> EditedValues() const;
  // Forgets both histories (a load, a reload, a close).
  void Clear();

  // Runs after every change of what can be undone or redone.
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  // Bytes of the image that a step changed, from `At` on.
  struct Run {
    std::size_t At = 0;
    std::vector<std::uint8_t> Before, After;
  };
  struct Step {
    ValueRef Where;
    std::vector<Run> Runs;
    std::vector<ValueRef> Set;  // the values the player set in the step
  };
  // The runs of bytes that differ, and the bytes `kept` marks whether they differ or not.
  static std::vector<Run> Difference(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                                     const std::vector<bool>& kept);
  // The record's words of the values set in the step in progress: a value collected at save
  // changes only what its field shows, and a save in between may have changed the record, which
  // undoing the step puts back as well (a list whose stored number has no row keeps the record's).
  std::vector<bool> RecordsOfStep(std::size_t size) const;
  // Writes either side of a step into the model.
  void Apply(const Step& step, bool after);
  void Changed() const;

  EditSession& model_;
  std::vector<Step> undo_, redo_;
  int depth_ = 0;
  ValueRef where_;
  std::vector<ValueRef> set_;        // set in the step in progress
  std::vector<ValueRef> unchanged_;  // set without a change of their bytes
  std::vector<std::uint8_t> before_;
  std::function<void()> changed_;
};

}  // namespace tovarin
