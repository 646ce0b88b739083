// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// One editing session without a window, for the tests of the load, save, reload and close steps.
#pragma once

#include <string>
#include <vector>

#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/state.h"

namespace tovarin::test {

// One editing session without a window: the state, the window steps `Window` records or answers,
// a recorder for the messages, and the lifecycle that runs over them.
template <class Window> struct LifecycleSession {
  SavefileState state;
  Window window;
  MessageRecorder messages;
  Lifecycle lifecycle{state, window, messages};

  // The texts of the messages shown so far, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : messages.Messages) texts.push_back(m.Text);
    return texts;
  }
};

}  // namespace tovarin::test
