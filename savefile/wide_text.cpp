// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/wide_text.h"

#include <cstdint>

namespace tovarin {
namespace {

// A UTF-16 lead surrogate lies in D800..DBFF and a trail one in DC00..DFFF; only a lead followed
// by a trail forms a pair.
bool IsLeadSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrailSurrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Writes one value as 1 to 4 UTF-8 bytes by its size. A surrogate value below 0x10000 takes the
// three-byte form, which is how lone surrogates cross over. Example: U+00E9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::optional<std::u16string> Utf16Of(std::string_view utf8) {
  std::u16string out;
  // Each input byte yields at most one UTF-16 unit (a four-byte sequence gives two), so this
  // reservation is never exceeded.
  out.reserve(utf8.size());
  bool afterLead = false;  // the last unit written is a lone lead surrogate
  for (std::size_t at = 0; at < utf8.size();) {
    const auto first = static_cast<std::uint8_t>(utf8[at]);
    std::size_t length = 0;
    std::uint32_t c = 0;
    std::uint32_t least = 0;  // the smallest value of that length: no overlong forms
    if (first < 0x80) {
      length = 1, c = first;
    } else if ((first & 0xE0) == 0xC0) {
      length = 2, c = first & 0x1Fu, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
      length = 3, c = first & 0x0Fu, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
      length = 4, c = first & 0x07u, least = 0x10000;
    } else {
      return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before its continuation bytes are read.
    if (at + length > utf8.size()) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<std::uint8_t>(utf8[at + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3Fu);
    }
    // Refuses overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (c < least || c > 0x10FFFF) return std::nullopt;
    // A trail surrogate right after a lead one would read back as one character: such a pair must
    // be written as that character.
    if (afterLead && IsTrailSurrogate(c)) return std::nullopt;
    if (c >= 0x10000) {
      // Example: U+1F600 minus 0x10000 is 0xF600; its top ten bits 0x3D give D83D and its low ten
      // bits 0x200 give DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    // A supplementary character leaves this false, because only a decoded lone lead surrogate sets
    // it.
    afterLead = IsLeadSurrogate(c);
    at += length;
  }
  return out;
}

std::string Utf8Of(std::u16string_view utf16) {
  std::string out;
  // One unit gives at most three bytes, and a pair gives four bytes for its two units.
  out.reserve(utf16.size() * 3);
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    const std::uint32_t unit = utf16[at];
    if (IsLeadSurrogate(unit) && at + 1 < utf16.size() && IsTrailSurrogate(utf16[at + 1])) {
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (utf16[at + 1] - 0xDC00u));
      ++at;
    } else {
      AppendUtf8(out, unit);  // a character, or a lone surrogate as its three bytes
    }
  }
  return out;
}

#ifdef _WIN32
// The conversions below then copy units one for one between wchar_t and char16_t.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::filesystem::path NativePath(std::string_view text) {
  const std::optional<std::u16string> wide = Utf16Of(text);
  // Text that is not UTF-8 gives an empty path, which opens no file.
  if (!wide) return {};
  return std::filesystem::path(std::wstring(wide->begin(), wide->end()));
}

std::string PathText(const std::filesystem::path& path) {
  const std::wstring& native = path.native();
  return Utf8Of(std::u16string(native.begin(), native.end()));
}
#else
std::filesystem::path NativePath(std::string_view text) { return std::filesystem::path(text); }

std::string PathText(const std::filesystem::path& path) { return path.native(); }
#endif

}  // namespace tovarin
