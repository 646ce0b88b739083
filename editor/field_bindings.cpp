// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/field_bindings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <utility>

#include "editor/accessibility.h"
#include "editor/spinedit.h"
#include "savefile/edit_history.h"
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

// The model and the history are held by reference, so both must outlive the bindings.
FieldBindings::FieldBindings(tovarin::EditSession& model, tovarin::EditHistory& history,
                             std::function<void(const QString&)> setRangeText, QObject* parent)
    : QObject(parent), model_(model), history_(history), setRangeText_(std::move(setRangeText)) {}

namespace {

// A control bound to one rule at a time shows `value` when its rule is that value's.
FieldBindings::Select ShowsItsRule(FieldBindings::RuleOf rule) {
  // A null rule never matches, whether the value's or the one the control's RuleOf gives, so a
  // control with no row selected shows no value.
  return [rule = std::move(rule)](const tovarin::ValueRef& value) { return value.Rule && value.Rule == rule(); };
}

}  // namespace

const tovarin::SavefileState& FieldBindings::State() const { return model_.State(); }

void FieldBindings::BindNumber(SpinEdit* edit, const RuleOf& rule, EnterHandler enter, Select select) {
  if (!edit) return;
  // The index is the size before push_back, which is the position of the Binding added next;
  // Changed and Refresh find it through bindingOf_.
  bindingOf_.insert(edit, bindings_.size());
  bindings_.push_back({Kind::Number, edit, rule});
  connect(edit, &SpinEdit::changed, this, [this, edit] { Changed(edit); });
  AddPlace(edit, select ? std::move(select) : ShowsItsRule(rule));
  // The ValueRef for the history is taken from the rule current when the field is entered; leaving
  // it runs NumberExit.
  BindSpinEdit(
      edit, enter, [rule] { return tovarin::ValueRef{rule()}; }, [this, edit] { NumberExit(edit); });
}

void FieldBindings::BindList(QComboBox* list, const RuleOf& rule) {
  if (!list) return;
  bindingOf_.insert(list, bindings_.size());
  bindings_.push_back({Kind::List, list, rule});
  AddPlace(list, ShowsItsRule(rule));
  // Every way the row changes (a pick, the keys, typed letters) reaches the model.
  connect(list, &QComboBox::currentIndexChanged, this, [this, list] { Changed(list); });
}

void FieldBindings::BindFlag(QCheckBox* box, const RuleOf& rule) {
  if (!box) return;
  bindingOf_.insert(box, bindings_.size());
  bindings_.push_back({Kind::Flag, box, rule});
  AddPlace(box, ShowsItsRule(rule));
  connect(box, &QCheckBox::toggled, this, [this, box] { Changed(box); });
}

// A text field's stays are tracked by eventFilter through focus events. The destroyed handler
// removes the field from texts_, so the filter never looks up a field that has gone.
void FieldBindings::BindText(QLineEdit* edit, const ValueOf& value) {
  if (!edit) return;
  texts_.insert(edit, value);
  edit->installEventFilter(this);
  connect(edit, &QLineEdit::textChanged, this, [this] { emit textOrStayChanged(); });
  connect(edit, &QObject::destroyed, this, [this, edit] { texts_.remove(edit); });
}

// A null control or an empty select is not added.
void FieldBindings::AddPlace(QWidget* control, Select select) {
  if (control && select) places_.push_back({control, std::move(select)});
}

// Brackets the change between history_.Begin and End, so the whole change is recorded as one
// action.
void FieldBindings::Record(const tovarin::ValueRef& value, const std::function<void()>& change) {
  history_.Begin(value);
  change();
  history_.End();
}

// The first place, in the order they were added, whose select accepts the value wins. Each select
// tried may change its page's selection. The QPointer skips controls that were destroyed.
QWidget* FieldBindings::ShowValue(const tovarin::ValueRef& value) {
  for (const Place& place : places_) {
    if (place.control && place.select(value)) return place.control;
  }
  return nullptr;
}

// Null when there is no rule (no row selected) or its part is not loaded, so the controls of an
// unloaded part neither show nor store.
const tovarin::FieldRule* FieldBindings::LoadedRule(const Binding& binding) const {
  const tovarin::FieldRule* rule = binding.rule ? binding.rule() : nullptr;
  if (!rule || !model_.State().Loaded(rule->Part)) return nullptr;
  return rule;
}

void FieldBindings::Changed(QWidget* control) {
  // While Show fills a control its change signal still fires, but nothing is stored. After Clear
  // nothing acts.
  if (Showing() || cleared_) return;
  const auto found = bindingOf_.constFind(control);
  if (found == bindingOf_.constEnd()) return;
  const Binding& binding = bindings_[found.value()];
  // Emitted before the rule checks, so the signal also follows the typing in fields whose value is
  // committed on leaving.
  if (binding.kind == Kind::Number) emit textOrStayChanged();
  const tovarin::FieldRule* rule = LoadedRule(binding);
  // Only rules collected at save store on every change. Values committed on exit wait for
  // NumberExit.
  if (!rule || rule->When != CommitTime::AtSave || !model_.Editable(*rule)) return;
  std::int32_t value = 0;
  switch (binding.kind) {
    case Kind::Number: value = static_cast<SpinEdit*>(control)->value(); break;
    case Kind::List: value = static_cast<QComboBox*>(control)->currentIndex(); break;
    case Kind::Flag: value = static_cast<QCheckBox*>(control)->isChecked() ? 1 : 0; break;
  }
  // The lambda captures value by reference; Record runs it at once, while value still exists.
  Record({rule}, [&] { model_.Commit(*rule, value); });
}

void FieldBindings::NumberExit(SpinEdit* edit) {
  const auto found = bindingOf_.constFind(edit);
  const tovarin::FieldRule* rule = found == bindingOf_.constEnd() ? nullptr : LoadedRule(bindings_[found.value()]);
  // Commit returns the value the model keeps, and the field is set to it under ShowingScope, so
  // that setValue does not come back into Changed and store again.
  if (rule && rule->When == CommitTime::OnExit && model_.Editable(*rule)) {
    const std::int32_t shown = model_.Commit(*rule, edit->value());
    const ShowingScope showing(*this);
    edit->setValue(shown);
  } else {
    edit->normalize();  // a value collected at save follows the normalised text
  }
}

// Does nothing for an unloaded part. Under ShowingScope, setting the control stores nothing.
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

// A control that is not bound is ignored.
void FieldBindings::Refresh(QWidget* control) {
  const auto found = bindingOf_.constFind(control);
  if (found != bindingOf_.constEnd()) Show(bindings_[found.value()]);
}

void FieldBindings::RefreshAll() {
  for (const Binding& binding : bindings_) Show(binding);
}

// A second step for the same part replaces the first.
void FieldBindings::AddDisplayStep(DataPart part, DisplayStep step) {
  displaySteps_[static_cast<std::size_t>(part)] = std::move(step);
}

// Example: keepSelections with row 3 current gives 3; with no row current (-1), or without
// keepSelections, it gives 0.
int FieldBindings::RowAfterDisplay(const QComboBox* list, bool keepSelections) {
  return keepSelections && list->currentIndex() >= 0 ? list->currentIndex() : 0;
}

// Steps run in kDisplayOrder, skipping parts that are not loaded or have no step. RefreshAll comes
// last, so bound controls whose rule follows a selection show the rows the steps just chose.
void FieldBindings::DisplayAll(bool keepSelections) {
  for (DataPart part : kDisplayOrder) {
    const auto& step = displaySteps_[static_cast<std::size_t>(part)];
    if (step && model_.State().Loaded(part)) step(keepSelections);
  }
  RefreshAll();
}

void FieldBindings::BindSpinEdit(SpinEdit* edit, EnterHandler enter, const ValueOf& value, std::function<void()> exit) {
  if (!edit) return;
  // With no exit handler given, leaving only normalises the text.
  if (!exit) exit = [edit] { edit->normalize(); };
  exitHandlers_.insert(edit, exit);
  DescribeControl(edit, RangeHint(enter));  // what a screen reader says of the field's range
  connect(edit, &SpinEdit::entered, this, [this, edit, enter, value] {
    if (cleared_) return;
    // A field still active is left first, so its exit handling runs before this stay begins.
    if (activeField_ && activeField_ != edit) LeaveActiveField();
    activeField_ = edit;
    setRangeText_(RangeHint(enter));
    BeginStay(edit, value(), edit->lineEdit());
  });
  connect(edit, &SpinEdit::exited, this, [this, edit] {
    if (cleared_ || activeField_ != edit) return;  // already left (the pages were hidden)
    LeaveActiveField();
  });
  // A focus given back shows the range text as entering does; leaving before the field was entered
  // runs no exit handling and only clears it.
  connect(edit, &SpinEdit::focusReturned, this, [this, edit, enter, value] {
    if (cleared_) return;
    setRangeText_(RangeHint(enter));
    BeginStay(edit, value(), edit->lineEdit());
  });
  connect(edit, &SpinEdit::focusReturnEnded, this, [this, edit] {
    if (cleared_) return;
    // The range text is cleared only when no field was entered and not yet left.
    if (!activeField_) setRangeText_(QString());
    EndStay(edit);
  });
  // Dropping the handler and the active pointer means no exit is ever run on a destroyed field.
  connect(edit, &QObject::destroyed, this, [this, edit] {
    exitHandlers_.remove(edit);
    if (activeField_ == edit) activeField_ = nullptr;
  });
}

void FieldBindings::LeaveActiveField() {
  // activeField_ is cleared before the exit runs, so an exit that leads back here, through exited
  // for example, finds no active field.
  SpinEdit* edit = std::exchange(activeField_, nullptr);
  if (edit) RunExit(edit);
}

void FieldBindings::RunExit(SpinEdit* edit) {
  const auto it = exitHandlers_.constFind(edit);
  if (it != exitHandlers_.constEnd()) {
    const std::function<void()> exit = it.value();  // a copy: the handler may rebind fields
    exit();
  }
  // The panel is cleared and the stay ended even for a field with no exit handler.
  setRangeText_(QString());
  EndStay(edit);
}

void FieldBindings::BeginStay(QWidget* control, const tovarin::ValueRef& value, QLineEdit* text) {
  // Coming back to the control of the stay in progress opens no second step. A stay in another
  // control is ended first, so at most one is open in history_.
  if (stay_ == control) return;
  if (stay_) EndStay(stay_);
  history_.Begin(value, false);  // coming to a field sets nothing yet
  stay_ = control;
  stayText_ = text;
  // The text on entry is kept for ChangedText and UndoTyping.
  stayEntryText_ = text ? text->text() : QString();
  emit textOrStayChanged();
}

void FieldBindings::EndStay(QWidget* control) {
  // An end for any control other than the one of the stay in progress is ignored.
  if (!stay_ || stay_ != control) return;
  stay_ = nullptr;
  stayText_ = nullptr;
  history_.End();
  emit textOrStayChanged();
}

QLineEdit* FieldBindings::ChangedText() const {
  // Null unless the field still exists, has the focus and shows a text other than the one it had
  // on entry.
  if (!stayText_ || !stayText_->hasFocus() || stayText_->text() == stayEntryText_) return nullptr;
  return stayText_;
}

// Redo always goes to the field's own redo. Undo uses the field's undo while it has one, else puts
// back the text on entry.
bool FieldBindings::UndoTyping(bool redo) {
  QLineEdit* text = ChangedText();
  if (!text) return false;
  if (redo) {
    text->redo();
  } else if (text->isUndoAvailable()) {
    text->undo();
  } else {
    text->setText(stayEntryText_);  // a step of the arrows set the text: back to the text on entry
  }
  return true;
}

void FieldBindings::EndStayAsItIs() {
  // The active field is forgotten without running its exit handling.
  activeField_ = nullptr;
  if (stay_) EndStay(stay_);
}

bool FieldBindings::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  const auto found = edit ? texts_.constFind(edit) : texts_.constEnd();
  // Only text fields bound by BindText, and none after Clear, are handled here. Every event is
  // still passed on.
  if (found == texts_.constEnd() || cleared_) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn: BeginStay(edit, found.value()(), edit); break;
    case QEvent::FocusOut: {
      // The menu, a context menu or another window take the focus only for a while.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) EndStay(edit);
      break;
    }
    // A field that is hidden ends its stay, since it will not see a later focus loss.
    case QEvent::Hide: EndStay(edit); break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

void FieldBindings::Clear() {
  // cleared_ is never reset, so signals from the pages being taken down afterwards do nothing.
  cleared_ = true;
  activeField_ = nullptr;
  stay_ = nullptr;
  stayText_ = nullptr;
  places_.clear();
  texts_.clear();
  bindings_.clear();
  bindingOf_.clear();
  exitHandlers_.clear();
  for (auto& step : displaySteps_) step = nullptr;
}
