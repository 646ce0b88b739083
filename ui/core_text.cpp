// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "ui/core_text.h"

#include <string_view>

namespace tovarin::ui {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view bytes) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the allowed range of the second byte
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;   // no overlong forms
    if (lead == 0xed) high = 0x9f;  // no surrogates
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
  }
  return length;
}

}  // namespace

QString FromCoreText(const std::string& text) {
  QString shown;
  shown.reserve(static_cast<qsizetype>(text.size()));
  std::string_view rest(text);
  while (!rest.empty()) {
    // The longest run of well-formed UTF-8, then a byte that is not, which stands for itself.
    std::size_t run = 0;
    while (run < rest.size()) {
      const std::size_t length = Utf8SequenceAt(rest.substr(run));
      if (length == 0) break;
      run += length;
    }
    shown += QString::fromUtf8(rest.data(), static_cast<qsizetype>(run));
    if (run < rest.size()) {
      shown += QChar(static_cast<unsigned char>(rest[run]));
      ++run;
    }
    rest.remove_prefix(run);
  }
  return shown;
}

}  // namespace tovarin::ui
