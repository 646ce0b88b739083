// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// Where the audio libraries' own diagnostics go: the logging category "tovarin.audio", off unless
// turned on, for example with QT_LOGGING_RULES="tovarin.audio.debug=true". The terminal stays
// quiet on a computer without a sound card.
#pragma once

#include <QLoggingCategory>

namespace tovarin {

Q_DECLARE_LOGGING_CATEGORY(AudioLog)

// Sends what the ALSA library would print on the terminal (a missing sound card, say) to AudioLog.
// Once per process; nothing when the library is not loaded.
void QuietAlsa();

// One diagnostic line of an audio library.
void LogAudio(const char* source, const char* text);

}  // namespace tovarin
