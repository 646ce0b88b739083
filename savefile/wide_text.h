// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The program keeps paths as UTF-8 text; Windows names files in UTF-16. A Windows file name may
// hold a lone surrogate, which no UTF-8 can say: it goes over as the three bytes it would take if
// it were a character (WTF-8), so that every name Windows gives survives the way there and back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovarin {

// The UTF-16 of UTF-8 text (lone surrogates allowed, as above); nothing when the bytes are no such
// text (a stray continuation byte, an overlong or cut-off sequence, a pair of surrogates written
// as two characters, a value beyond U+10FFFF).
std::optional<std::u16string> Utf16Of(std::string_view utf8);

// The UTF-8 of UTF-16 text; a lone surrogate becomes its three bytes.
std::string Utf8Of(std::u16string_view utf16);

// A path of the program's, as the system's file interfaces take it: on Windows from UTF-8 (an
// empty path, which names no file, when the text is no UTF-8), elsewhere the bytes as they are.
std::filesystem::path NativePath(std::string_view text);

// A path the system gave, as the program's text: the inverse of NativePath.
std::string PathText(const std::filesystem::path& path);

}  // namespace tovarin
