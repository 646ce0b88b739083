// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "editor/page_control.h"

namespace {

// One page tab of the tab list.
class PageTabAccessible : public QAccessibleInterface {
 public:
  PageTabAccessible(QWidget* header, PageControl* pages, int index) : header_(header), pages_(pages), index_(index) {}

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
    s.focused = current && header_->hasFocus();
    s.invisible = !header_->isVisible();
    return s;
  }
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect local = pages_->tabRect(index_);
    return QRect(pages_->mapToGlobal(local.topLeft()), local.size());
  }

 private:
  QPointer<QWidget> header_;
  QPointer<PageControl> pages_;
  int index_;
};

// The row of tabs: a tab list named "Pages".
class TabHeaderAccessible : public QAccessibleWidget {
 public:
  explicit TabHeaderAccessible(QWidget* header) : QAccessibleWidget(header, QAccessible::PageTabList) {}
  ~TabHeaderAccessible() override {
    for (QAccessible::Id id : children_) QAccessible::deleteAccessibleInterface(id);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QStringLiteral("Pages");
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return Pages() ? Pages()->count() : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    if (children_.size() <= static_cast<std::size_t>(index)) children_.resize(static_cast<std::size_t>(index) + 1, 0);
    QAccessible::Id& id = children_[static_cast<std::size_t>(index)];
    if (id == 0) id = QAccessible::registerAccessibleInterface(new PageTabAccessible(widget(), Pages(), index));
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      QAccessibleInterface* tab = child(i);
      if (tab && tab->rect().contains(x, y)) return tab;
    }
    return nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    if (!widget()->hasFocus() || !Pages()) return nullptr;
    return child(Pages()->currentIndex());
  }

 private:
  PageControl* Pages() const { return qobject_cast<PageControl*>(widget()->parentWidget()); }
  mutable std::vector<QAccessible::Id> children_;
};

QAccessibleInterface* CreateAccessible(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (widget->objectName() == QLatin1String("TabHeader") && qobject_cast<PageControl*>(widget->parentWidget())) {
    return new TabHeaderAccessible(widget);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleControls() {
  static const bool installed = [] {
    QAccessible::installFactory(&CreateAccessible);
    return true;
  }();
  (void)installed;
}
