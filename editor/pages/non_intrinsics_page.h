// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The character's temporary conditions: eleven status counters (-1 means permanent), bleeding and
// speed boost.
#pragma once

#include <QObject>

class FieldBindings;
class QWidget;

class NonIntrinsicsPage : public QObject {
  Q_OBJECT

 public:
  NonIntrinsicsPage(QWidget* sheet, FieldBindings& fields);
};
