// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Preloaded into a program by the tests (LD_PRELOAD): counts the program's calls of write, pwrite
// and pwrite64 and ends the program at once (_exit, no clean-up, as a kill does) right before the
// call numbered TOVARIN_KILL_AT_WRITE makes it to the system. Without that variable it only passes
// the calls on.
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

// The exit status of a program ended here.
constexpr int kKilled = 86;

std::atomic<long> calls{0};

long KillAt() {
  static const long at = [] {
    const char* value = std::getenv("TOVARIN_KILL_AT_WRITE");
    return value != nullptr ? std::strtol(value, nullptr, 10) : 0L;
  }();
  return at;
}

void Count() {
  const long at = KillAt();
  if (at > 0 && calls.fetch_add(1) + 1 >= at) ::_exit(kKilled);
}

template <class Function> Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t count) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
  Count();
  return next(fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  Count();
  return next(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
  static const auto next = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  Count();
  return next(fd, buffer, count, offset);
}

}  // extern "C"
