// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A step that could block (opening a pipe, a device) run aside, so that a block fails the test
// instead of hanging it.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace tovarin::test {

// Runs `work` on a thread of its own and waits at most a minute for it. A step that blocks is left
// behind and ends with the process (a std::async future would wait for it when destroyed). The
// wait is long, for a busy machine running Wine; the test waits that long only when a step blocks.
inline bool FinishesInTime(std::function<void()> work) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([work = std::move(work), done] {
    work();
    done->set_value();
  }).detach();
  return finished.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
}

}  // namespace tovarin::test
