// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pick_list.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>
#include <algorithm>

#include "editor/accessibility.h"
#include "editor/menu_shortcuts.h"
#include "ui/font.h"

namespace {

// The window's style, except that a list drops down as a list under its field.
class DropDownStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One style for all the lists, living as long as the application.
QStyle* SharedDropDownStyle() {
  static QPointer<DropDownStyle> style;
  if (!style) {
    style = new DropDownStyle;
    style->setParent(qApp);
  }
  return style;
}

// The rows of a dropped-down list as its own delegate draws them, each at least a line of its
// font high, so that no letter loses its tail.
class WholeLineRows : public QAbstractItemDelegate {
 public:
  WholeLineRows(QAbstractItemDelegate* rows, QObject* parent) : QAbstractItemDelegate(parent), rows_(rows) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    rows_->paint(painter, option, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = rows_->sizeHint(option, index);
    size.setHeight(std::max(size.height(), tovarin::ui::LineHeight(option.font)));
    return size;
  }

 private:
  QAbstractItemDelegate* rows_;
};

bool IsLetter(const QKeyEvent* key) {
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

PickList::PickList(QWidget* parent) : QComboBox(parent) {
  InstallAccessibleControls();
  setEditable(false);
  setFocusPolicy(Qt::StrongFocus);
  styling_ = true;
  setStyle(SharedDropDownStyle());
  styling_ = false;
}

void PickList::changeEvent(QEvent* event) {
  // QComboBox answers a change of style by building its drop-down part to renew it. The style
  // the constructor gives differs from the window's only in how the list drops down, and the
  // drop-down part takes it when it is built: it is only built when it is first used, which
  // keeps the window quick to open.
  if (event->type() == QEvent::StyleChange && styling_) {
    QWidget::changeEvent(event);  // NOLINT(bugprone-parent-virtual-call): skips QComboBox's on purpose
    return;
  }
  QComboBox::changeEvent(event);
}

void PickList::setButtonFace(bool buttonFace) {
  buttonFace_ = buttonFace;
  update();
}

bool PickList::buttonFace() const { return buttonFace_; }

void PickList::initStyleOption(QStyleOptionComboBox* option) const {
  QComboBox::initStyleOption(option);
  // The colours come with the drawing, so the list needs no palette of its own.
  if (buttonFace_) option->palette.setColor(QPalette::Base, option->palette.color(QPalette::Button));
}

void PickList::showPopup() {
  // Set here rather than at creation, so that the drop-down part is only built when it is used.
  QAbstractItemView* rows = view();
  if (auto* list = qobject_cast<QListView*>(rows)) list->setUniformItemSizes(true);
  if (!dynamic_cast<WholeLineRows*>(rows->itemDelegate()))
    rows->setItemDelegate(new WholeLineRows(rows->itemDelegate(), this));  // the list keeps its own one
  rows->installEventFilter(this);
  if (buttonFace_) {
    QPalette palette = rows->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    rows->setPalette(palette);
  }
  QComboBox::showPopup();
}

void PickList::wheelEvent(QWheelEvent* event) {
  if (!hasFocus()) {
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}

void PickList::keyPressEvent(QKeyEvent* event) {
  if (!IsLetter(event)) {
    lastLetter_.invalidate();
    QComboBox::keyPressEvent(event);
    return;
  }
  const int row = TypeAhead(event, currentIndex());
  if (row == kNotSearching) {
    QComboBox::keyPressEvent(event);  // a space that starts nothing drops the list down
    return;
  }
  event->accept();
  if (row < 0 || row == currentIndex()) return;
  setCurrentIndex(row);
  emit activated(row);
  emit textActivated(itemText(row));
}

bool PickList::eventFilter(QObject* watched, QEvent* event) {
  QAbstractItemView* rows = view();
  // A menu shortcut pressed in the dropped-down list closes it, picking nothing (as Escape does),
  // then runs its command.
  if (watched == rows && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    if (QAction* action = MenuShortcutFor(window(), *static_cast<QKeyEvent*>(event))) {
      if (event->type() == QEvent::ShortcutOverride) {
        event->accept();  // the key comes to the list, which hands it to the menu
        return true;
      }
      hidePopup();
      action->trigger();
      return true;
    }
  }
  // Typing in the dropped-down list moves its highlight by the same search; Enter then picks.
  if (watched == rows && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsLetter(key)) {
      lastLetter_.invalidate();
      return false;
    }
    const int row = TypeAhead(key, rows->currentIndex().row());
    if (row == kNotSearching) return false;
    if (row >= 0) rows->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()));
    return true;
  }
  return QComboBox::eventFilter(watched, event);
}

void PickList::focusOutEvent(QFocusEvent* event) {
  lastLetter_.invalidate();
  QComboBox::focusOutEvent(event);
}

int PickList::TypeAhead(const QKeyEvent* key, int current) {
  const bool searching = lastLetter_.isValid() && lastLetter_.elapsed() < QApplication::keyboardInputInterval();
  if (key->key() == Qt::Key_Space && !searching) return kNotSearching;
  lastLetter_.start();
  typed_ = searching ? typed_ + key->text() : key->text();

  const int rows = count();
  const auto findFrom = [&](const QString& prefix, int first) {
    for (int i = 0; i < rows; ++i) {
      const int row = (first + i) % rows;
      if (itemText(row).startsWith(prefix, Qt::CaseInsensitive)) return row;
    }
    return -1;
  };
  const int next = std::max(current, -1) + 1;
  // A new search starts after the selected row; a longer prefix may still be the selected row.
  int row = findFrom(typed_, searching ? std::max(current, 0) : next);
  // The same letter again, with nothing starting with the repeated letters: the next row that
  // starts with that letter, round to the top.
  if (row < 0 && typed_.size() > 1 && typed_.count(typed_.front()) == typed_.size())
    row = findFrom(typed_.first(1), next);
  return row;
}
