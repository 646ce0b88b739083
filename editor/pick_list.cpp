#include "editor/pick_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QWheelEvent>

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

bool IsLetter(const QKeyEvent* key) {
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

PickList::PickList(QWidget* parent) : QComboBox(parent) {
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
    QWidget::changeEvent(event);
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
  const bool searching = lastLetter_.isValid() && lastLetter_.elapsed() < QApplication::keyboardInputInterval();
  lastLetter_.start();
  if (event->key() == Qt::Key_Space && searching) {
    SearchOn(event->text());  // instead of dropping the list down
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void PickList::focusOutEvent(QFocusEvent* event) {
  lastLetter_.invalidate();
  QComboBox::focusOutEvent(event);
}

void PickList::SearchOn(const QString& text) {
  QAbstractItemView* rows = view();
  const int before = currentIndex();
  rows->setCurrentIndex(model()->index(before, modelColumn(), rootModelIndex()));
  rows->keyboardSearch(text);
  const int row = rows->currentIndex().row();
  if (row == before || row < 0) return;
  setCurrentIndex(row);
  emit activated(row);
  emit textActivated(itemText(row));
}
