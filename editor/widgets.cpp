#include "editor/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>

#include "editor/pick_list.h"
#include "editor/spinedit.h"

QFrame* MakePanel(QWidget* parent, const char* objectName, const QRect& geometry) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(objectName));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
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

QComboBox* MakeList(QWidget* parent, const char* objectName, const QRect& geometry, const QStringList& items,
                    int rowsShown, bool buttonFace) {
  auto* list = new PickList(parent);
  list->setObjectName(QString::fromLatin1(objectName));
  list->addItems(items);
  list->setCurrentIndex(-1);
  list->setMaxVisibleItems(rowsShown);
  list->setGeometry(geometry);
  if (buttonFace) {
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    list->setPalette(palette);
  }
  return list;
}

QComboBox* MakeLookupList(QWidget* parent, const char* objectName, const QRect& geometry, const QStringList& items) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(objectName));
  list->addItems(items);
  list->setCurrentIndex(-1);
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

QCheckBox* MakeCheckBox(QWidget* parent, const char* objectName, const QString& caption, const QRect& geometry,
                        const QString& tooltip) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(objectName));
  box->setGeometry(geometry);
  if (!tooltip.isEmpty()) box->setToolTip(tooltip);
  return box;
}

QLabel* MakePicture(QWidget* parent, const char* objectName, const QPoint& topLeft, const QString& resource,
                    const QString& tooltip) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(QString::fromLatin1(objectName));
  picture->setGeometry(QRect(topLeft, QSize(32, 32)));
  picture->setPixmap(QPixmap(resource).scaled(32, 32, Qt::KeepAspectRatio, Qt::FastTransformation));
  picture->setToolTip(tooltip);
  return picture;
}
