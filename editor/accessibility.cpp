// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <array>
#include <limits>
#include <vector>

#include "editor/page_control.h"
#include "editor/pick_list.h"
#include "editor/spin_button.h"
#include "editor/spinedit.h"
#include "ui/captions.h"

namespace {

// One page tab of the tab list.
class PageTabAccessible : public QAccessibleInterface {
 public:
  // A tab has no QObject of its own: it is known by its index, and TabHeaderAccessible registers
  // it by id.
  PageTabAccessible(QWidget* header, PageControl* pages, int index) : header_(header), pages_(pages), index_(index) {}

  // Invalid once either widget is gone or the tab count drops to the index or below; text, state
  // and rect then report nothing or an invalid state.
  bool isValid() const override { return header_ && pages_ && index_ < pages_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return header_ ? header_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(header_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    if (t == QAccessible::Name) return pages_->shownText(index_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.focusable = true;
    const bool current = pages_->currentIndex() == index_;
    s.selected = current;
    // Only the current tab is focused, and only while the header widget itself has the keyboard
    // focus.
    s.focused = current && header_->hasFocus();
    // Visibility follows the whole header; one tab is never hidden on its own.
    s.invisible = !header_->isVisible();
    return s;
  }
  QRect rect() const override {
    if (!isValid()) return {};
    // tabRect is in the page control's coordinates, and accessibility wants screen coordinates, so
    // the corner is mapped through pages_.
    const QRect local = pages_->tabRect(index_);
    return QRect(pages_->mapToGlobal(local.topLeft()), local.size());
  }

 private:
  // Guarded pointers read as null after their widgets are deleted, which is what isValid checks.
  QPointer<QWidget> header_;
  QPointer<PageControl> pages_;
  int index_;
};

// The row of tabs: a tab list named "Pages".
class TabHeaderAccessible : public QAccessibleWidget {
 public:
  explicit TabHeaderAccessible(QWidget* header) : QAccessibleWidget(header, QAccessible::PageTabList) {}
  // The tab interfaces were registered by this header, so they are released with it.
  ~TabHeaderAccessible() override {
    for (QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QStringLiteral("Pages");
    return QAccessibleWidget::text(t);
  }
  // The tabs are counted on the parent page control; a header outside one has none.
  int childCount() const override { return Pages() ? Pages()->count() : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // children_ grows on demand, and 0 marks a tab not yet registered: child(3) on an empty vector
    // makes it four zeros, then fills slot 3.
    if (children_.size() <= static_cast<std::size_t>(index)) children_.resize(static_cast<std::size_t>(index) + 1, 0);
    QAccessible::Id& id = children_[static_cast<std::size_t>(index)];
    // Each tab is registered once, so later calls return the same interface, and indexOfChild can
    // compare pointers.
    if (id == 0) id = QAccessible::registerAccessibleInterface(new PageTabAccessible(widget(), Pages(), index));
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Asking for each child registers any tab not yet made, so this may create interfaces as it
    // searches.
    for (int i = 0; i < childCount(); ++i) {
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  // x and y are screen coordinates, as the tabs' rect() returns.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* tab = child(i);
      if (tab && tab->rect().contains(x, y)) return tab;
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    // With no tabs, currentIndex is -1 and child() returns nullptr.
    if (!widget()->hasFocus() || !Pages()) return nullptr;
    return child(Pages()->currentIndex());
  }

 private:
  // Null when the header does not sit directly in a PageControl.
  PageControl* Pages() const { return qobject_cast<PageControl*>(widget()->parentWidget()); }
  // mutable because child() is const yet fills this cache.
  mutable std::vector<QAccessible::Id> children_;
};

// A numeric field: a spin box whose value is the number it shows, within its range (the limits of
// an int32 where the field has none).
class SpinEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SpinEditAccessible(SpinEdit* edit) : QAccessibleWidget(edit, QAccessible::SpinBox) {}

  // Only through this cast do screen readers find the value interface; everything else goes to the
  // widget's own.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Edit()->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    // The inner text box takes the focus, so the field is focused when it is.
    s.focused = Edit()->lineEdit()->hasFocus();
    s.editable = true;
    return s;
  }
  QVariant currentValue() const override { return Edit()->value(); }
  // A value that is not a number gives toInt's 0, which setValue then receives.
  void setCurrentValue(const QVariant& value) override { Edit()->setValue(value.toInt()); }
  QVariant maximumValue() const override {
    return Edit()->hasBounds() ? Edit()->maximum() : std::numeric_limits<std::int32_t>::max();
  }
  QVariant minimumValue() const override {
    return Edit()->hasBounds() ? Edit()->minimum() : std::numeric_limits<std::int32_t>::min();
  }
  QVariant minimumStepSize() const override { return 1; }

 private:
  // The factory makes this interface only for a SpinEdit, so the cast holds.
  SpinEdit* Edit() const { return static_cast<SpinEdit*>(widget()); }
};

// A drop-down list: named by its caption (Qt's own names a list by its current row on Linux), its
// value the row chosen.
class PickListAccessible : public QAccessibleWidget {
 public:
  explicit PickListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    // The value is the row shown, while the name comes from the caption set on the widget.
    if (t == QAccessible::Value) return List()->currentText();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.hasPopup = true;
    s.expandable = true;
    // Open while the list's popup view is visible; collapsed is always its opposite.
    s.expanded = List()->view() && List()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
  }
  QStringList actionNames() const override {
    // Opening the list comes first, then Qt's own actions.
    QStringList names{showMenuAction(), pressAction()};
    names << QAccessibleWidget::actionNames();
    return names;
  }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      // Both actions open the popup; any other action goes to the widget's default handling.
      List()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

// The History arrows: a spin box whose value is the chosen stage's text number.
class SpinButtonAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SpinButtonAccessible(SpinButton* arrows) : QAccessibleWidget(arrows, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text t) const override {
    // The arrows say their value in their own words, while currentValue gives the bare number.
    if (t == QAccessible::Value) return Arrows()->valueText();
    return QAccessibleWidget::text(t);
  }
  QVariant currentValue() const override { return Arrows()->value(); }
  void setCurrentValue(const QVariant&) override {}  // the arrows step; they take no value
  QVariant maximumValue() const override { return Arrows()->maximum(); }
  QVariant minimumValue() const override { return Arrows()->minimum(); }
  QVariant minimumStepSize() const override { return 1; }

 private:
  SpinButton* Arrows() const { return static_cast<SpinButton*>(widget()); }
};

// The first matching kind wins; returning nullptr leaves the object to Qt's own interfaces. The
// tab row is recognised by its object name and its PageControl parent, as it has no class of its
// own here.
QAccessibleInterface* CreateAccessible(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (auto* edit = qobject_cast<SpinEdit*>(widget)) return new SpinEditAccessible(edit);
  if (auto* list = qobject_cast<PickList*>(widget)) return new PickListAccessible(list);
  if (auto* arrows = qobject_cast<SpinButton*>(widget)) return new SpinButtonAccessible(arrows);
  if (widget->objectName() == QLatin1String("TabHeader") && qobject_cast<PageControl*>(widget->parentWidget())) {
    return new TabHeaderAccessible(widget);
  }
  return nullptr;
}

}  // namespace

// The static is initialised once, so the factory is installed once however many controls call
// this.
void InstallAccessibleControls() {
  static const bool installed = [] {
    QAccessible::installFactory(&CreateAccessible);
    return true;
  }();
  (void)installed;
}

// "&Level:" loses the access-key mark, then the colon, giving "Level"; repeated colons all go
// ("Name::" -> "Name").
QString NameOfCaption(const QString& caption) {
  QString name = tovarin::ui::WithoutAccelerators(caption).trimmed();
  while (name.endsWith(QLatin1Char(':'))) name.chop(1);
  // The second trim drops a space left before the colon ("HP :" -> "HP"). A bare pair of quotes,
  // two characters long, is kept as it is.
  name = name.trimmed();
  // A caption in quotes ("Max. HP") is read without them.
  if (name.size() > 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
    name = name.mid(1, name.size() - 2);
  return name;
}

// A null control is ignored. A numeric field's text box gets the same name, as the focus lands
// there.
void NameControl(QWidget* control, const QString& name) {
  if (!control) return;
  control->setAccessibleName(name);
  if (auto* edit = qobject_cast<SpinEdit*>(control)) edit->lineEdit()->setAccessibleName(name);
}

void NameAfterCaption(QLabel* caption, QWidget* control) {
  if (!caption || !control) return;
  // The buddy makes the caption's access key move the focus to the control.
  caption->setBuddy(control);
  NameControl(control, NameOfCaption(caption->text()));
}

void DescribeControl(QWidget* control, const QString& description) {
  if (!control) return;
  control->setAccessibleDescription(description);
  // As with the name, the text box that takes the focus carries the description too.
  if (auto* edit = qobject_cast<SpinEdit*>(control)) edit->lineEdit()->setAccessibleDescription(description);
}

QString NameOfObjectName(const QString& objectName) {
  // Order matters: "SpinButton", "SpinEdit", "BitBtn" and "SpeedButton" are tried before the
  // "Button" and "Edit" they end with.
  static const std::array<QLatin1String, 9> kKinds = {
      QLatin1String("SpinButton"), QLatin1String("SpinEdit"), QLatin1String("ComboBox"),
      QLatin1String("CheckBox"),   QLatin1String("BitBtn"),   QLatin1String("SpeedButton"),
      QLatin1String("Button"),     QLatin1String("Memo"),     QLatin1String("Edit"),
  };
  QString rest = objectName;
  for (const QLatin1String& kind : kKinds) {
    // Only the first matching prefix goes, and only when something is left: "Edit" alone stays
    // "Edit".
    if (rest.startsWith(kind) && rest.size() > kind.size()) {
      rest = rest.mid(kind.size());
      break;
    }
  }
  // "HistoryOption" -> "History option"; a run of capitals stays a word ("HP").
  static const QRegularExpression boundary(QStringLiteral("(?<=[a-z0-9])(?=[A-Z])"));
  // Splits before a capital that follows a lower-case letter or digit: "MaxHP" -> "Max", "HP".
  QStringList words = rest.split(boundary, Qt::SkipEmptyParts);
  // The first word keeps its capital; later words are lowered only when their second letter is
  // lower-case, so "HP" and one-letter words stay.
  for (qsizetype i = 1; i < words.size(); ++i) {
    if (words[i].size() > 1 && words[i][1].isLower()) words[i][0] = words[i][0].toLower();
  }
  return words.join(QLatin1Char(' '));
}

void NameUncaptionedControls(QWidget* root) {
  if (!root) return;
  // findChildren walks every descendant, not only the direct children.
  for (QWidget* control : root->findChildren<QWidget*>()) {
    // Controls already named, and those with no object name to derive one from, are left alone.
    if (!control->accessibleName().isEmpty() || control->objectName().isEmpty()) continue;
    const auto* button = qobject_cast<QAbstractButton*>(control);
    if (button && !button->text().isEmpty()) continue;  // a check box says its own caption
    // A numeric field takes the keys through its text box, which carries the field's name.
    const bool takesKeys =
        qobject_cast<SpinEdit*>(control) || ((control->focusPolicy() & Qt::TabFocus) && !control->focusProxy());
    // Controls that take no keyboard focus, or pass it to a proxy, are named only when they are
    // buttons.
    if (!takesKeys && !button) continue;
    // The inside of a numeric field is named with the field.
    if (qobject_cast<SpinEdit*>(control->parentWidget()) ||
        qobject_cast<SpinEdit*>(control->parentWidget() ? control->parentWidget()->parentWidget() : nullptr)) {
      // A numeric field's inner parts, one or two levels down, were named with the field by
      // NameControl.
      continue;
    }
    NameControl(control, NameOfObjectName(control->objectName()));
  }
}
