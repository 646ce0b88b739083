// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "editor/pages/equipment_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "editor/accessibility.h"
#include "editor/field_bindings.h"
#include "editor/flag_box_navigator.h"
#include "editor/spinedit.h"
#include "editor/widgets.h"
#include "savefile/edit_session.h"
#include "savefile/fields.h"
#include "savefile/vocabulary.h"

namespace {

using tovarin::ItemField;
using E = EnterHandler;
using Page = EquipmentPage;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kSignedMinimum = tovarin::kSignedModifierMin;
constexpr int kRowHeight = 21;

// Which record word each spin edit edits, where it sits, its range and its handlers. In the
// order of the Spin enumeration.
struct SpinField {
  const char* Name;
  ItemField Field;
  QRect Place;
  std::int32_t Minimum;
  EnterHandler Enter;
  void (Page::*Change)();
};

// The six flags, top to bottom, in the order of the Flag enumeration.
struct FlagField {
  const char* Name;
  const char* Caption;
  ItemField Field;
  QRect Place;
  void (Page::*Click)();
};

}  // namespace

// The tables name the page's handlers, so they belong to the page.
struct EquipmentPage::Layout {
  static const std::array<SpinField, kSpinCount> Spins;
  static const std::array<FlagField, kFlagCount> Flags;
};

const std::array<SpinField, Page::kSpinCount> EquipmentPage::Layout::Spins = {{
    {"SpinEditInstances", ItemField::Instances, QRect(197, 66, 105, kRowHeight), 0, E::SpinEditExperienceEnter,
     &Page::SpinEditInstancesChange},
    {"SpinEditModifierOrReadTimes", ItemField::ModifierOrTimesRead, QRect(222, 96, 104, kRowHeight), kSignedMinimum,
     E::SpinEditModifierOrReadTimesEnter, &Page::SpinEditModifierOrReadTimesChange},
    {"SpinEditCharge", ItemField::Charge, QRect(222, 96, 104, kRowHeight), 0, E::SpinEditExperienceEnter,
     &Page::SpinEditChargeChange},
    {"SpinEditPVModifier", ItemField::PVModifier, QRect(128, 140, 106, kRowHeight), kSignedMinimum,
     E::SpinEditModifierOrReadTimesEnter, &Page::SpinEditPVModifierChange},
    {"SpinEditDVModifier", ItemField::DVModifier, QRect(128, 172, 106, kRowHeight), kSignedMinimum,
     E::SpinEditModifierOrReadTimesEnter, &Page::SpinEditDVModifierChange},
    {"SpinEditMeleeHitBonus", ItemField::MeleeHitBonus, QRect(128, 204, 106, kRowHeight), kSignedMinimum,
     E::SpinEditModifierOrReadTimesEnter, &Page::SpinEditMeleeHitBonusChange},
    {"SpinEditMeleeDamageBonus", ItemField::MeleeDamageBonus, QRect(128, 236, 106, kRowHeight), kSignedMinimum,
     E::SpinEditModifierOrReadTimesEnter, &Page::SpinEditMeleeDamageBonusChange},
    {"SpinEditMissileHitBonus", ItemField::MissileHitBonus, QRect(128, 268, 106, kRowHeight), kSignedMinimum,
     E::SpinEditModifierOrReadTimesEnter, &Page::SpinEditMissileHitBonusChange},
    {"SpinEditMissileDamageBonus", ItemField::MissileDamageBonus, QRect(128, 300, 106, kRowHeight), kSignedMinimum,
     E::SpinEditModifierOrReadTimesEnter, &Page::SpinEditMissileDamageBonusChange},
    {"SpinEditPoisoned", ItemField::Poisoned, QRect(321, 299, 105, kRowHeight), 0, E::SpinEditExperienceEnter,
     &Page::SpinEditPoisonedChange},
}};

const std::array<FlagField, Page::kFlagCount> EquipmentPage::Layout::Flags = {{
    {"CheckBoxBlessingStateKnown", "Blessing state known", ItemField::BlessingKnown, QRect(252, 172, 145, 17),
     &Page::CheckBoxBlessingStateKnownClick},
    {"CheckBoxIdentified", "Identified", ItemField::Identified, QRect(252, 194, 81, 17),
     &Page::CheckBoxIdentifiedClick},
    {"CheckBoxUnpaid", "Unpaid", ItemField::Unpaid, QRect(252, 216, 65, 17), &Page::CheckBoxUnpaidClick},
    {"CheckBoxRusty", "Rusty", ItemField::Rusty, QRect(252, 239, 57, 17), &Page::CheckBoxRustyClick},
    {"CheckBoxBroken", "Broken", ItemField::Broken, QRect(252, 261, 65, 17), &Page::CheckBoxBrokenClick},
    {"CheckBoxCooked", "Cooked", ItemField::Cooked, QRect(252, 283, 65, 17), &Page::CheckBoxCookedClick},
}};

namespace {

// A caption to the left of its field: its text starts near `left` and ends a few pixels before
// the field at `fieldLeft`; it is centred on the row of a field whose top is `fieldTop`.
struct Caption {
  const char* Name;
  const char* Text;
  int Left;
  int FieldLeft;
  int FieldTop;
  int Floor;  // the caption never reaches left of this (the vertical line of the lower half)
  // The fields the caption names for screen readers (the field for times read and speed is named
  // after whichever of its captions shows).
  std::array<const char*, 2> Fields;
};

constexpr int kCaptionGap = 4;
constexpr int kCaptionSlack = 20;  // room for fonts a little wider than the window's own

const std::array<Caption, 14> kCaptions = {{
    {"LabelObjecName", "Object:", 64, 103, 8, 2, {"ComboBoxObjectName", nullptr}},
    {"LabelName", "Name:", 119, 155, 37, 2, {"EditName", nullptr}},
    {"LabelType", "Type:", 85, 125, 37, 2, {"ComboBoxMonsterType", "ComboBoxEquipmentSpellbookType"}},
    {"LabelInstances", "Instances:", 140, 197, 66, 2, {"SpinEditInstances", nullptr}},
    {"LabelCharge", "Charge:", 154, 222, 96, 2, {"SpinEditCharge", nullptr}},
    {"LabelTimesRead", "Times it can be read:", 115, 222, 96, 2, {nullptr, nullptr}},
    {"LabelSpeed2", "Speed:", 180, 222, 96, 2, {nullptr, nullptr}},
    {"LabelPVModifier", "PV Modifier:", 64, 128, 140, 2, {"SpinEditPVModifier", nullptr}},
    {"LabelDVModifier", "DV Modifier:", 63, 128, 172, 2, {"SpinEditDVModifier", nullptr}},
    {"LabelMeleeHitBonus", "Melee hit bonus:", 43, 128, 204, 2, {"SpinEditMeleeHitBonus", nullptr}},
    {"LabelMeleeDamageBonus", "Melee damage bonus:", 16, 128, 236, 2, {"SpinEditMeleeDamageBonus", nullptr}},
    {"LabelMissileHitBonus", "Missile hit bonus:", 41, 128, 268, 2, {"SpinEditMissileHitBonus", nullptr}},
    {"LabelMissileDamageBonus", "Missile damage bonus:", 14, 128, 300, 2, {"SpinEditMissileDamageBonus", nullptr}},
    {"LabelPoisoned", "Poisoned:", 269, 321, 299, 247, {"SpinEditPoisoned", nullptr}},
}};

QRect CaptionPlace(const Caption& c) {
  const int right = c.FieldLeft - kCaptionGap;
  const int left = std::max(c.Floor, c.Left - kCaptionSlack);
  return QRect(left, c.FieldTop, right - left, kRowHeight);
}

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

// The names of a vocabulary in list order, and their codes as hexadecimal text, row for row.
struct NameCodeLists {
  QStringList Names;
  QStringList Codes;
};

NameCodeLists BuildLists(const std::vector<tovarin::NamedCode>& sorted, int digits) {
  NameCodeLists lists;
  lists.Names.reserve(static_cast<qsizetype>(sorted.size()));
  lists.Codes.reserve(static_cast<qsizetype>(sorted.size()));
  for (const tovarin::NamedCode& entry : sorted) {
    lists.Names << Latin1(entry.Name);
    lists.Codes << QString::fromStdString(tovarin::FormatHexCode(entry.Code, digits));
  }
  return lists;
}

// Built once for the run; the lists are never sorted again.
const NameCodeLists& ObjectLists() {
  static const NameCodeLists lists = BuildLists(tovarin::SortedObjectList(), 3);
  return lists;
}
const NameCodeLists& MonsterLists() {
  static const NameCodeLists lists = BuildLists(tovarin::SortedMonsterList(), 3);
  return lists;
}
const NameCodeLists& SpellbookLists() {
  static const NameCodeLists lists = BuildLists(tovarin::SortedSpellbookList(), 2);
  return lists;
}

// The name field holds 8-bit text: a character that has no single byte cannot be stored and is
// refused with a beep, and so is a NUL, which would end the name early.
class ByteTextValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    for (QChar c : input) {
      if (c.unicode() == 0 || c.unicode() > 0xFF) {
        QApplication::beep();
        return Invalid;
      }
    }
    return Acceptable;
  }
};

// Which of the class-dependent controls an item shows.
struct ClassControls {
  bool Name = false;       // LabelName, EditName
  bool Type = false;       // LabelType
  bool Monster = false;    // ComboBoxMonsterType
  bool Spellbook = false;  // ComboBoxEquipmentSpellbookType
  bool TimesRead = false;  // LabelTimesRead
  bool Charge = false;     // LabelCharge, SpinEditCharge
  bool Speed = false;      // LabelSpeed2
  bool Attribute = false;  // ComboBoxAttributeModified
  bool Modifier = false;   // SpinEditModifierOrReadTimes
};

// An item shows the controls of the fields its class offers (tovarin::ItemFieldShape).
ClassControls ControlsOf(tovarin::ItemClass itemClass, bool speed) {
  auto offered = [&](std::string_view field) {
    return tovarin::ItemFieldShape(*tovarin::FindItemFieldRule(field), itemClass, speed);
  };
  const std::optional<tovarin::ValueShape> subtype = offered("Subtype");
  ClassControls shown;
  shown.Name = offered("CustomName").has_value();
  shown.Spellbook = subtype && subtype->List == &tovarin::SortedSpellbookList();
  shown.Monster = subtype && subtype->List == &tovarin::SortedMonsterList();
  shown.Attribute = subtype && !shown.Spellbook && !shown.Monster;
  shown.Type = shown.Spellbook || shown.Monster;
  shown.TimesRead = shown.Spellbook;
  shown.Charge = offered("Charge").has_value();
  shown.Modifier = offered("ModifierOrTimesRead").has_value();
  // The modifier of an item that names no attribute is a speed modifier.
  shown.Speed = shown.Modifier && !shown.Attribute && !shown.Spellbook;
  return shown;
}

}  // namespace

EquipmentPage::EquipmentPage(QWidget* sheet, FieldBindings& fields) : QObject(sheet), fields_(fields) {
  panel_ = MakePanel(sheet, "PanelEquipment", QRect(7, 7, 442, 330));

  // Captions first, so that the fields are stacked above them.
  std::array<QLabel*, kCaptions.size()> captions{};
  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    captions[i] = MakeCaption(panel_, QString::fromLatin1(kCaptions[i].Text), CaptionPlace(kCaptions[i]), true,
                              kCaptions[i].Name);
  }
  labelName_ = captions[1];
  labelType_ = captions[2];
  labelCharge_ = captions[4];
  labelTimesRead_ = captions[5];
  labelSpeed_ = captions[6];

  // Upper half: the object, its name or type, its count and its modifier.
  const NameCodeLists& objects = ObjectLists();
  objects_.Names = MakeList(panel_, "ComboBoxObjectName", QRect(103, 8, 275, kRowHeight), objects.Names, 25);
  objects_.Width = 3;
  const NameCodeLists& monsters = MonsterLists();
  monsters_.Names = MakeList(panel_, "ComboBoxMonsterType", QRect(125, 37, 228, kRowHeight), monsters.Names, 23);
  monsters_.Width = 3;
  const NameCodeLists& spellbooks = SpellbookLists();
  spellbooks_.Names =
      MakeList(panel_, "ComboBoxEquipmentSpellbookType", QRect(125, 37, 232, kRowHeight), spellbooks.Names, 23);
  spellbooks_.Width = 2;

  editName_ = new QLineEdit(panel_);
  editName_->setObjectName(QStringLiteral("EditName"));
  editName_->setGeometry(155, 37, 169, kRowHeight);
  editName_->setMaxLength(tovarin::kCustomNameMaxLength);
  editName_->setValidator(new ByteTextValidator(editName_));
  editName_->setAttribute(Qt::WA_InputMethodEnabled, false);  // each typed character passes the validator
  editName_->setAcceptDrops(false);  // text dropped from another program would skip the validator
  editName_->installEventFilter(this);
  captions[1]->setBuddy(editName_);

  attributeModified_ = MakeList(panel_, "ComboBoxAttributeModified", QRect(117, 97, 97, kRowHeight),
                                ToStringList(tovarin::kAttributeNames), 9);

  for (std::size_t i = 0; i < Layout::Spins.size(); ++i) {
    const SpinField& f = Layout::Spins[i];
    spins_[i] = MakeSpinEdit(panel_, f.Name, f.Place, f.Minimum, kInt32Max, RangeTooltip(f.Minimum, kInt32Max));
    fields_.BindSpinEdit(spins_[i], f.Enter, [this, field = f.Field] { return At(static_cast<int>(field)); });
    connect(spins_[i], &SpinEdit::changed, this, f.Change);
  }
  captions[3]->setBuddy(spins_[Instances]);

  // The two lines that divide the panel.
  auto* horizontal = new QFrame(panel_);
  horizontal->setObjectName(QStringLiteral("BevelHorizontal"));
  horizontal->setFrameShape(QFrame::HLine);
  horizontal->setFrameShadow(QFrame::Raised);
  horizontal->setGeometry(1, 129, 440, 2);
  auto* vertical = new QFrame(panel_);
  vertical->setObjectName(QStringLiteral("BevelVertical"));
  vertical->setFrameShape(QFrame::VLine);
  vertical->setFrameShadow(QFrame::Raised);
  vertical->setGeometry(243, 129, 2, 200);

  // Lower right: blessing, flags, poison.
  blessingState_ = MakeList(panel_, "ComboBoxBlessingState", QRect(253, 140, 105, kRowHeight),
                            ToStringList(tovarin::kBlessingStates), 4);
  for (std::size_t i = 0; i < Layout::Flags.size(); ++i) {
    const FlagField& f = Layout::Flags[i];
    flags_[i] = MakeCheckBox(panel_, f.Name, QString::fromLatin1(f.Caption), f.Place);
    connect(flags_[i], &QCheckBox::clicked, this, f.Click);
  }
  // Only the first box is a stop of the Tab key; the arrow keys go round the six, and a click
  // reaches any of them.
  new FlagBoxNavigator(this, std::vector<QCheckBox*>(flags_.begin(), flags_.end()), FlagBoxNavigator::Ends::Wrap);

  // The code lists: data only, never seen, never focused.
  objects_.Codes = MakeLookupList(panel_, "ComboBoxObjectIndex", QRect(392, 8, 41, kRowHeight), objects.Codes);
  monsters_.Codes = MakeLookupList(panel_, "ComboBoxMonsterIndex", QRect(384, 37, 41, kRowHeight), monsters.Codes);
  spellbooks_.Codes =
      MakeLookupList(panel_, "ComboBoxEquipmentSpellbookIndex", QRect(392, 45, 41, kRowHeight), spellbooks.Codes);

  // Item navigation, to the right of the panel.
  struct Navigation {
    const char* Name;
    const char* Picture;
    const char* Hint;
    const char* SpokenName;  // what a screen reader calls the button, which shows only a picture
    int Left;
    void (Page::*Click)();
  };
  const std::array<Navigation, 4> navigation = {{
      {"BitBtnFirst", ":/icons/first.png", "Show first item", "First item", 479, &Page::BitBtnFirstClick},
      {"BitBtnPrevious", ":/icons/previous.png", "Show previous item", "Previous item", 504,
       &Page::BitBtnPreviousClick},
      {"BitBtnNext", ":/icons/next.png", "Show next item", "Next item", 529, &Page::BitBtnNextClick},
      {"BitBtnLast", ":/icons/last.png", "Show last item", "Last item", 554, &Page::BitBtnLastClick},
  }};
  std::array<QPushButton*, 4> buttons{};
  for (std::size_t i = 0; i < navigation.size(); ++i) {
    const Navigation& n = navigation[i];
    auto* button = new QPushButton(sheet);
    button->setObjectName(QString::fromLatin1(n.Name));
    button->setGeometry(n.Left, 10, 25, 25);
    OnFirstShow(button, [button, picture = QString::fromLatin1(n.Picture)] { button->setIcon(QIcon(picture)); });
    button->setIconSize(QSize(16, 16));
    button->setToolTip(QString::fromLatin1(n.Hint));
    NameControl(button, QString::fromLatin1(n.SpokenName));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, n.Click);
    buttons[i] = button;
  }
  MakeCaption(sheet, QStringLiteral("Item Number:"), QRect(480, 46, 70, 17), false, "LabelItemNumber1");
  itemNumber_ = MakeCaption(sheet, QString(), QRect(552, 46, 45, 17), false, "LabelItemNumber2");

  // Screen readers hear each field by its caption, and the uncaptioned controls by what they do.
  for (std::size_t i = 0; i < kCaptions.size(); ++i) {
    for (const char* field : kCaptions[i].Fields) {
      if (field) NameAfterCaption(captions[i], panel_->findChild<QWidget*>(QString::fromLatin1(field)));
    }
  }
  NameControl(objects_.Names, QStringLiteral("Object"));
  NameControl(spins_[ModifierOrReadTimes], QStringLiteral("Modifier"));

  // Tab order: through the panel, then the four buttons.
  const std::vector<QWidget*> order = {objects_.Names,
                                       monsters_.Names,
                                       spellbooks_.Names,
                                       editName_,
                                       spins_[Instances],
                                       attributeModified_,
                                       spins_[ModifierOrReadTimes],
                                       spins_[Charge],
                                       spins_[PVModifier],
                                       spins_[DVModifier],
                                       spins_[MeleeHitBonus],
                                       spins_[MeleeDamageBonus],
                                       spins_[MissileHitBonus],
                                       spins_[MissileDamageBonus],
                                       blessingState_,
                                       flags_[BlessingStateKnown],
                                       spins_[Poisoned],
                                       buttons[0],
                                       buttons[1],
                                       buttons[2],
                                       buttons[3]};
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);

  // Names and codes: a pick in a name list, never a selection made from code.
  connect(objects_.Names, &QComboBox::activated, this, &EquipmentPage::ComboBoxObjectNameChange);
  connect(monsters_.Names, &QComboBox::activated, this, &EquipmentPage::ComboBoxMonsterTypeChange);
  connect(spellbooks_.Names, &QComboBox::activated, this, &EquipmentPage::ComboBoxSpellbookTypeChange);
  connect(attributeModified_, &QComboBox::activated, this, &EquipmentPage::ComboBoxAttributeModifiedChange);
  connect(blessingState_, &QComboBox::activated, this, &EquipmentPage::ComboBoxBlessingStateChange);
  connect(editName_, &QLineEdit::textEdited, this, &EquipmentPage::EditNameChange);
  fields_.BindText(editName_, [this] { return At(tovarin::kCustomNameOffset); });

  // Undo shows the item of the value it takes back, at the control the item's class shows it in.
  using F = ItemField;
  const std::vector<std::pair<QWidget*, int>> places = {
      {objects_.Names, static_cast<int>(F::ObjectCode)},  {editName_, tovarin::kCustomNameOffset},
      {monsters_.Names, static_cast<int>(F::Subtype)},    {spellbooks_.Names, static_cast<int>(F::Subtype)},
      {attributeModified_, static_cast<int>(F::Subtype)}, {blessingState_, static_cast<int>(F::BlessingState)},
  };
  for (const auto& [control, offset] : places) AddItemPlace(control, offset);
  for (std::size_t i = 0; i < Layout::Spins.size(); ++i)
    AddItemPlace(spins_[i], static_cast<int>(Layout::Spins[i].Field));
  for (std::size_t i = 0; i < Layout::Flags.size(); ++i)
    AddItemPlace(flags_[i], static_cast<int>(Layout::Flags[i].Field));

  // Every control writes through into the record, so there is nothing to collect before a save.
  fields_.AddDisplayStep(tovarin::DataPart::Equipment, [this](bool keep) { Display(keep); });
}

// ---- Showing --------------------------------------------------------------------------------

void EquipmentPage::Display(bool keepItem) {
  for (const CodePair* pair : {&objects_, &monsters_, &spellbooks_}) pair->Codes->hide();
  GoToItem(keepItem && CurrentItem < fields_.Model().ItemCount() ? CurrentItem : 0);
}

void EquipmentPage::GoToItem(int index) {
  ReleaseItemFocus();
  const std::int32_t count = fields_.Model().ItemCount();
  CurrentItem = static_cast<std::uint16_t>(std::clamp(index, 0, std::max(count - 1, 0)));
  RefreshItemPage();
}

void EquipmentPage::ReleaseItemFocus() {
  QWidget* window = panel_->window();
  QWidget* focused = window->focusWidget();
  if (!focused) return;
  const std::array<QWidget*, 6> dependent = {editName_,          monsters_.Names, spellbooks_.Names,
                                             attributeModified_, spins_[Charge],  spins_[ModifierOrReadTimes]};
  const bool inDependent = std::any_of(dependent.begin(), dependent.end(), [focused](QWidget* control) {
    return control == focused || control->isAncestorOf(focused);
  });
  if (!inDependent) return;
  fields_.LeaveActiveField();
  if (objects_.Names->isVisible())
    objects_.Names->setFocus(Qt::OtherFocusReason);
  else
    window->setFocus(Qt::OtherFocusReason);
}

void EquipmentPage::CutNameToLimit() {
  if (editName_->text().size() <= tovarin::kCustomNameMaxLength) return;
  const int cursor = std::min<int>(editName_->cursorPosition(), tovarin::kCustomNameMaxLength);
  editName_->setText(editName_->text().left(tovarin::kCustomNameMaxLength));
  editName_->setMaxLength(tovarin::kCustomNameMaxLength);
  editName_->setCursorPosition(cursor);
  EditNameChange(editName_->text());
}

bool EquipmentPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editName_) {
    if (event->type() == QEvent::ContextMenu) {
      CutNameToLimit();  // its menu offers to paste and delete
    } else if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      const bool types = !text.isEmpty() && text.at(0).isPrint() &&
                         !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
      const bool edits = types || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                         key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
                         key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
      if (edits) CutNameToLimit();
    }
  }
  return QObject::eventFilter(watched, event);
}

bool EquipmentPage::HasItem() const { return fields_.Model().HasItem(CurrentItem); }

std::int32_t EquipmentPage::Value(tovarin::ItemField field) const {
  return fields_.Model().ItemValue(CurrentItem, *tovarin::EditableItemField(field));
}

void EquipmentPage::Store(tovarin::ItemField field, std::int32_t value) {
  fields_.Record(At(static_cast<int>(field)),
                 [&] { fields_.Model().CommitItem(CurrentItem, *tovarin::EditableItemField(field), value); });
}

tovarin::ValueRef EquipmentPage::At(int offset) const {
  for (const tovarin::ItemFieldRule& field : tovarin::kEditableItemFields)
    if (field.Offset == offset) return {nullptr, CurrentItem, &field};
  return {};
}

void EquipmentPage::AddItemPlace(QWidget* control, int offset) {
  fields_.AddPlace(control, [this, control, offset](const tovarin::ValueRef& value) {
    if (!value.IsItem() || value.ItemField->Offset != offset || !fields_.Model().HasItem(value.Item)) return false;
    if (value.Item != CurrentItem) GoToItem(value.Item);
    return control->isVisibleTo(panel_);
  });
}

void EquipmentPage::SelectCode(const CodePair& pair, std::int32_t code) {
  const QString text = QString::fromStdString(tovarin::FormatHexCode(code, pair.Width));
  const int row = pair.Codes->findText(text, Qt::MatchFixedString);  // the first row, ignoring case
  pair.Names->setCurrentIndex(row);
  pair.Codes->setCurrentIndex(pair.Names->currentIndex());
}

std::int32_t EquipmentPage::CodeOfRow(const CodePair& pair, int row) {
  pair.Codes->setCurrentIndex(row);
  return tovarin::ParseHexCode(pair.Codes->itemText(row).toStdString());
}

void EquipmentPage::ShowItem() {
  if (!HasItem()) return;
  using F = ItemField;
  const FieldBindings::ShowingScope showing(fields_);

  itemNumber_->setText(QStringLiteral("%1/%2").arg(CurrentItem + 1).arg(fields_.Model().ItemCount()));
  SelectCode(objects_, Value(F::ObjectCode));

  // A stored name may fill all 32 bytes of its field; it shows whole until the player edits it.
  const QString name = Latin1(fields_.Model().ShownItemName(CurrentItem));
  editName_->setMaxLength(std::max<int>(tovarin::kCustomNameMaxLength, static_cast<int>(name.size())));
  editName_->setText(name);
  editName_->setCursorPosition(0);  // a name too long for the field shows from its start, as typed

  const std::int32_t subtype = Value(F::Subtype);
  SelectCode(spellbooks_, subtype);
  SelectCode(monsters_, subtype);
  spins_[Instances]->setValue(Value(F::Instances));
  attributeModified_->setCurrentIndex(subtype >= 0 && subtype < attributeModified_->count() ? subtype : -1);

  spins_[Charge]->setValue(Value(F::Charge));
  spins_[ModifierOrReadTimes]->setMinimum(kSignedMinimum);
  spins_[ModifierOrReadTimes]->setValue(Value(F::ModifierOrTimesRead));
  for (Spin s : {PVModifier, DVModifier, MeleeHitBonus, MeleeDamageBonus, MissileHitBonus, MissileDamageBonus})
    spins_[s]->setValue(Value(Layout::Spins[s].Field));

  const std::int32_t blessing = Value(F::BlessingState);
  blessingState_->setCurrentIndex(blessing >= 0 && blessing < blessingState_->count() ? blessing : -1);

  for (std::size_t i = 0; i < Layout::Flags.size(); ++i) flags_[i]->setChecked(Value(Layout::Flags[i].Field) != 0);

  spins_[Poisoned]->setValue(Value(F::Poisoned));
}

void EquipmentPage::RefreshItemPage() {
  if (!HasItem()) return;
  ShowItem();
  // The Latin-1 bytes of the shown name, as the game spells it; empty when no row is selected.
  const QByteArray name = objects_.Names->currentText().toLatin1();
  const std::string_view text(name.constData(), static_cast<std::size_t>(name.size()));
  const tovarin::ItemClass itemClass = tovarin::ClassifyObjectName(text);
  const ClassControls shown = ControlsOf(itemClass, tovarin::HasSpeedWord(text));

  labelName_->setVisible(shown.Name);
  editName_->setVisible(shown.Name);
  labelType_->setVisible(shown.Type);
  monsters_.Names->setVisible(shown.Monster);
  spellbooks_.Names->setVisible(shown.Spellbook);
  labelTimesRead_->setVisible(shown.TimesRead);
  labelCharge_->setVisible(shown.Charge);
  spins_[Charge]->setVisible(shown.Charge);
  labelSpeed_->setVisible(shown.Speed);
  attributeModified_->setVisible(shown.Attribute);
  spins_[ModifierOrReadTimes]->setVisible(shown.Modifier);
  // The shared field is named after the caption it shows with.
  NameControl(spins_[ModifierOrReadTimes], shown.TimesRead ? NameOfCaption(labelTimesRead_->text())
                                           : shown.Speed   ? NameOfCaption(labelSpeed_->text())
                                                           : QStringLiteral("Modifier"));
  // A spellbook is read 0 times or more. The shown value stays as it is until the user changes
  // or leaves the field.
  const std::optional<tovarin::ValueShape> modifier = tovarin::ItemFieldShape(
      *tovarin::FindItemFieldRule("ModifierOrTimesRead"), itemClass, tovarin::HasSpeedWord(text));
  spins_[ModifierOrReadTimes]->setMinimum(modifier ? modifier->Minimum : kSignedMinimum);
}

// ---- Editing --------------------------------------------------------------------------------

void EquipmentPage::ComboBoxObjectNameChange(int row) {
  if (!HasItem() || row < 0) return;
  const std::int32_t code = CodeOfRow(objects_, row);
  if (code < 0) return;
  Store(ItemField::ObjectCode, code);  // a new object kind resets the record
  RefreshItemPage();
}

void EquipmentPage::EditNameChange(const QString& text) {
  if (!HasItem()) return;
  const QByteArray bytes = text.toLatin1();
  fields_.Record(At(tovarin::kCustomNameOffset), [&] {
    fields_.Model().CommitItemName(CurrentItem,
                                   std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  });
}

void EquipmentPage::ComboBoxMonsterTypeChange(int row) {
  if (!HasItem() || row < 0) return;
  const std::int32_t code = CodeOfRow(monsters_, row);
  if (code >= 0) Store(ItemField::Subtype, code);
}

void EquipmentPage::ComboBoxSpellbookTypeChange(int row) {
  if (!HasItem() || row < 0) return;
  const std::int32_t code = CodeOfRow(spellbooks_, row);
  if (code >= 0) Store(ItemField::Subtype, code);
}

void EquipmentPage::ComboBoxAttributeModifiedChange(int row) {
  if (HasItem() && row >= 0) Store(ItemField::Subtype, row);
}

void EquipmentPage::ComboBoxBlessingStateChange(int row) {
  if (HasItem() && row >= 0) Store(ItemField::BlessingState, row);
}

// Each keystroke and arrow step stores the value the field reads; leaving it stores the value
// normalised, as its text then changes once more.
void EquipmentPage::StoreSpinEdit(Spin spin) {
  if (fields_.Showing() || !HasItem()) return;
  Store(Layout::Spins[spin].Field, spins_[spin]->value());
}

void EquipmentPage::SpinEditInstancesChange() { StoreSpinEdit(Instances); }
void EquipmentPage::SpinEditChargeChange() { StoreSpinEdit(Charge); }
void EquipmentPage::SpinEditModifierOrReadTimesChange() { StoreSpinEdit(ModifierOrReadTimes); }
void EquipmentPage::SpinEditPVModifierChange() { StoreSpinEdit(PVModifier); }
void EquipmentPage::SpinEditDVModifierChange() { StoreSpinEdit(DVModifier); }
void EquipmentPage::SpinEditMeleeHitBonusChange() { StoreSpinEdit(MeleeHitBonus); }
void EquipmentPage::SpinEditMeleeDamageBonusChange() { StoreSpinEdit(MeleeDamageBonus); }
void EquipmentPage::SpinEditMissileHitBonusChange() { StoreSpinEdit(MissileHitBonus); }
void EquipmentPage::SpinEditMissileDamageBonusChange() { StoreSpinEdit(MissileDamageBonus); }
void EquipmentPage::SpinEditPoisonedChange() { StoreSpinEdit(Poisoned); }

void EquipmentPage::StoreFlag(Flag flag) {
  if (HasItem()) Store(Layout::Flags[flag].Field, tovarin::FlagValue(flags_[flag]->isChecked()));
}

void EquipmentPage::CheckBoxBlessingStateKnownClick() { StoreFlag(BlessingStateKnown); }
void EquipmentPage::CheckBoxIdentifiedClick() { StoreFlag(Identified); }
void EquipmentPage::CheckBoxUnpaidClick() { StoreFlag(Unpaid); }
void EquipmentPage::CheckBoxRustyClick() { StoreFlag(Rusty); }
void EquipmentPage::CheckBoxBrokenClick() { StoreFlag(Broken); }
void EquipmentPage::CheckBoxCookedClick() { StoreFlag(Cooked); }

// ---- Stepping through the records ----------------------------------------------------------
// The buttons are never disabled; each redraws the page, also when the item stays the same.

void EquipmentPage::BitBtnFirstClick() { GoToItem(0); }

void EquipmentPage::BitBtnPreviousClick() { GoToItem(CurrentItem - 1); }

void EquipmentPage::BitBtnNextClick() { GoToItem(CurrentItem + 1); }

void EquipmentPage::BitBtnLastClick() { GoToItem(fields_.Model().ItemCount() - 1); }
