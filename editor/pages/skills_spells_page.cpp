#include "editor/pages/skills_spells_page.h"

#include <QWidget>

#include "editor/editor_context.h"
#include "editor/widgets.h"

SkillsSpellsPage::SkillsSpellsPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakeCaption(sheet, QStringLiteral("Skills:"), QRect(8, 8, 120, 14), false, "LabelSkills");
  MakeCaption(sheet, QStringLiteral("Weapon Skills:"), QRect(304, 8, 120, 14), false, "LabelWeaponSkills");
  MakeCaption(sheet, QStringLiteral("Spells:"), QRect(7, 84, 120, 14), false, "LabelSpells");
  MakePanel(sheet, "PanelSkills", QRect(7, 23, 234, 38));
  MakePanel(sheet, "PanelWeaponSkills", QRect(303, 23, 242, 38));
  MakePanel(sheet, "PanelSpells", QRect(7, 103, 282, 82));
}
