#include "editor/pages/attributes_stats_page.h"

#include <QWidget>

#include "editor/editor_context.h"
#include "editor/widgets.h"

AttributesStatsPage::AttributesStatsPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakeCaption(sheet, QStringLiteral("Attributes:"), QRect(8, 4, 120, 16));
  MakePanel(sheet, "PanelAttributes", QRect(8, 20, 480, 40));
  MakeCaption(sheet, QStringLiteral("Stats:"), QRect(8, 68, 120, 16));
  MakePanel(sheet, "PanelStats", QRect(8, 84, 585, 240));
}
