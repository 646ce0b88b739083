// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The window's controls bound to the edit model (savefile/edit_session.h). A page says which
// control shows which value; the bindings move values between the controls and the model at the
// time each value's rule says, run the numeric fields' shared entry and exit handling, and mark
// the steps Undo takes back: one stay in a field, or one action (a pick, a tick, a click). No page
// stores into the savefile state itself.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "editor/range_hints.h"
#include "savefile/edit_session.h"
#include "savefile/state.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
class SpinEdit;

namespace tovarin {
class EditHistory;
}  // namespace tovarin

class FieldBindings : public QObject {
  Q_OBJECT

 public:
  // `setRangeText` writes into status panel 2 (an empty text clears it); `history` records the
  // steps.
  FieldBindings(tovarin::EditSession& model, tovarin::EditHistory& history,
                std::function<void(const QString&)> setRangeText, QObject* parent = nullptr);

  tovarin::EditSession& Model() const { return model_; }
  const tovarin::SavefileState& State() const;

  // The value a control edits now: one fixed rule, or the rule its page's selection picks; null
  // when there is none (no row selected).
  using RuleOf = std::function<const tovarin::FieldRule*()>;
  static RuleOf Fixed(const tovarin::FieldRule& rule) {
    return [at = &rule] { return at; };
  }
  // The value a control with handling of its own edits now.
  using ValueOf = std::function<tovarin::ValueRef()>;
  // Makes the control show `value` by choosing its page's selection (the list row, the item), as
  // the player's pick does but storing nothing; false when the control never shows that value.
  using Select = std::function<bool(const tovarin::ValueRef& value)>;

  // A numeric field showing the value of its rule. Entering it writes the handler's range text
  // into status panel 2. A value collected at save follows every change of the text; leaving the
  // field normalises its text and, for a value committed on leaving, stores it; either way the
  // panel is cleared. `select` is needed where the rule follows a selection.
  void BindNumber(SpinEdit* edit, const RuleOf& rule, EnterHandler enter, Select select = {});
  // A list whose selected row is the value; every change of the row reaches the model.
  void BindList(QComboBox* list, const RuleOf& rule);
  // A check box standing for a flag; every tick reaches the model.
  void BindFlag(QCheckBox* box, const RuleOf& rule);
  // A numeric field with handling of its own that edits `value`: entering writes the range text;
  // leaving runs `exit` when given (which must normalise and store), else normalises; the panel is
  // cleared either way.
  void BindSpinEdit(SpinEdit* edit, EnterHandler enter, const ValueOf& value, std::function<void()> exit = {});
  // A text field with handling of its own: a stay in it, from the focus coming to the focus going,
  // is one step.
  void BindText(QLineEdit* edit, const ValueOf& value);
  // Where `control` shows a value it does not edit through a binding (an arrow pair, a list of
  // the page's own).
  void AddPlace(QWidget* control, Select select);

  // One action of the player that changes the model: a step of its own, or part of the stay in
  // progress.
  void Record(const tovarin::ValueRef& value, const std::function<void()>& change);

  // Shows in the control, or in every bound control of a loaded part, what the model holds.
  void Refresh(QWidget* control);
  void RefreshAll();

  // DisplayAll: each loaded part's display step, in the window's order, then every bound control
  // shows the model. A step shows its page's selections (the list rows, the item) from the start
  // after a load, or keeps them after a save, a reload, an undo (the item only while it still
  // exists).
  using DisplayStep = std::function<void(bool keepSelections)>;
  // The row a list shows after a display: the one it shows now, kept, or the first.
  static int RowAfterDisplay(const QComboBox* list, bool keepSelections);
  void AddDisplayStep(tovarin::DataPart part, DisplayStep step);
  void DisplayAll(bool keepSelections);

  // The control that shows `value`, its page's selection made to show it; null when none does.
  QWidget* ShowValue(const tovarin::ValueRef& value);

  // Runs the exit handling of the numeric field that was entered and not yet left, if any.
  void LeaveActiveField();
  // The text field the player is in, while its text differs from what it showed when they came.
  QLineEdit* ChangedText() const;
  // Takes back (or brings back) the typing in the text field the player is in while its text
  // differs from what it showed when they came; false when there is no such field.
  bool UndoTyping(bool redo);
  // Ends the stay in progress without any exit handling: its text is what it showed on entry.
  void EndStayAsItIs();

  // While a control is filled from the model, none of its change handlers stores anything.
  bool Showing() const { return showing_ > 0; }
  class ShowingScope {
   public:
    explicit ShowingScope(FieldBindings& bindings) : bindings_(bindings) { ++bindings_.showing_; }
    ~ShowingScope() { --bindings_.showing_; }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;

   private:
    FieldBindings& bindings_;
  };

  // Forgets every binding and step: the window's pages are about to go.
  void Clear();

 signals:
  // The text of a bound field changed, or the player went into another control or left one.
  void textOrStayChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Kind { Number, List, Flag };
  struct Binding {
    Kind kind;
    QWidget* control;
    RuleOf rule;
  };
  struct Place {
    QPointer<QWidget> control;
    Select select;
  };
  // The rule a bound control edits now, when its part is loaded.
  const tovarin::FieldRule* LoadedRule(const Binding& binding) const;
  void Show(const Binding& binding);
  // A control collected at save changed: the model takes what it shows now.
  void Changed(QWidget* control);
  void NumberExit(SpinEdit* edit);
  void RunExit(SpinEdit* edit);
  // A stay in a field: from the player's coming (or the focus given back) to their leaving.
  void BeginStay(QWidget* control, const tovarin::ValueRef& value, QLineEdit* text);
  void EndStay(QWidget* control);

  tovarin::EditSession& model_;
  tovarin::EditHistory& history_;
  std::function<void(const QString&)> setRangeText_;
  std::vector<Binding> bindings_;
  QHash<const QWidget*, std::size_t> bindingOf_;
  std::vector<Place> places_;
  std::array<DisplayStep, tovarin::kDataPartCount> displaySteps_;
  QHash<SpinEdit*, std::function<void()>> exitHandlers_;
  QHash<QLineEdit*, ValueOf> texts_;
  SpinEdit* activeField_ = nullptr;  // entered and not yet left
  QPointer<QWidget> stay_;           // the control of the stay in progress
  QPointer<QLineEdit> stayText_;     // its text, and what it showed when the stay began
  QString stayEntryText_;
  int showing_ = 0;
  bool cleared_ = false;
};
