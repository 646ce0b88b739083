// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/skills_spells_page.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <string>

#include "editor/accessibility.h"
#include "editor/field_bindings.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"
#include "savefile/edit_names.h"
#include "savefile/equipment.h"
#include "savefile/fields.h"
#include "savefile/tables.h"
#include "savefile/vocabulary.h"

namespace {

// The ranges are those of every skill, weapon skill and spell value; the first of each stands for all.
const tovarin::FieldRule& SkillRule() { return RuleNamed("Skills.Alchemy"); }
const tovarin::FieldRule& WeaponSkillRule() { return RuleNamed("WeaponSkills.Unarmed fighting"); }
const tovarin::FieldRule& KnowledgeRule() { return RuleNamed("Spells[0].Knowledge"); }
const tovarin::FieldRule& EffectivityRule() { return RuleNamed("Spells[0].Effectivity"); }

// Rows shown when the lists drop down.
constexpr int kSkillRows = 23;
constexpr int kWeaponSkillRows = 24;
constexpr int kSpellRows = 17;

QStringList SpellNames() {
  QStringList names;
  for (const tovarin::NamedCode& spell : tovarin::SortedSpellList())
    names << QString::fromLatin1(spell.Name.data(), static_cast<qsizetype>(spell.Name.size()));
  return names;
}

// The spell number of each name, row for row, as two upper-case hexadecimal digits.
QStringList SpellCodes() {
  QStringList codes;
  for (const tovarin::NamedCode& spell : tovarin::SortedSpellList())
    codes << QString::fromStdString(tovarin::FormatHexCode(spell.Code, 2));
  return codes;
}

}  // namespace

SkillsSpellsPage::SkillsSpellsPage(QWidget* sheet, FieldBindings& fields) : QObject(sheet), fields_(fields) {
  MakeCaption(sheet, QStringLiteral("Skills:"), QRect(8, 8, 120, 14), false, "LabelSkills");
  MakeCaption(sheet, QStringLiteral("Weapon Skills:"), QRect(304, 8, 120, 14), false, "LabelWeaponSkills");
  MakeCaption(sheet, QStringLiteral("Spells:"), QRect(7, 84, 120, 14), false, "LabelSpells");
  QFrame* skills = MakePanel(sheet, "PanelSkills", QRect(7, 23, 234, 38));
  QFrame* weaponSkills = MakePanel(sheet, "PanelWeaponSkills", QRect(303, 23, 242, 38));
  QFrame* spells = MakePanel(sheet, "PanelSpells", QRect(7, 103, 282, 82));

  skillNames_ = MakeList(skills, "ComboBoxSkillsNames", QRect(8, 8, 161, 21), ToStringList(tovarin::kSkillNames),
                         kSkillRows, true);
  skillValue_ =
      MakeSpinEdit(skills, "SpinEditSkillsValues", QRect(176, 7, 49, 22), SkillRule(), RangeTooltip(SkillRule()));

  weaponSkillNames_ = MakeList(weaponSkills, "ComboBoxWeaponSkillsNames", QRect(8, 8, 177, 21),
                               ToStringList(tovarin::kWeaponSkillNames), kWeaponSkillRows, true);
  weaponSkillValue_ = MakeSpinEdit(weaponSkills, "SpinEditWeaponSkillsValues", QRect(192, 7, 41, 22), WeaponSkillRule(),
                                   RangeTooltip(WeaponSkillRule()));

  spellNames_ = MakeList(spells, "ComboBoxSpellsSpellbookType", QRect(25, 10, 232, 21), SpellNames(), kSpellRows, true);
  spellCodes_ = MakeLookupList(spells, "ComboBoxSpellsSpellbookIndex", QRect(233, 18, 41, 21), SpellCodes());
  QLabel* knowledgeCaption =
      MakeCaption(spells, QStringLiteral("Knowledge:"), QRect(8, 52, 56, 13), true, "LabelKnowledge");
  knowledge_ =
      MakeSpinEdit(spells, "SpinEditKnowledge", QRect(71, 47, 57, 22), KnowledgeRule(), RangeTooltip(KnowledgeRule()));
  // Right-aligned at 208, with room to its left for a wider window font.
  QLabel* effectivityCaption =
      MakeCaption(spells, QStringLiteral("Effectivity:"), QRect(133, 52, 75, 13), true, "LabelEffectivity");
  effectivity_ = MakeSpinEdit(spells, "SpinEditEffectivity", QRect(215, 47, 57, 22), EffectivityRule(),
                              RangeTooltip(EffectivityRule()));
  NameAfterCaption(knowledgeCaption, knowledge_);
  NameAfterCaption(effectivityCaption, effectivity_);
  // Uncaptioned: each list says which skill, weapon skill or spell the field beside it holds.
  NameControl(skillNames_, QStringLiteral("Skill"));
  NameControl(skillValue_, QStringLiteral("Skill value"));
  NameControl(weaponSkillNames_, QStringLiteral("Weapon skill"));
  NameControl(weaponSkillValue_, QStringLiteral("Weapon skill level"));
  NameControl(spellNames_, QStringLiteral("Spell"));

  for (SpinEdit* edit : {skillValue_, weaponSkillValue_, knowledge_, effectivity_}) edit->setValue(0);
  // Each field shows the value of the row its list shows; leaving it stores the value there. Undo
  // shows the row of the value it takes back.
  const auto selects = [](QComboBox* list, std::function<const tovarin::FieldRule*(int)> ruleAt,
                          std::function<void(int)> show) {
    return [list, ruleAt = std::move(ruleAt), show = std::move(show)](const tovarin::ValueRef& value) {
      for (int row = 0; value.Rule && row < list->count(); ++row) {
        if (ruleAt(row) == value.Rule) {
          show(row);
          return true;
        }
      }
      return false;
    };
  };
  fields_.BindNumber(
      skillValue_, [this] { return SkillAt(skillNames_->currentIndex()); }, EnterHandler::SpinEditSkillsValuesEnter,
      selects(skillNames_, &SkillAt, [this](int row) { ShowSkill(row); }));
  fields_.BindNumber(
      weaponSkillValue_, [this] { return WeaponSkillAt(weaponSkillNames_->currentIndex()); },
      EnterHandler::SpinEditWeaponSkillsValuesEnter,
      selects(weaponSkillNames_, &WeaponSkillAt, [this](int row) { ShowWeaponSkill(row); }));
  for (const bool effectivity : {false, true}) {
    fields_.BindNumber(
        effectivity ? effectivity_ : knowledge_,
        [this, effectivity] { return SpellAt(spellNames_->currentIndex(), effectivity); },
        EnterHandler::SpinEditKnowledgeEnter,
        selects(
            spellNames_, [this, effectivity](int row) { return SpellAt(row, effectivity); },
            [this](int row) { ShowSpell(row); }));
  }

  // Only a pick by the user (click, keys, typed first letters) shows another item; a typed value is
  // stored into the item shown while it was typed, because picking takes the focus from the field
  // first. The lists take the wheel only once they hold the focus (PickList), so a wheel turned
  // over them never switches the item under a typed value.
  connect(skillNames_, &QComboBox::activated, this, &SkillsSpellsPage::ComboBoxSkillsNamesChange);
  connect(weaponSkillNames_, &QComboBox::activated, this, &SkillsSpellsPage::ComboBoxWeaponSkillsNamesChange);
  connect(spellNames_, &QComboBox::activated, this, &SkillsSpellsPage::ComboBoxSpellsSpellbookTypeChange);

  QWidget::setTabOrder(skillNames_, skillValue_);
  QWidget::setTabOrder(skillValue_, weaponSkillNames_);
  QWidget::setTabOrder(weaponSkillNames_, weaponSkillValue_);
  QWidget::setTabOrder(weaponSkillValue_, spellNames_);
  QWidget::setTabOrder(spellNames_, knowledge_);
  QWidget::setTabOrder(knowledge_, effectivity_);

  // After a load each list shows its first row; a save and a reload keep the rows shown (the model
  // has expanded the Skills table: slot k holds skill k while the file is edited).
  fields_.AddDisplayStep(tovarin::DataPart::Skills,
                         [this](bool keep) { ShowSkill(FieldBindings::RowAfterDisplay(skillNames_, keep)); });
  fields_.AddDisplayStep(tovarin::DataPart::Spells,
                         [this](bool keep) { ShowSpell(FieldBindings::RowAfterDisplay(spellNames_, keep)); });
  fields_.AddDisplayStep(tovarin::DataPart::WeaponSkills, [this](bool keep) {
    ShowWeaponSkill(FieldBindings::RowAfterDisplay(weaponSkillNames_, keep));
  });
}

// ---- selection ----

const tovarin::FieldRule* SkillsSpellsPage::SkillAt(int row) {
  if (row < 0 || row >= static_cast<int>(tovarin::kSkillNames.size())) return nullptr;
  return &RuleNamed("Skills." + std::string(tovarin::kSkillNames[static_cast<std::size_t>(row)]));
}

const tovarin::FieldRule* SkillsSpellsPage::WeaponSkillAt(int row) {
  if (row < 0 || row >= static_cast<int>(tovarin::kWeaponSkillNames.size())) return nullptr;
  return &RuleNamed("WeaponSkills." + std::string(tovarin::kWeaponSkillNames[static_cast<std::size_t>(row)]));
}

const tovarin::FieldRule* SkillsSpellsPage::SpellAt(int row, bool effectivity) const {
  if (row < 0 || row >= spellCodes_->count()) return nullptr;
  const std::int32_t n = tovarin::ParseHexCode(spellCodes_->itemText(row).toStdString());
  if (n < 0 || n >= tovarin::kSpellCount) return nullptr;
  return tovarin::FindFieldRule(tovarin::IndexedName("Spells", n) + (effectivity ? ".Effectivity" : ".Knowledge"));
}

// ---- showing one item ----

void SkillsSpellsPage::ShowSkill(int row) {
  skillNames_->setCurrentIndex(row);
  fields_.Refresh(skillValue_);
}

void SkillsSpellsPage::ShowWeaponSkill(int row) {
  weaponSkillNames_->setCurrentIndex(row);
  fields_.Refresh(weaponSkillValue_);
}

void SkillsSpellsPage::ShowSpell(int row) {
  spellNames_->setCurrentIndex(row);
  spellCodes_->setCurrentIndex(row);
  fields_.Refresh(knowledge_);
  fields_.Refresh(effectivity_);
}

// Only a pick by the user shows another item; selecting from code runs none of these.
void SkillsSpellsPage::ComboBoxSkillsNamesChange(int index) { ShowSkill(index); }

void SkillsSpellsPage::ComboBoxWeaponSkillsNamesChange(int index) { ShowWeaponSkill(index); }

void SkillsSpellsPage::ComboBoxSpellsSpellbookTypeChange(int index) { ShowSpell(index); }
