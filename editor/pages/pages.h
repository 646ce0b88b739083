// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The nine pages of the main window's page control.
#pragma once

#include <QWidget>
#include <array>

class FieldBindings;

enum PageIndex {
  PageAttributesAndStats = 0,
  PageBackgroundAndTime = 1,
  PageCorruptionEffects = 2,
  PageEquipment = 3,
  PageHistory = 4,
  PageIntrinsics = 5,
  PageNonIntrinsics = 6,
  PageSkillsAndSpells = 7,
  PageSomeAchievementsAndExplorationMode = 8,
};
inline constexpr int kPageCount = 9;

// Builds every page's controls on its tab sheet (in PageIndex order) and binds them to the values
// of the edit model they show. Each page object is a child of its sheet.
void BuildPages(const std::array<QWidget*, kPageCount>& sheets, FieldBindings& fields);
