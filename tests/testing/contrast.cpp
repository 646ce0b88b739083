// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/contrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "ui/palette.h"

namespace tovarin::test {
namespace {

// The colour of the nearest widget, from `widget` up, that fills its background.
QColor BackgroundUnder(const QWidget* widget) {
  // A window counts as filling its background even without autoFillBackground. An empty QColor
  // comes back only if no widget on the way qualifies.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->autoFillBackground() || w->isWindow()) return w->palette().color(QPalette::Active, w->backgroundRole());
  }
  return {};
}

// These widgets draw their text on their own Base-coloured field rather than on the parent's
// background.
bool PaintsOwnField(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w);
}

// Labels and buttons count only when their text is not empty; fields, combo boxes and menus always
// count.
bool ShowsText(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return !label->text().isEmpty();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return !button->text().isEmpty();
  return PaintsOwnField(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QMenu*>(w);
}

// When there is no object name, the class name and up to 30 characters of the text identify the
// control.
QString Describe(const QWidget* w) {
  if (!w->objectName().isEmpty()) return w->objectName();
  QString text;
  if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  return QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") + text.left(30) +
         QStringLiteral("\"");
}

}  // namespace

// The window itself and all its descendants are checked, skipping any that are hidden, disabled,
// without text or exempt by object name. For each widget one pair of Active-group palette colours
// is chosen by kind, and their contrast ratio is computed.
std::vector<TextOnBackground> TextsIn(const QWidget* window, const QStringList& exempt) {
  std::vector<TextOnBackground> found;
  QList<const QWidget*> widgets{window};
  for (const QWidget* child : window->findChildren<const QWidget*>()) widgets << child;
  for (const QWidget* w : widgets) {
    if (!w->isVisible() || !w->isEnabled() || !ShowsText(w) || exempt.contains(w->objectName())) continue;
    const QPalette& palette = w->palette();
    TextOnBackground t;
    t.Control = Describe(w);
    if (PaintsOwnField(w)) {
      t.Text = palette.color(QPalette::Active, QPalette::Text);
      t.Background = palette.color(QPalette::Active, QPalette::Base);
    } else if (qobject_cast<const QComboBox*>(w) ||
               (qobject_cast<const QAbstractButton*>(w) && !w->inherits("QCheckBox") && !w->inherits("QRadioButton"))) {
      t.Text = palette.color(QPalette::Active, QPalette::ButtonText);
      t.Background = palette.color(QPalette::Active, QPalette::Button);
    } else if (qobject_cast<const QMenu*>(w)) {
      t.Text = palette.color(QPalette::Active, QPalette::WindowText);
      t.Background = palette.color(QPalette::Active, QPalette::Window);
    } else {
      t.Text = palette.color(QPalette::Active, w->foregroundRole());
      t.Background = BackgroundUnder(w);
    }
    t.Ratio = ui::ContrastRatio(t.Text, t.Background);
    found.push_back(t);
  }
  return found;
}

}  // namespace tovarin::test
