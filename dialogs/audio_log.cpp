// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
#include "dialogs/audio_log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace tovarin {

Q_LOGGING_CATEGORY(AudioLog, "tovarin.audio", QtWarningMsg)

namespace {

// The ALSA library's error handler, as snd_lib_error_set_handler takes it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler handler);

void AlsaError(const char* file, int line, const char* function, int err, const char* fmt, ...) {
  if (!AudioLog().isDebugEnabled()) return;
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
  va_end(args);
  char where[256];
  std::snprintf(where, sizeof where, "ALSA %s:%d (%s), error %d", file ? file : "?", line, function ? function : "?",
                err);
  LogAudio(where, text);
}

}  // namespace

void QuietAlsa() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The library comes with the synthesiser's audio drivers; it is only looked up, never loaded here.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(AlsaError);
    dlclose(alsa);  // only drops the reference this lookup took
  });
}

void LogAudio(const char* source, const char* text) { qCDebug(AudioLog, "%s: %s", source, text); }

}  // namespace tovarin
