// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// What each control of the window can change in the savefile, for tests that drive whole editing
// sessions: the bytes a control edits, given what the window shows at the moment the player goes
// into it.
#pragma once

#include <cstdint>
#include <vector>

class QWidget;
class SpinEdit;
class TFormMain;

namespace tovarin::test {

struct EditedBytes {
  std::int64_t Offset = 0;
  std::int64_t Length = 0;
  const SpinEdit* Field = nullptr;  // the numeric field that edits a single int32, else null
};

// The bytes that `control` (or the control it is part of) edits while the window shows what it
// shows now; empty for controls that edit nothing (navigation, the tab header, the window).
std::vector<EditedBytes> BytesEditedBy(const TFormMain& window, const QWidget* control);

}  // namespace tovarin::test
