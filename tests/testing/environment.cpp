// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "tests/testing/environment.h"

#include <stdlib.h>

#include <stdexcept>

#include "savefile/environment.h"
#include "savefile/wide_text.h"

namespace tovarin::test {
namespace {

#ifdef _WIN32
// Converts UTF-8 to UTF-16 with Utf16Of and copies the units one to one, since wchar_t is 16 bits
// on Windows. Text that is not UTF-8 throws invalid_argument, which names the text.
std::wstring Wide(const std::string& text) {
  const std::optional<std::u16string> wide = Utf16Of(text);
  if (!wide) throw std::invalid_argument("not UTF-8: " + text);
  return std::wstring(wide->begin(), wide->end());
}
#endif

}  // namespace

std::optional<std::string> Variable(const std::string& name) { return EnvironmentVariable(name); }

void SetVariable(const std::string& name, const std::string& value) {
#ifdef _WIN32
  // An empty value would remove the variable there.
  if (value.empty()) throw std::invalid_argument("Windows keeps no empty variable: " + name);
  if (::_wputenv_s(Wide(name).c_str(), Wide(value).c_str()) != 0) throw std::runtime_error("cannot set " + name);
#else
  // The overwrite flag 1 replaces a value that is already set.
  if (::setenv(name.c_str(), value.c_str(), 1) != 0) throw std::runtime_error("cannot set " + name);
#endif
}

// On Windows, unsetting is done by setting the empty string. Failures are ignored on both systems.
void UnsetVariable(const std::string& name) {
#ifdef _WIN32
  ::_wputenv_s(Wide(name).c_str(), L"");
#else
  ::unsetenv(name.c_str());
#endif
}

// old_ is read before the change, so the destructor can restore it. A variable that was absent is
// unset again rather than set to empty.
ScopedVariable::ScopedVariable(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), old_(Variable(name_)) {
  if (value) {
    SetVariable(name_, *value);
  } else {
    UnsetVariable(name_);
  }
}

ScopedVariable::~ScopedVariable() {
  if (old_) {
    SetVariable(name_, *old_);
  } else {
    UnsetVariable(name_);
  }
}

}  // namespace tovarin::test
