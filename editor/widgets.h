// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Factories for the controls every page uses, so each page is a table of placements.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QWidget;
class SpinEdit;
namespace tovarin {
struct FieldRule;
}

template <std::size_t N> QStringList ToStringList(const std::array<std::string_view, N>& items) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(N));
  for (std::string_view s : items) list << QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  return list;
}

// A panel with a lowered bevel, or a raised one.
QFrame* MakePanel(QWidget* parent, const char* objectName, const QRect& geometry, bool raised = false);
// A caption; right-aligned captions end at geometry.right().
QLabel* MakeCaption(QWidget* parent, const QString& text, const QRect& geometry, bool rightAligned = false,
                    const char* objectName = nullptr);
// A pick-only drop-down list (a PickList, pick_list.h) showing `rowsShown` rows when dropped down;
// its value is the row index.
QComboBox* MakeList(QWidget* parent, const char* objectName, const QRect& geometry, const QStringList& items,
                    int rowsShown, bool buttonFace = false);
// A list that only holds data: never shown, never focused.
QComboBox* MakeLookupList(QWidget* parent, const char* objectName, const QRect& geometry, const QStringList& items);
SpinEdit* MakeSpinEdit(QWidget* parent, const char* objectName, const QRect& geometry, std::int32_t minimum,
                       std::int32_t maximum, const QString& tooltip = {});

// Every field of a page is bound to the core's rule of its value (savefile/fields.h), found by the
// value's edit name ("Stats.Level"); a name without a rule is a programming error.
const tovarin::FieldRule& RuleNamed(std::string_view editName);
// A spin edit with the range of the rule's value.
SpinEdit* MakeSpinEdit(QWidget* parent, const char* objectName, const QRect& geometry, const tovarin::FieldRule& rule,
                       const QString& tooltip = {});
// The entries of a list rule, row by row.
QStringList ListItems(const tovarin::FieldRule& rule);
QCheckBox* MakeCheckBox(QWidget* parent, const char* objectName, const QString& caption, const QRect& geometry,
                        const QString& tooltip = {});
// Runs `action` once, when `widget` is first shown: for work that only seeing the widget needs
// (reading a picture, measuring a caption), so that the pages nobody has opened yet cost nothing
// when the window opens.
void OnFirstShow(QWidget* widget, std::function<void()> action);

// A 32 x 32 decorative picture from the resources, with a tooltip naming it and its artist; the
// picture is read when the label is first shown.
QLabel* MakePicture(QWidget* parent, const char* objectName, const QPoint& topLeft, const QString& resource,
                    const QString& tooltip);
