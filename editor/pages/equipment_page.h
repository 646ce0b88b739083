// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The Equipment page: the carried items of the Equipment table, one ItemRecord at a time. Every
// control writes into the record on screen as soon as the user changes it; a save writes the table.
#pragma once

#include <QObject>
#include <array>
#include <cstdint>

#include "savefile/edit_session.h"
#include "savefile/equipment.h"

class FieldBindings;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class SpinEdit;

class EquipmentPage : public QObject {
  Q_OBJECT

 public:
  EquipmentPage(QWidget* sheet, FieldBindings& fields);

  // The spin edits, in the order of their table (equipment_page.cpp).
  enum Spin {
    Instances,
    ModifierOrReadTimes,
    Charge,
    PVModifier,
    DVModifier,
    MeleeHitBonus,
    MeleeDamageBonus,
    MissileHitBonus,
    MissileDamageBonus,
    Poisoned,
    kSpinCount
  };
  // The check boxes, in the order of their table.
  enum Flag { BlessingStateKnown, Identified, Unpaid, Rusty, Broken, Cooked, kFlagCount };

 private slots:
  void ComboBoxObjectNameChange(int row);
  void EditNameChange(const QString& text);
  void ComboBoxMonsterTypeChange(int row);
  void ComboBoxSpellbookTypeChange(int row);
  void ComboBoxAttributeModifiedChange(int row);
  void ComboBoxBlessingStateChange(int row);

  void SpinEditInstancesChange();
  void SpinEditChargeChange();
  void SpinEditModifierOrReadTimesChange();
  void SpinEditPVModifierChange();
  void SpinEditDVModifierChange();
  void SpinEditMeleeHitBonusChange();
  void SpinEditMeleeDamageBonusChange();
  void SpinEditMissileHitBonusChange();
  void SpinEditMissileDamageBonusChange();
  void SpinEditPoisonedChange();

  void CheckBoxBlessingStateKnownClick();
  void CheckBoxIdentifiedClick();
  void CheckBoxUnpaidClick();
  void CheckBoxRustyClick();
  void CheckBoxBrokenClick();
  void CheckBoxCookedClick();

  void BitBtnFirstClick();
  void BitBtnPreviousClick();
  void BitBtnNextClick();
  void BitBtnLastClick();

 private:
  struct Layout;  // the tables of spin edits and check boxes

  // A visible list of names and its hidden list of codes, row for row.
  struct CodePair {
    QComboBox* Names = nullptr;
    QComboBox* Codes = nullptr;
    int Width = 3;  // digits of a code
  };

  // The first item, or (keepItem) the item shown while the table still holds it.
  void Display(bool keepItem);
  void ShowItem();
  void RefreshItemPage();
  // Shows item `index` (clamped to the table).
  void GoToItem(int index);
  // A control that the next item may hide does not keep the keyboard: it is left first, into the
  // item it shows, and the focus goes to the object list, or to the window when the page is out of
  // sight.
  void ReleaseItemFocus();
  // The first edit of a name longer than the game takes cuts it to what a save writes.
  void CutNameToLimit();
  bool eventFilter(QObject* watched, QEvent* event) override;

  // The record at CurrentItem, when there is one; a word of it; a value stored into it by the
  // rule of that word for the item's class.
  bool HasItem() const;
  std::int32_t Value(tovarin::ItemField field) const;
  void Store(tovarin::ItemField field, std::int32_t value);
  // The word at `offset` of the item shown; where Undo finds the control showing a word.
  tovarin::ValueRef At(int offset) const;
  void AddItemPlace(QWidget* control, int offset);

  static void SelectCode(const CodePair& pair, std::int32_t code);
  static std::int32_t CodeOfRow(const CodePair& pair, int row);

  void StoreSpinEdit(Spin spin);
  void StoreFlag(Flag flag);

  FieldBindings& fields_;
  std::uint16_t CurrentItem = 0;

  QFrame* panel_ = nullptr;
  CodePair objects_, monsters_, spellbooks_;
  QLineEdit* editName_ = nullptr;
  QComboBox* attributeModified_ = nullptr;
  QComboBox* blessingState_ = nullptr;
  QLabel* labelName_ = nullptr;
  QLabel* labelType_ = nullptr;
  QLabel* labelCharge_ = nullptr;
  QLabel* labelTimesRead_ = nullptr;
  QLabel* labelSpeed_ = nullptr;
  QLabel* itemNumber_ = nullptr;
  std::array<SpinEdit*, kSpinCount> spins_{};
  std::array<QCheckBox*, kFlagCount> flags_{};
};
