// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The program's environment variables as UTF-8 text, on every system (Windows keeps them in
// UTF-16, which the C library's getenv gives in the machine's code page).
#pragma once

#include <optional>
#include <string>

namespace tovarin {

// The value of the variable; nothing when it is not set.
std::optional<std::string> EnvironmentVariable(const std::string& name);

}  // namespace tovarin
