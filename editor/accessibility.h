// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What screen readers are told about the window's controls (through Qt's accessibility layer,
// which AT-SPI and Orca read on Linux): every control is named by the caption a sighted player
// reads beside it, numeric fields are spin boxes with a value and their range hint as their
// description, lists report their chosen row, and the page tabs are a tab list.
#pragma once

#include <QString>

class QLabel;
class QWidget;

// Installs, once, the factory that describes the window's own controls (numeric fields, lists,
// the History arrows, the page tabs) to screen readers. The controls call it when they are made.
void InstallAccessibleControls();

// The name a caption gives its control: without the access-key marks, the closing colon and
// enclosing quotes ("&Level:" -> "Level", "\"Max. HP\":" -> "Max. HP").
QString NameOfCaption(const QString& caption);

// Names a control for screen readers; a numeric field's text box, which takes the focus, carries
// the same name.
void NameControl(QWidget* control, const QString& name);
// The caption beside a control names it, and is its buddy.
void NameAfterCaption(QLabel* caption, QWidget* control);
// A numeric field's range hint, read out as its description.
void DescribeControl(QWidget* control, const QString& description);
// Names every control in `root` that takes the keyboard focus or is a button and has no name yet
// (and no caption of its own, as a check box has) after its object name, without the kind prefix,
// words split: "ComboBoxHistoryOption" -> "History option".
void NameUncaptionedControls(QWidget* root);
// The name of a control without a caption, from its object name as above.
QString NameOfObjectName(const QString& objectName);
