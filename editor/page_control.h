// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The page control: a header of tabs that wrap onto as many rows as they need (the row holding
// the active tab sits next to the page, as on the Windows desktop) over a stack of tab sheets.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class QStackedWidget;
class TabHeader;

class PageControl : public QWidget {
  Q_OBJECT

 public:
  explicit PageControl(QWidget* parent = nullptr);

  // Adds a tab sheet; the caption is stored as given ("&&" shows as one "&"). Returns its index.
  int addPage(QWidget* sheet, const QString& caption);
  int count() const;
  QWidget* widget(int index) const;
  int indexOf(const QWidget* sheet) const;
  // The caption as stored, and as shown on the tab ("&&" as "&", no access keys).
  QString tabText(int index) const;
  QString shownText(int index) const;
  int currentIndex() const;
  void setCurrentIndex(int index);

  // The row of tabs; it takes the focus, and Left / Right then move between the pages.
  QWidget* tabHeader() const;
  int rowCount() const;
  // Where tab `index` is drawn, in the page control's coordinates.
  QRect tabRect(int index) const;
  // The area the tab sheets fill, in the page control's coordinates.
  QRect pageRect() const;

 public slots:
  void selectNextPage();
  void selectPreviousPage();

 signals:
  void currentChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class TabHeader;
  void relayout();
  // The tab of page `index` was chosen: screen readers hear of it.
  void TellScreenReaders(int index);
  // The width of a tab with this caption in the header's font.
  int CaptionWidth(const QString& caption) const;

  struct Tab {
    QString caption;
    int width = 0;  // natural width, measured when the tab is added and when the font changes
    int row = 0;
    QRect rect;  // in header coordinates
  };
  QList<Tab> tabs_;
  TabHeader* header_;
  QStackedWidget* stack_;
  int rows_ = 1;
};
