/*
 * Converts between calendar dates and a count of 100-nanosecond ticks from 0001-01-01, and tells
 * the local and UTC time. Until SetLocalStart is called, LocalNow reads the system clock and adds
 * the zone's offset; afterwards it runs on from the set moment by Time::unscaledTime. UtcNow
 * follows the same choice, so both stay on one clock. FromTicks fills each DateTime handed out
 * here, so its fields and ticks agree.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace eng {
std::string DateTime::ToString() const {
  // A four-digit year gives 19 characters and the terminator. Milliseconds are dropped, and Parse
  // reads the same form back.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                second);
  return buf;
}

}  // namespace eng

namespace eng::Clock {
namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kEpochDays = 719162;

struct State {
  // Empty means the system clock is followed; both fields are set together.
  std::optional<int64_t> start_ticks;  // local ticks at unscaled time start_unscaled
  double start_unscaled = 0;
};

State& S() { return ProcessState::Get<State>(); }

int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the year before, so a leap day falls last: 1 March
  // has doy 0 and 1 January doy 306.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;  // days since 1970-01-01
}

int64_t SystemUnixMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t OffsetAt(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

int64_t UnixMicrosToTicks(int64_t us) { return (kEpochDays * 86400) * kTicksPerSecond + us * 10; }
}  // namespace

int64_t ToTicks(int year, int month, int day, int hour, int minute, int second, int ms) {
  int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + kEpochDays;
  int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return secs * kTicksPerSecond + int64_t(ms) * 10'000;
}

DateTime FromTicks(int64_t ticks) {
  DateTime d;
  d.ticks = ticks;
  int64_t secs = ticks / kTicksPerSecond;
  d.millisecond = int((ticks % kTicksPerSecond) / 10'000);
  int64_t days = secs / 86400 - kEpochDays;  // days since 1970-01-01
  int64_t rem = secs % 86400;
  d.hour = int(rem / 3600);
  d.minute = int(rem % 3600 / 60);
  d.second = int(rem % 60);
  // Sunday is 0: day 0 gives 11 % 7 = 4. Adding 11 keeps the sum positive for days before 1970,
  // where the remainder can be as low as -6.
  d.dayOfWeek = int(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  // civil_from_days
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d.day = int(doy - (153 * mp + 2) / 5 + 1);
  d.month = int(mp < 10 ? mp + 3 : mp - 9);
  d.year = int(int64_t(yoe) + era * 400 + (d.month <= 2));
  return d;
}

std::optional<DateTime> Parse(std::string_view text) {
  int y, mo, d, h, mi, s = 0;
  char tail;
  std::string t(text);
  // The final %c matches only when something follows the seconds, which makes n 7 and refuses the
  // text. With n at 5 the seconds are absent or malformed, so the second scan checks that nothing
  // follows the minutes.
  int n = std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail);
  if (n == 5) {
    if (std::sscanf(t.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5)
      return std::nullopt;
  } else if (n != 6) {
    return std::nullopt;
  }
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes kDays.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || s < 0 || s > 59)
    return std::nullopt;
  DateTime result = FromTicks(ToTicks(y, mo, d, h, mi, s));
  if (result.day != d) return std::nullopt;  // 29 February of a common year
  return result;
}

void SetLocalStart(const DateTime& local) {
  S().start_ticks = local.ticks;
  S().start_unscaled = Time::unscaledTime();
}

bool IsSet() { return S().start_ticks.has_value(); }

DateTime LocalNow() {
  const State& s = S();
  if (s.start_ticks) {
    double elapsed = Time::unscaledTime() - s.start_unscaled;
    // 2.5 seconds elapsed add 25,000,000 ticks.
    return FromTicks(*s.start_ticks + int64_t(elapsed * kTicksPerSecond));
  }
  int64_t us = SystemUnixMicros();
  return FromTicks(UnixMicrosToTicks(us + OffsetAt(std::time_t(us / 1'000'000)) * 1'000'000));
}

int64_t UtcOffsetSeconds() {
  if (IsSet()) {
    // The set local time is read in the system's time zone.
    DateTime l = LocalNow();
    std::tm tm{};
    tm.tm_year = l.year - 1900;
    tm.tm_mon = l.month - 1;
    tm.tm_mday = l.day;
    tm.tm_hour = l.hour;
    tm.tm_min = l.minute;
    tm.tm_sec = l.second;
    // Lets mktime decide whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    return t == -1 ? 0 : OffsetAt(t);
  }
  return OffsetAt(std::time(nullptr));
}

DateTime UtcNow() {
  // At an offset of 7200 seconds, a local 12:30 becomes 10:30.
  if (IsSet()) return FromTicks(LocalNow().ticks - UtcOffsetSeconds() * kTicksPerSecond);
  return FromTicks(UnixMicrosToTicks(SystemUnixMicros()));
}

}  // namespace eng::Clock
