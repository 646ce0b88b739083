// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QStringListModel>
#include <utility>

#include "editor/pick_list.h"
#include "editor/spinedit.h"
#include "savefile/fields.h"

QFrame* MakePanel(QWidget* parent, const char* objectName, const QRect& geometry, bool raised) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(objectName));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(raised ? QFrame::Raised : QFrame::Sunken);
  panel->setGeometry(geometry);
  return panel;
}

QLabel* MakeCaption(QWidget* parent, const QString& text, const QRect& geometry, bool rightAligned,
                    const char* objectName) {
  auto* label = new QLabel(text, parent);
  if (objectName) label->setObjectName(QString::fromLatin1(objectName));
  label->setGeometry(geometry);
  label->setAlignment((rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  label->setTextFormat(Qt::PlainText);
  return label;
}

namespace {

// Giving a list a model of its own costs about as much as adding 150 rows to its built-in one.
constexpr qsizetype kModelRows = 150;

// The rows of a list. A long one (the hundreds of object and monster names and their codes) gets
// a model over the texts, which shares them and adds nothing row by row; a short one takes its
// rows one by one.
void SetRows(QComboBox* list, const QStringList& items) {
  if (items.size() >= kModelRows)
    list->setModel(new QStringListModel(items, list));
  else
    list->addItems(items);
  list->setCurrentIndex(-1);
}

}  // namespace

QComboBox* MakeList(QWidget* parent, const char* objectName, const QRect& geometry, const QStringList& items,
                    int rowsShown, bool buttonFace) {
  auto* list = new PickList(parent);
  list->setObjectName(QString::fromLatin1(objectName));
  SetRows(list, items);
  list->setMaxVisibleItems(rowsShown);
  list->setGeometry(geometry);
  list->setButtonFace(buttonFace);
  return list;
}

QComboBox* MakeLookupList(QWidget* parent, const char* objectName, const QRect& geometry, const QStringList& items) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(objectName));
  SetRows(list, items);
  list->setGeometry(geometry);
  list->setFocusPolicy(Qt::NoFocus);
  list->hide();
  return list;
}

SpinEdit* MakeSpinEdit(QWidget* parent, const char* objectName, const QRect& geometry, std::int32_t minimum,
                       std::int32_t maximum, const QString& tooltip) {
  auto* edit = new SpinEdit(parent);
  edit->setObjectName(QString::fromLatin1(objectName));
  edit->setRange(minimum, maximum);
  edit->setGeometry(geometry);
  if (!tooltip.isEmpty()) edit->setToolTip(tooltip);
  return edit;
}

const tovarin::FieldRule& RuleNamed(std::string_view editName) {
  const tovarin::FieldRule* rule = tovarin::FindFieldRule(editName);
  if (rule == nullptr) qFatal("No rule for the value %.*s", static_cast<int>(editName.size()), editName.data());
  return *rule;
}

SpinEdit* MakeSpinEdit(QWidget* parent, const char* objectName, const QRect& geometry, const tovarin::FieldRule& rule,
                       const QString& tooltip) {
  return MakeSpinEdit(parent, objectName, geometry, rule.Shape.Minimum, rule.Shape.Maximum, tooltip);
}

QStringList ListItems(const tovarin::FieldRule& rule) {
  QStringList items;
  if (rule.Shape.List == nullptr) return items;
  for (const tovarin::NamedCode& row : *rule.Shape.List)
    items << QString::fromLatin1(row.Name.data(), static_cast<qsizetype>(row.Name.size()));
  return items;
}

namespace {

// A check box that answers the mouse over its whole rectangle, as wide as its place on the page,
// not only over its box and caption.
class CheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

QCheckBox* MakeCheckBox(QWidget* parent, const char* objectName, const QString& caption, const QRect& geometry,
                        const QString& tooltip) {
  auto* box = new CheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(objectName));
  box->setGeometry(geometry);
  if (!tooltip.isEmpty()) box->setToolTip(tooltip);
  return box;
}

namespace {

// Runs its action when the widget it watches is first shown, then goes.
class FirstShow : public QObject {
 public:
  FirstShow(QWidget* widget, std::function<void()> action) : QObject(widget), action_(std::move(action)) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      watched->removeEventFilter(this);
      action_();
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> action_;
};

}  // namespace

void OnFirstShow(QWidget* widget, std::function<void()> action) { new FirstShow(widget, std::move(action)); }

QLabel* MakePicture(QWidget* parent, const char* objectName, const QPoint& topLeft, const QString& resource,
                    const QString& tooltip) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(QString::fromLatin1(objectName));
  picture->setGeometry(QRect(topLeft, QSize(32, 32)));
  OnFirstShow(picture, [picture, resource] {
    picture->setPixmap(QPixmap(resource).scaled(32, 32, Qt::KeepAspectRatio, Qt::FastTransformation));
  });
  picture->setToolTip(tooltip);
  return picture;
}
