// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/pages.h"

#include "editor/accessibility.h"
#include "editor/pages/attributes_stats_page.h"
#include "editor/pages/background_time_page.h"
#include "editor/pages/equipment_page.h"
#include "editor/pages/flag_pages.h"
#include "editor/pages/history_page.h"
#include "editor/pages/non_intrinsics_page.h"
#include "editor/pages/skills_spells_page.h"

// Each page is created with new and owned by its sheet, so nothing here deletes them. Each page
// registers its controls with fields as it is built.
void BuildPages(const std::array<QWidget*, kPageCount>& sheets, FieldBindings& fields) {
  new AttributesStatsPage(sheets[PageAttributesAndStats], fields);
  new BackgroundTimePage(sheets[PageBackgroundAndTime], fields);
  new CorruptionEffectsPage(sheets[PageCorruptionEffects], fields);
  new EquipmentPage(sheets[PageEquipment], fields);
  new HistoryPage(sheets[PageHistory], fields);
  new IntrinsicsPage(sheets[PageIntrinsics], fields);
  new NonIntrinsicsPage(sheets[PageNonIntrinsics], fields);
  new SkillsSpellsPage(sheets[PageSkillsAndSpells], fields);
  // The naming pass runs only after every page is built, so it only names controls that no page
  // has already named.
  new AchievementsPage(sheets[PageSomeAchievementsAndExplorationMode], fields);
  // Whatever a page left without a name is named after what it is.
  for (QWidget* sheet : sheets) NameUncaptionedControls(sheet);
}
