// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The window's controls bound to the edit model (savefile/edit_session.h). A page says which
// control shows which value; the bindings move values between the controls and the model at the
// time each value's rule says, and run the numeric fields' shared entry and exit handling. No
// page stores into the savefile state itself.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "editor/range_hints.h"
#include "savefile/state.h"

class QCheckBox;
class QComboBox;
class QWidget;
class SpinEdit;

namespace tovarin {
class EditSession;
struct FieldRule;
}  // namespace tovarin

class FieldBindings : public QObject {
  Q_OBJECT

 public:
  // `setRangeText` writes into status panel 2 (an empty text clears it).
  FieldBindings(tovarin::EditSession& model, std::function<void(const QString&)> setRangeText,
                QObject* parent = nullptr);

  tovarin::EditSession& Model() const { return model_; }
  const tovarin::SavefileState& State() const;

  // The value a control edits now: one fixed rule, or the rule its page's selection picks; null
  // when there is none (no row selected).
  using RuleOf = std::function<const tovarin::FieldRule*()>;
  static RuleOf Fixed(const tovarin::FieldRule& rule) {
    return [at = &rule] { return at; };
  }

  // A numeric field showing the value of its rule. Entering it writes the handler's range text
  // into status panel 2. A value collected at save follows every change of the text; leaving the
  // field normalises its text and, for a value committed on leaving, stores it; either way the
  // panel is cleared.
  void BindNumber(SpinEdit* edit, RuleOf rule, EnterHandler enter);
  // A list whose selected row is the value; every change of the row reaches the model.
  void BindList(QComboBox* list, RuleOf rule);
  // A check box standing for a flag; every tick reaches the model.
  void BindFlag(QCheckBox* box, RuleOf rule);
  // A numeric field with handling of its own: entering writes the range text; leaving runs `exit`
  // when given (which must normalise and store), else normalises; the panel is cleared either way.
  void BindSpinEdit(SpinEdit* edit, EnterHandler enter, std::function<void()> exit = {});

  // Shows in the control, or in every bound control of a loaded part, what the model holds.
  void Refresh(QWidget* control);
  void RefreshAll();

  // DisplayAll: each loaded part's display step, in the window's order, then every bound control
  // shows the model. A step shows its page's selections (the list rows, the item) from the start
  // after a load, or keeps them after a save and a reload (the item only while it still exists).
  using DisplayStep = std::function<void(bool keepSelections)>;
  // The row a list shows after a display: the one it shows now, kept, or the first.
  static int RowAfterDisplay(const QComboBox* list, bool keepSelections);
  void AddDisplayStep(tovarin::DataPart part, DisplayStep step);
  void DisplayAll(bool keepSelections);

  // Runs the exit handling of the numeric field that was entered and not yet left, if any.
  void LeaveActiveField();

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

 private:
  enum class Kind { Number, List, Flag };
  struct Binding {
    Kind kind;
    QWidget* control;
    RuleOf rule;
  };
  // The rule a bound control edits now, when its part is loaded.
  const tovarin::FieldRule* LoadedRule(const Binding& binding) const;
  void Show(const Binding& binding);
  // A control collected at save changed: the model takes what it shows now.
  void Changed(QWidget* control);
  void NumberExit(SpinEdit* edit);
  void RunExit(SpinEdit* edit);

  tovarin::EditSession& model_;
  std::function<void(const QString&)> setRangeText_;
  std::vector<Binding> bindings_;
  QHash<const QWidget*, std::size_t> bindingOf_;
  std::array<DisplayStep, tovarin::kDataPartCount> displaySteps_;
  QHash<SpinEdit*, std::function<void()>> exitHandlers_;
  SpinEdit* activeField_ = nullptr;  // entered and not yet left
  int showing_ = 0;
  bool cleared_ = false;
};
