#include "editor/pages/non_intrinsics_page.h"

#include <QWidget>

#include "editor/editor_context.h"
#include "editor/widgets.h"

NonIntrinsicsPage::NonIntrinsicsPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakePanel(sheet, "PanelNonIntrinsics", QRect(8, 8, 480, 240));
}
