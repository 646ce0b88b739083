#include "editor/pages/background_time_page.h"

#include <QWidget>

#include "editor/editor_context.h"
#include "editor/widgets.h"

BackgroundTimePage::BackgroundTimePage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakeCaption(sheet, QStringLiteral("Background:"), QRect(8, 4, 120, 16));
  MakePanel(sheet, "PanelBackground", QRect(8, 20, 400, 300));
  MakeCaption(sheet, QStringLiteral("Elapsed Time:"), QRect(416, 4, 120, 16));
  MakePanel(sheet, "PanelElapsedTime", QRect(416, 20, 177, 180));
}
