#include "editor/pages/history_page.h"

#include <QWidget>

#include "editor/editor_context.h"
#include "editor/widgets.h"

HistoryPage::HistoryPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakePanel(sheet, "PanelHistory", QRect(8, 8, 583, 137));
}
