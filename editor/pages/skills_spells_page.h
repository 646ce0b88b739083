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
  // The value the selected skill, weapon skill or spell shows; null when no row is selected.
  const tovarin::FieldRule* SelectedSkill() const;
  const tovarin::FieldRule* SelectedWeaponSkill() const;
  // The spell number comes from the code list's row for the selected name.
  const tovarin::FieldRule* SelectedSpell(bool effectivity) const;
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
