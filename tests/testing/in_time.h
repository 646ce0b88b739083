// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// A step that could block (opening a pipe, a device) run aside, so that a block fails the test
// instead of hanging it.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace tovarin::test {

// Runs `work` on a thread of its own and waits at most a minute for it. A step that blocks is left
// behind and ends with the process (a std::async future would wait for it when destroyed). The
// wait is long, for a busy machine running Wine; the test waits that long only when a step blocks.
#ifdef _WIN32
// On Windows the thread and the wait are the system's own: under Wine, a wait through MinGW's
// std::future::wait_for now and then ran out its whole time at a random step that does not block.
inline DWORD WINAPI RunStep(void* argument) {
  const std::unique_ptr<std::function<void()>> step(static_cast<std::function<void()>*>(argument));
  (*step)();
  return 0;
}

inline bool FinishesInTime(std::function<void()> work) {
  auto held = std::make_unique<std::function<void()>>(std::move(work));
  const HANDLE thread = ::CreateThread(nullptr, 0, RunStep, held.get(), 0, nullptr);
  if (thread == nullptr) return false;
  (void)held.release();  // the thread's now
  const bool finished = ::WaitForSingleObject(thread, 60 * 1000) == WAIT_OBJECT_0;
  ::CloseHandle(thread);
  return finished;
}
#else
inline bool FinishesInTime(std::function<void()> work) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  std::thread([work = std::move(work), done] {
    work();
    done->set_value();
  }).detach();
  return finished.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
}
#endif

}  // namespace tovarin::test
