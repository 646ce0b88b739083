// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Skills & Spells page: one skill, one weapon skill and one spell at a time, each chosen from
// a list. Leaving a field writes its value into the in-memory table at once; a save writes the
// tables.
#pragma once

#include <QObject>
#include <cstdint>

class EditorContext;
class QComboBox;
class QWidget;
class SpinEdit;

class SkillsSpellsPage : public QObject {
  Q_OBJECT

 public:
  SkillsSpellsPage(QWidget* sheet, EditorContext& context);

 private slots:
  void ComboBoxSkillsNamesChange(int index);
  void ComboBoxWeaponSkillsNamesChange(int index);
  void ComboBoxSpellsSpellbookTypeChange(int index);

 private:
  void SpinEditSkillsValuesExit();
  void SpinEditWeaponSkillsValuesExit();
  void SpinEditKnowledgeExit();
  void SpinEditEffectivityExit();

  void DisplaySkills();
  void DisplaySpells();
  void DisplayWeaponSkills();
  void CollectSkills();

  void ShowSkill(int skill);
  void ShowWeaponSkill(int entry);
  void ShowSpell(int row);
  // The selected skill / weapon skill while its table is loaded, else -1.
  int SelectedSkill() const;
  int SelectedWeaponSkill() const;
  // The spell number the code list holds for the selected name while the Spells table is loaded,
  // else -1.
  int SelectedSpellNumber() const;

  EditorContext& context_;
  QComboBox* skillNames_ = nullptr;
  SpinEdit* skillValue_ = nullptr;
  QComboBox* weaponSkillNames_ = nullptr;
  SpinEdit* weaponSkillValue_ = nullptr;
  QComboBox* spellNames_ = nullptr;
  QComboBox* spellCodes_ = nullptr;
  SpinEdit* knowledge_ = nullptr;
  SpinEdit* effectivity_ = nullptr;
};
