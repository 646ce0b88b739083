#include "editor/pages/flag_pages.h"

#include <QWidget>

#include "editor/editor_context.h"
#include "editor/widgets.h"

CorruptionEffectsPage::CorruptionEffectsPage(QWidget* sheet, EditorContext& context)
    : QObject(sheet), context_(context) {
  MakePanel(sheet, "PanelCorruptionEffects", QRect(8, 8, 520, 320));
}

IntrinsicsPage::IntrinsicsPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakePanel(sheet, "PanelIntrinsics", QRect(8, 8, 480, 240));
}

AchievementsPage::AchievementsPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakeCaption(sheet, QStringLiteral("Some Achievements:"), QRect(8, 4, 160, 16));
  MakePanel(sheet, "PanelSomeAchievements", QRect(8, 20, 330, 190));
  MakeCaption(sheet, QStringLiteral("Exploration Mode:"), QRect(348, 4, 160, 16));
  MakePanel(sheet, "PanelExplorationMode", QRect(348, 20, 245, 90));
}
