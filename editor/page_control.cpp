// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/page_control.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "editor/accessibility.h"
#include "ui/captions.h"

namespace {

constexpr int kTabPadding = 7;  // left and right of a caption
// A row of tabs is 18 pixels high, as Windows draws it at 8 points, whatever height the font
// reports (fonts of the same size report from 11 to 16 pixels): the sheets keep the room the
// pages are laid out for, 601 x 339 under two rows of tabs. The captions are centred in the rows.
constexpr int kRowHeight = 18;
constexpr int kLift = 2;        // how far the active tab stands out
constexpr int kSheetInset = 4;  // from the page control's edge to its sheets

}  // namespace

// The tabs: a raised, Windows-like tab per sheet, in rows; the row with the active tab at the
// bottom, next to the page.
class TabHeader : public QWidget {
 public:
  explicit TabHeader(PageControl* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("TabHeader"));
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < owner_->count(); ++i) {
      if (owner_->tabs_[i].rect.contains(event->position().toPoint())) {
        owner_->setCurrentIndex(i);
        return;
      }
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->modifiers() & ~Qt::KeypadModifier) return QWidget::keyPressEvent(event);
    switch (event->key()) {
      case Qt::Key_Left: owner_->setCurrentIndex(std::max(0, owner_->currentIndex() - 1)); break;
      case Qt::Key_Right: owner_->setCurrentIndex(std::min(owner_->count() - 1, owner_->currentIndex() + 1)); break;
      case Qt::Key_Home: owner_->setCurrentIndex(0); break;
      case Qt::Key_End: owner_->setCurrentIndex(owner_->count() - 1); break;
      default: return QWidget::keyPressEvent(event);
    }
  }
  void focusInEvent(QFocusEvent* event) override {
    update();
    QWidget::focusInEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    update();
    QWidget::focusOutEvent(event);
  }

 private:
  void drawTab(QPainter& p, QRect r, bool active, const QString& caption);
  PageControl* owner_;
};

void TabHeader::drawTab(QPainter& p, QRect r, bool active, const QString& caption) {
  const QPalette& pal = palette();
  if (active) {
    r.adjust(-kLift, -kLift, kLift, 1);  // covers the top line of the page frame
    p.fillRect(r.adjusted(1, 1, -1, 0), pal.color(QPalette::Button));
  } else {
    p.fillRect(r.adjusted(1, 1, -1, 0), pal.color(QPalette::Button).darker(106));
  }
  const int l = r.left(), t = r.top(), rt = r.right(), b = r.bottom();
  // Outline with rounded upper corners, a highlight inside it on the left and top.
  p.setPen(pal.color(QPalette::Mid));
  p.drawLine(l, b, l, t + 2);
  p.drawPoint(l + 1, t + 1);
  p.drawLine(l + 2, t, rt - 2, t);
  p.drawPoint(rt - 1, t + 1);
  p.drawLine(rt, t + 2, rt, b);
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(l + 1, b, l + 1, t + 2);
  p.drawLine(l + 2, t + 1, rt - 2, t + 1);

  const QRect textRect = r.adjusted(kTabPadding - 2, 0, -(kTabPadding - 2), active ? -1 : 0);
  style()->drawItemText(&p, textRect, Qt::AlignCenter | Qt::TextHideMnemonic, pal, isEnabled(), caption,
                        QPalette::ButtonText);
  if (active && hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    const QSize size = fontMetrics().size(Qt::TextHideMnemonic, caption);
    focus.rect = QRect(QPoint(0, 0), size + QSize(4, 2));
    focus.rect.moveCenter(textRect.center());
    focus.backgroundColor = pal.color(QPalette::Button);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
  }
}

void TabHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int current = owner_->currentIndex();
  // The page frame's top line under the tabs; the active tab, drawn last, breaks it.
  const int y = height() - 1;
  p.fillRect(QRect(0, y, width(), 1), palette().color(QPalette::Button));
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, y, width() - 1, y);
  for (int i = 0; i < owner_->count(); ++i) {
    if (i != current) drawTab(p, owner_->tabs_[i].rect, false, owner_->tabs_[i].caption);
  }
  if (current >= 0) drawTab(p, owner_->tabs_[current].rect, true, owner_->tabs_[current].caption);
}

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), header_(new TabHeader(this)), stack_(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("PageControl"));
  stack_->setObjectName(QStringLiteral("PageStack"));
  InstallAccessibleControls();
  connect(stack_, &QStackedWidget::currentChanged, this, [this](int index) {
    relayout();
    TellScreenReaders(index);
    emit currentChanged(index);
  });
  // Ctrl+Tab and Ctrl+Shift+Tab turn the pages from anywhere in the window.
  auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this, this, &PageControl::selectNextPage);
  auto* previous =
      new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this, this, &PageControl::selectPreviousPage);
  next->setContext(Qt::WindowShortcut);
  previous->setContext(Qt::WindowShortcut);
  setTabOrder(header_, stack_);
}

int PageControl::addPage(QWidget* sheet, const QString& caption) {
  tabs_.append(Tab{caption, CaptionWidth(caption), 0, {}});
  const int index = stack_->addWidget(sheet);
  relayout();
  return index;
}

int PageControl::count() const { return static_cast<int>(tabs_.size()); }

QWidget* PageControl::widget(int index) const { return stack_->widget(index); }

int PageControl::indexOf(const QWidget* sheet) const { return stack_->indexOf(sheet); }

QString PageControl::tabText(int index) const {
  return index >= 0 && index < count() ? tabs_[index].caption : QString();
}

int PageControl::currentIndex() const { return stack_->currentIndex(); }

void PageControl::setCurrentIndex(int index) {
  if (index < 0 || index >= count() || index == currentIndex()) return;
  stack_->setCurrentIndex(index);
}

QWidget* PageControl::tabHeader() const { return header_; }

int PageControl::rowCount() const { return rows_; }

QRect PageControl::tabRect(int index) const {
  if (index < 0 || index >= count()) return {};
  return tabs_[index].rect.translated(header_->pos());
}

QRect PageControl::pageRect() const { return stack_->geometry(); }

void PageControl::selectNextPage() {
  if (!isVisible() || count() == 0) return;
  setCurrentIndex((currentIndex() + 1) % count());
}

void PageControl::selectPreviousPage() {
  if (!isVisible() || count() == 0) return;
  setCurrentIndex((currentIndex() + count() - 1) % count());
}

void PageControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void PageControl::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    for (Tab& tab : tabs_) tab.width = CaptionWidth(tab.caption);
    relayout();
  }
}

void PageControl::paintEvent(QPaintEvent*) {
  // The frame around the sheets; its top line is drawn by the tab header.
  QPainter p(this);
  const int top = header_->geometry().bottom();
  const QRect r(0, top, width(), height() - top);
  const QPalette& pal = palette();
  p.fillRect(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Button));
  p.setPen(pal.color(QPalette::Mid));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
  p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
}

void PageControl::TellScreenReaders(int index) {
  if (index < 0) return;
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(header_);
  QAccessibleInterface* tab = list ? list->child(index) : nullptr;
  if (!tab) return;
  QAccessibleEvent selected(tab, QAccessible::Selection);
  QAccessible::updateAccessibility(&selected);
  if (header_->hasFocus()) {
    QAccessibleEvent focused(tab, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
  }
}

int PageControl::CaptionWidth(const QString& caption) const {
  return header_->fontMetrics().size(Qt::TextHideMnemonic, caption).width() + 2 * kTabPadding;
}

void PageControl::relayout() {
  const int available = std::max(1, width() - 2 * kLift);

  // Fill the rows left to right, as many tabs to a row as fit.
  QList<QList<int>> rows;
  rows.append(QList<int>());
  int used = 0;
  QList<int> widths;
  for (int i = 0; i < count(); ++i) {
    const int w = tabs_[i].width;
    widths.append(w);
    if (!rows.last().isEmpty() && used + w > available) {
      rows.append(QList<int>());
      used = 0;
    }
    rows.last().append(i);
    used += w;
  }
  rows_ = static_cast<int>(rows.size());

  // The active tab's row sits at the bottom; the rows after it follow upwards, in turn.
  int activeRow = 0;
  for (int r = 0; r < rows_; ++r) {
    if (rows[r].contains(currentIndex())) activeRow = r;
  }
  for (int r = 0; r < rows_; ++r) {
    const int shownRow = rows_ - 1 - ((r - activeRow + rows_) % rows_);
    const int y = kLift + shownRow * kRowHeight;
    int rowWidth = 0;
    for (int i : rows[r]) rowWidth += widths[i];
    // Several rows are stretched to the full width, a single row keeps its natural widths.
    const int extra = rows_ > 1 ? std::max(0, available - rowWidth) : 0;
    const int n = static_cast<int>(rows[r].size());
    int x = kLift;
    for (int k = 0; k < n; ++k) {
      const int i = rows[r][k];
      const int w = widths[i] + extra / n + (k < extra % n ? 1 : 0);
      tabs_[i].row = r;
      tabs_[i].rect = QRect(x, y, w, kRowHeight);
      x += w;
    }
  }

  const int headerHeight = kLift + rows_ * kRowHeight + 1;  // + the page frame's top line
  header_->setGeometry(0, 0, width(), headerHeight);
  const int top = headerHeight - 1;
  stack_->setGeometry(kSheetInset, top + kSheetInset, std::max(0, width() - 2 * kSheetInset),
                      std::max(0, height() - top - 2 * kSheetInset));
  header_->raise();
  header_->update();
  update();
}

QString PageControl::shownText(int index) const { return tovarin::ui::WithoutAccelerators(tabText(index)); }
