#include "editor/pages/equipment_page.h"

#include <QWidget>

#include "editor/editor_context.h"
#include "editor/widgets.h"

EquipmentPage::EquipmentPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakePanel(sheet, "PanelEquipment", QRect(7, 7, 442, 330));
}
