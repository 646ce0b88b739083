// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/skills_spells_page.h"

#include <QComboBox>
#include <QFrame>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "editor/editor_context.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"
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

SkillsSpellsPage::SkillsSpellsPage(QWidget* sheet, EditorContext& context) : QObject(sheet), context_(context) {
  MakeCaption(sheet, QStringLiteral("Skills:"), QRect(8, 8, 120, 14), false, "LabelSkills");
  MakeCaption(sheet, QStringLiteral("Weapon Skills:"), QRect(304, 8, 120, 14), false, "LabelWeaponSkills");
  MakeCaption(sheet, QStringLiteral("Spells:"), QRect(7, 84, 120, 14), false, "LabelSpells");
  QFrame* skills = MakePanel(sheet, "PanelSkills", QRect(7, 23, 234, 38));
  QFrame* weaponSkills = MakePanel(sheet, "PanelWeaponSkills", QRect(303, 23, 242, 38));
  QFrame* spells = MakePanel(sheet, "PanelSpells", QRect(7, 103, 282, 82));

  skillNames_ = MakeList(skills, "ComboBoxSkillsNames", QRect(8, 8, 161, 21), ToStringList(tovarin::kSkillNames),
                         kSkillRows, true);
  skillValue_ =
      MakeSpinEdit(skills, "SpinEditSkillsValues", QRect(176, 7, 49, 22), SkillRule(), QStringLiteral("0 .. 127"));

  weaponSkillNames_ = MakeList(weaponSkills, "ComboBoxWeaponSkillsNames", QRect(8, 8, 177, 21),
                               ToStringList(tovarin::kWeaponSkillNames), kWeaponSkillRows, true);
  weaponSkillValue_ = MakeSpinEdit(weaponSkills, "SpinEditWeaponSkillsValues", QRect(192, 7, 41, 22), WeaponSkillRule(),
                                   QStringLiteral("0 .. 15"));

  spellNames_ = MakeList(spells, "ComboBoxSpellsSpellbookType", QRect(25, 10, 232, 21), SpellNames(), kSpellRows, true);
  spellCodes_ = MakeLookupList(spells, "ComboBoxSpellsSpellbookIndex", QRect(233, 18, 41, 21), SpellCodes());
  MakeCaption(spells, QStringLiteral("Knowledge:"), QRect(8, 52, 56, 13), true, "LabelKnowledge");
  knowledge_ =
      MakeSpinEdit(spells, "SpinEditKnowledge", QRect(71, 47, 57, 22), KnowledgeRule(), QStringLiteral("0 .. 32767"));
  // Right-aligned at 208, with room to its left for a wider window font.
  MakeCaption(spells, QStringLiteral("Effectivity:"), QRect(133, 52, 75, 13), true, "LabelEffectivity");
  effectivity_ = MakeSpinEdit(spells, "SpinEditEffectivity", QRect(215, 47, 57, 22), EffectivityRule(),
                              QStringLiteral("0 .. 32767"));

  for (SpinEdit* edit : {skillValue_, weaponSkillValue_, knowledge_, effectivity_}) edit->setValue(0);
  context_.BindSpinEdit(skillValue_, EnterHandler::SpinEditSkillsValuesEnter, [this] { SpinEditSkillsValuesExit(); });
  context_.BindSpinEdit(weaponSkillValue_, EnterHandler::SpinEditWeaponSkillsValuesEnter,
                        [this] { SpinEditWeaponSkillsValuesExit(); });
  context_.BindSpinEdit(knowledge_, EnterHandler::SpinEditKnowledgeEnter, [this] { SpinEditKnowledgeExit(); });
  context_.BindSpinEdit(effectivity_, EnterHandler::SpinEditKnowledgeEnter, [this] { SpinEditEffectivityExit(); });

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

  context_.RegisterDisplayStep(tovarin::DataPart::Skills, [this] { DisplaySkills(); });
  context_.RegisterDisplayStep(tovarin::DataPart::Spells, [this] { DisplaySpells(); });
  context_.RegisterDisplayStep(tovarin::DataPart::WeaponSkills, [this] { DisplayWeaponSkills(); });
  context_.RegisterCollectStep(tovarin::DataPart::Skills, [this] { CollectSkills(); });
}

// ---- display and collect ----

// The file keeps only the skills the character has, packed at the front; while it is edited,
// slot k holds skill k.
void SkillsSpellsPage::DisplaySkills() {
  tovarin::ExpandSkills(context_.State().SkillsTable);
  skillNames_->setCurrentIndex(0);
  ShowSkill(0);
}

void SkillsSpellsPage::DisplaySpells() {
  spellNames_->setCurrentIndex(0);
  ShowSpell(0);
}

void SkillsSpellsPage::DisplayWeaponSkills() {
  weaponSkillNames_->setCurrentIndex(0);
  ShowWeaponSkill(0);
}

void SkillsSpellsPage::CollectSkills() { tovarin::CompactSkills(context_.State().SkillsTable); }

// ---- selection ----

int SkillsSpellsPage::SelectedSkill() const {
  const int k = skillNames_->currentIndex();
  const tovarin::SavefileState& state = context_.State();
  if (!state.SkillsLoaded || state.SkillsTable.size() != static_cast<std::size_t>(tovarin::kSkillsTableSize)) return -1;
  return k >= 0 && k < tovarin::kSkillSlots ? k : -1;
}

int SkillsSpellsPage::SelectedWeaponSkill() const {
  const int k = weaponSkillNames_->currentIndex();
  const tovarin::SavefileState& state = context_.State();
  if (!state.WeaponSkillsLoaded ||
      state.WeaponSkillsTable.size() != static_cast<std::size_t>(tovarin::kWeaponSkillsTableSize))
    return -1;
  return k >= 0 && k < tovarin::kWeaponSkillCount ? k : -1;
}

int SkillsSpellsPage::SelectedSpellNumber() const {
  const tovarin::SavefileState& state = context_.State();
  if (!state.SpellsLoaded || state.SpellsTable.size() != static_cast<std::size_t>(tovarin::kSpellsTableSize)) return -1;
  const int row = spellNames_->currentIndex();
  if (row < 0 || row >= spellCodes_->count()) return -1;
  const std::int32_t n = tovarin::ParseHexCode(spellCodes_->itemText(row).toStdString());
  return n >= 0 && n < tovarin::kSpellCount ? n : -1;
}

// ---- showing one item ----

void SkillsSpellsPage::ShowSkill(int skill) {
  if (SelectedSkill() < 0 || skill != skillNames_->currentIndex()) return;
  std::vector<std::uint8_t>& table = context_.State().SkillsTable;
  skillValue_->setValue(tovarin::ShownSkillValue(table, skill));
  // A slot that holds another skill (a table the game did not write) cannot be edited.
  skillValue_->setEnabled(tovarin::SlotHoldsSkill(table, skill));
}

void SkillsSpellsPage::ShowWeaponSkill(int entry) {
  if (SelectedWeaponSkill() < 0 || entry != weaponSkillNames_->currentIndex()) return;
  weaponSkillValue_->setValue(tovarin::WeaponSkill(context_.State().WeaponSkillsTable, entry).WeaponSkillLevel());
}

void SkillsSpellsPage::ShowSpell(int row) {
  spellCodes_->setCurrentIndex(row);
  const int n = SelectedSpellNumber();
  if (n < 0) return;
  const tovarin::SpellEntry spell = tovarin::Spell(context_.State().SpellsTable, n);
  knowledge_->setValue(spell.Knowledge());
  effectivity_->setValue(spell.Effectivity());
}

void SkillsSpellsPage::ComboBoxSkillsNamesChange(int index) { ShowSkill(index); }

void SkillsSpellsPage::ComboBoxWeaponSkillsNamesChange(int index) { ShowWeaponSkill(index); }

void SkillsSpellsPage::ComboBoxSpellsSpellbookTypeChange(int index) { ShowSpell(index); }

// ---- leaving a field stores its value ----

void SkillsSpellsPage::SpinEditSkillsValuesExit() {
  const std::int32_t value = skillValue_->value();
  const int k = SelectedSkill();
  skillValue_->setValue(k >= 0 ? tovarin::CommitSkillValue(context_.State().SkillsTable, k, value)
                               : std::max<std::int32_t>(value, 0));
  context_.ClearRangeText();
}

void SkillsSpellsPage::SpinEditWeaponSkillsValuesExit() {
  weaponSkillValue_->normalize();
  const int k = SelectedWeaponSkill();
  if (k >= 0) tovarin::CommitWeaponSkillLevel(context_.State().WeaponSkillsTable, k, weaponSkillValue_->value());
  context_.ClearRangeText();
}

void SkillsSpellsPage::SpinEditKnowledgeExit() {
  knowledge_->normalize();
  const int n = SelectedSpellNumber();
  if (n >= 0) tovarin::Spell(context_.State().SpellsTable, n).SetKnowledge(knowledge_->value());
  context_.ClearRangeText();
}

void SkillsSpellsPage::SpinEditEffectivityExit() {
  effectivity_->normalize();
  const int n = SelectedSpellNumber();
  if (n >= 0)
    tovarin::Spell(context_.State().SpellsTable, n).SetEffectivity(static_cast<std::int16_t>(effectivity_->value()));
  context_.ClearRangeText();
}
