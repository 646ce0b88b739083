// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Tovarin-32 developers
// The UTC offset from the local calendar time alone, the same on every system.
#include "savefile/local_time.h"

namespace tovarin {
namespace {

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yearOfEra = year - era * 400;
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

}  // namespace

long UtcOffsetAt(std::time_t seconds) {
  std::tm local{};
  if (!LocalTimeAt(seconds, local)) return 0;
  // The local calendar time read as if it were UTC, less the moment itself.
  const long long asUtc = DaysFromCivil(local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday) * 86400LL +
                          local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec;
  return static_cast<long>(asUtc - static_cast<long long>(seconds));
}

}  // namespace tovarin
