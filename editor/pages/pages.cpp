// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/pages.h"

#include "editor/pages/attributes_stats_page.h"
#include "editor/pages/background_time_page.h"
#include "editor/pages/equipment_page.h"
#include "editor/pages/flag_pages.h"
#include "editor/pages/history_page.h"
#include "editor/pages/non_intrinsics_page.h"
#include "editor/pages/skills_spells_page.h"

void BuildPages(const std::array<QWidget*, kPageCount>& sheets, EditorContext& context) {
  new AttributesStatsPage(sheets[PageAttributesAndStats], context);
  new BackgroundTimePage(sheets[PageBackgroundAndTime], context);
  new CorruptionEffectsPage(sheets[PageCorruptionEffects], context);
  new EquipmentPage(sheets[PageEquipment], context);
  new HistoryPage(sheets[PageHistory], context);
  new IntrinsicsPage(sheets[PageIntrinsics], context);
  new NonIntrinsicsPage(sheets[PageNonIntrinsics], context);
  new SkillsSpellsPage(sheets[PageSkillsAndSpells], context);
  new AchievementsPage(sheets[PageSomeAchievementsAndExplorationMode], context);
}
