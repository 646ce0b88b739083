// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "savefile/wide_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tovarin {
namespace {

// Names as a player's savefiles have them, and the UTF-16 Windows gives them.
TEST(WideText, NamesGoOverToUtf16AndBack) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"character.svg", u"character.svg"},
      {"Zo\xC3\xAB.svg", u"Zo\u00EB.svg"},
      {"C:\\Spiele\\Ulvane\\\xE5\x8B\x87\xE8\x80\x85.svg", u"C:\\Spiele\\Ulvane\\\u52C7\u8005.svg"},
      {"\xF0\x9F\x90\x89.svg", u"\U0001F409.svg"},  // beyond the first plane: a surrogate pair
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", u"\uFFFF\U0010FFFF"},
      // Lone surrogates, which Windows allows in a name, as their three bytes.
      {"\xED\xA0\x80.svg", std::u16string{0xD800, u'.', u's', u'v', u'g'}},
      {"a\xED\xBF\xBF", std::u16string{u'a', 0xDFFF}},
      {"\xED\xB0\x80\xED\xA0\x80", std::u16string{0xDC00, 0xD800}},  // trail before lead: no pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const std::optional<std::u16string> wide = Utf16Of(c.utf8);
    EXPECT_TRUE(wide.has_value());
    if (wide) {
      EXPECT_EQ(*wide, c.utf16);
    }
    EXPECT_EQ(Utf8Of(c.utf16), c.utf8);
  }
}

// Bytes that are no UTF-8 name no file: a conversion that guessed would open another one.
TEST(WideText, RefusesBytesThatAreNoText) {
  const std::string cases[] = {
      "Zo\xEB.svg",                // Latin-1
      "\x80",                      // a continuation byte alone
      "\xC3",                      // cut off
      "\xE5\x8B",                  // cut off
      "\xC0\xAF",                  // overlong "/"
      "\xE0\x80\xAF",              // overlong "/"
      "\xF0\x82\x82\xAC",          // overlong
      "\xF4\x90\x80\x80",          // beyond U+10FFFF
      "\xF8\x88\x80\x80\x80",      // five bytes
      "\xED\xA0\xBD\xED\xB0\x89",  // a surrogate pair written as two characters
  };
  for (const std::string& c : cases) EXPECT_FALSE(Utf16Of(c).has_value()) << testing::PrintToString(c);
}

// Every UTF-16 text, lone surrogates and pairs included, comes back from its UTF-8 unchanged.
TEST(WideText, EveryUtf16TextSurvivesTheWayThereAndBack) {
  const char16_t units[] = {u'a', 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF};
  for (const char16_t a : units) {
    for (const char16_t b : units) {
      for (const char16_t c : units) {
        const std::u16string text{a, b, c};
        const std::optional<std::u16string> back = Utf16Of(Utf8Of(text));
        EXPECT_TRUE(back.has_value());
        if (back) {
          EXPECT_EQ(*back, text);
        }
      }
    }
  }
}

TEST(WideText, PathsKeepTheirText) {
  for (const std::string text : {"character.svg", "Zo\xC3\xAB.svg", "Spiele/Ulvane/\xE5\x8B\x87\xE8\x80\x85.svg"}) {
    const std::filesystem::path path = NativePath(text);
    EXPECT_EQ(PathText(path), text);
    EXPECT_EQ(PathText(path.filename()), PathText(NativePath(text.substr(text.rfind('/') + 1))));
  }
#ifdef _WIN32
  EXPECT_EQ(NativePath("Zo\xC3\xAB.svg").wstring(), L"Zo\u00EB.svg");
  EXPECT_TRUE(NativePath("Zo\xEB.svg").empty());
#else
  // Any bytes name a file here, as the system takes them.
  EXPECT_EQ(NativePath("Zo\xEB.svg").native(), "Zo\xEB.svg");
#endif
}

}  // namespace
}  // namespace tovarin
