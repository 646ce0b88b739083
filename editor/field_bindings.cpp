// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/field_bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <utility>

#include "editor/accessibility.h"
#include "editor/spinedit.h"
#include "savefile/edit_session.h"

using tovarin::CommitTime;
using tovarin::DataPart;

namespace {

// The order of the display steps.
constexpr std::array<DataPart, tovarin::kDataPartCount> kDisplayOrder = {
    DataPart::Achievements, DataPart::Attributes,        DataPart::Stats,     DataPart::Background,
    DataPart::ElapsedTime,  DataPart::CorruptionEffects, DataPart::Equipment, DataPart::History,
    DataPart::Intrinsics,   DataPart::NonIntrinsics,     DataPart::Skills,    DataPart::Spells,
    DataPart::WeaponSkills, DataPart::Exploration,
};

}  // namespace

FieldBindings::FieldBindings(tovarin::EditSession& model, std::function<void(const QString&)> setRangeText,
                             QObject* parent)
    : QObject(parent), model_(model), setRangeText_(std::move(setRangeText)) {}

const tovarin::SavefileState& FieldBindings::State() const { return model_.State(); }

void FieldBindings::BindNumber(SpinEdit* edit, RuleOf rule, EnterHandler enter) {
  if (!edit) return;
  bindingOf_.insert(edit, bindings_.size());
  bindings_.push_back({Kind::Number, edit, std::move(rule)});
  connect(edit, &SpinEdit::changed, this, [this, edit] { Changed(edit); });
  BindSpinEdit(edit, enter, [this, edit] { NumberExit(edit); });
}

void FieldBindings::BindList(QComboBox* list, RuleOf rule) {
  if (!list) return;
  bindingOf_.insert(list, bindings_.size());
  bindings_.push_back({Kind::List, list, std::move(rule)});
  // Every way the row changes (a pick, the keys, typed letters) reaches the model.
  connect(list, &QComboBox::currentIndexChanged, this, [this, list] { Changed(list); });
}

void FieldBindings::BindFlag(QCheckBox* box, RuleOf rule) {
  if (!box) return;
  bindingOf_.insert(box, bindings_.size());
  bindings_.push_back({Kind::Flag, box, std::move(rule)});
  connect(box, &QCheckBox::toggled, this, [this, box] { Changed(box); });
}

const tovarin::FieldRule* FieldBindings::LoadedRule(const Binding& binding) const {
  const tovarin::FieldRule* rule = binding.rule ? binding.rule() : nullptr;
  if (!rule || !model_.State().Loaded(rule->Part)) return nullptr;
  return rule;
}

void FieldBindings::Changed(QWidget* control) {
  if (Showing() || cleared_) return;
  const auto found = bindingOf_.constFind(control);
  if (found == bindingOf_.constEnd()) return;
  const Binding& binding = bindings_[found.value()];
  const tovarin::FieldRule* rule = LoadedRule(binding);
  if (!rule || rule->When != CommitTime::AtSave || !model_.Editable(*rule)) return;
  switch (binding.kind) {
    case Kind::Number: model_.Commit(*rule, static_cast<SpinEdit*>(control)->value()); break;
    case Kind::List: model_.Commit(*rule, static_cast<QComboBox*>(control)->currentIndex()); break;
    case Kind::Flag: model_.Commit(*rule, static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0); break;
  }
}

void FieldBindings::NumberExit(SpinEdit* edit) {
  const auto found = bindingOf_.constFind(edit);
  const tovarin::FieldRule* rule = found == bindingOf_.constEnd() ? nullptr : LoadedRule(bindings_[found.value()]);
  if (rule && rule->When == CommitTime::OnExit && model_.Editable(*rule)) {
    const std::int32_t shown = model_.Commit(*rule, edit->value());
    const ShowingScope showing(*this);
    edit->setValue(shown);
  } else {
    edit->normalize();  // a value collected at save follows the normalised text
  }
}

void FieldBindings::Show(const Binding& binding) {
  const tovarin::FieldRule* rule = LoadedRule(binding);
  if (!rule) return;
  const ShowingScope showing(*this);
  const std::int32_t shown = model_.Shown(*rule);
  switch (binding.kind) {
    case Kind::Number: {
      auto* edit = static_cast<SpinEdit*>(binding.control);
      edit->setValue(shown);
      // A skill slot that holds another skill (a table the game did not write) cannot be edited.
      edit->setEnabled(model_.Editable(*rule));
      break;
    }
    case Kind::List: static_cast<QComboBox*>(binding.control)->setCurrentIndex(shown); break;
    case Kind::Flag: static_cast<QCheckBox*>(binding.control)->setChecked(shown != 0); break;
  }
}

void FieldBindings::Refresh(QWidget* control) {
  const auto found = bindingOf_.constFind(control);
  if (found != bindingOf_.constEnd()) Show(bindings_[found.value()]);
}

void FieldBindings::RefreshAll() {
  for (const Binding& binding : bindings_) Show(binding);
}

void FieldBindings::AddDisplayStep(DataPart part, DisplayStep step) {
  displaySteps_[static_cast<std::size_t>(part)] = std::move(step);
}

int FieldBindings::RowAfterDisplay(const QComboBox* list, bool keepSelections) {
  return keepSelections && list->currentIndex() >= 0 ? list->currentIndex() : 0;
}

void FieldBindings::DisplayAll(bool keepSelections) {
  for (DataPart part : kDisplayOrder) {
    const auto& step = displaySteps_[static_cast<std::size_t>(part)];
    if (step && model_.State().Loaded(part)) step(keepSelections);
  }
  RefreshAll();
}

void FieldBindings::BindSpinEdit(SpinEdit* edit, EnterHandler enter, std::function<void()> exit) {
  if (!edit) return;
  if (!exit) exit = [edit] { edit->normalize(); };
  exitHandlers_.insert(edit, exit);
  DescribeControl(edit, RangeHint(enter));  // what a screen reader says of the field's range
  connect(edit, &SpinEdit::entered, this, [this, edit, enter] {
    if (cleared_) return;
    if (activeField_ && activeField_ != edit) LeaveActiveField();
    activeField_ = edit;
    setRangeText_(RangeHint(enter));
  });
  connect(edit, &SpinEdit::exited, this, [this, edit] {
    if (cleared_ || activeField_ != edit) return;  // already left (the pages were hidden)
    LeaveActiveField();
  });
  // A focus given back shows the range text as entering does; leaving before the field was entered
  // only clears it.
  connect(edit, &SpinEdit::focusReturned, this, [this, enter] {
    if (!cleared_) setRangeText_(RangeHint(enter));
  });
  connect(edit, &SpinEdit::focusReturnEnded, this, [this] {
    if (!cleared_ && !activeField_) setRangeText_(QString());
  });
  connect(edit, &QObject::destroyed, this, [this, edit] {
    exitHandlers_.remove(edit);
    if (activeField_ == edit) activeField_ = nullptr;
  });
}

void FieldBindings::LeaveActiveField() {
  SpinEdit* edit = std::exchange(activeField_, nullptr);
  if (edit) RunExit(edit);
}

void FieldBindings::RunExit(SpinEdit* edit) {
  const auto it = exitHandlers_.constFind(edit);
  if (it == exitHandlers_.constEnd()) return;
  const std::function<void()> exit = it.value();  // a copy: the handler may rebind fields
  exit();
  setRangeText_(QString());
}

void FieldBindings::Clear() {
  cleared_ = true;
  activeField_ = nullptr;
  bindings_.clear();
  bindingOf_.clear();
  exitHandlers_.clear();
  for (auto& step : displaySteps_) step = nullptr;
}
