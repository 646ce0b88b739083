// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Skills & Spells page: one skill, one weapon skill and one spell at a time, each chosen from
// a list. Leaving a field writes its value into the in-memory table at once; a save writes the
// tables.
#pragma once

#include <QObject>

class FieldBindings;
class QComboBox;
class QWidget;
class SpinEdit;
namespace tovarin {
struct FieldRule;
}

class SkillsSpellsPage : public QObject {
  Q_OBJECT

 public:
  SkillsSpellsPage(QWidget* sheet, FieldBindings& fields);

 private slots:
  void ComboBoxSkillsNamesChange(int index);
  void ComboBoxWeaponSkillsNamesChange(int index);
  void ComboBoxSpellsSpellbookTypeChange(int index);

 private:
  // The value of the skill, weapon skill or spell in row `row` of its list; null for no row. The
  // spell number comes from the code list's row for the name.
  static const tovarin::FieldRule* SkillAt(int row);
  static const tovarin::FieldRule* WeaponSkillAt(int row);
  const tovarin::FieldRule* SpellAt(int row, bool effectivity) const;
  // Selects `row` of the name list (and of the code list for spells) and shows its values.
  void ShowSkill(int row);
  void ShowWeaponSkill(int row);
  void ShowSpell(int row);

  FieldBindings& fields_;
  QComboBox* skillNames_ = nullptr;
  SpinEdit* skillValue_ = nullptr;
  QComboBox* weaponSkillNames_ = nullptr;
  SpinEdit* weaponSkillValue_ = nullptr;
  QComboBox* spellNames_ = nullptr;
  QComboBox* spellCodes_ = nullptr;
  SpinEdit* knowledge_ = nullptr;
  SpinEdit* effectivity_ = nullptr;
};
