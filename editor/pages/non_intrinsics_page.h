// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The character's temporary conditions: eleven status counters (-1 means permanent), bleeding and
// speed boost.
#pragma once

#include <QObject>
#include <array>

class EditorContext;
class QWidget;
class SpinEdit;

class NonIntrinsicsPage : public QObject {
  Q_OBJECT

 public:
  NonIntrinsicsPage(QWidget* sheet, EditorContext& context);

 private:
  void Display();
  void Collect();

  EditorContext& context_;
  std::array<SpinEdit*, 13> edits_{};  // in the order of the block's fields
};
