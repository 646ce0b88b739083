// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// One editing session without a window, for the tests of the load, save, reload and close steps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "savefile/lifecycle.h"
#include "savefile/messages.h"
#include "savefile/state.h"

namespace tovarin::test {

// Window steps whose CollectAll makes the player's edits (`OnCollect`, when given).
class EditingWindow : public NullWindowSteps {
 public:
  void CollectAll() override {
    if (OnCollect) OnCollect();
  }
  std::function<void()> OnCollect;
};

// Answers every question with `Answer` and every other box with its escape answer, and records
// every box.
class ConfirmingAnswers : public MessageSink {
 public:
  Button Show(const Message& message) override {
    Messages.push_back(message);
    if (message.Kind == MessageKind::Confirmation) return Answer;
    return EscapeButton(message.Buttons);
  }
  std::vector<Message> Messages;
  Button Answer = ButtonYes;
};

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
