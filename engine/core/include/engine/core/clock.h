// The device's local date and time: the system clock, or a start time set with
// --clock that then advances with the game's own (unscaled) clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct DateTime {
  int year = 1, month = 1, day = 1;  // month 1..12
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 1;  // 0 Sunday .. 6 Saturday
  // 100-nanosecond ticks since 0001-01-01 00:00 of the same calendar.
  int64_t ticks = 0;
  std::string ToString() const;  // YYYY-MM-DDTHH:MM:SS
};

namespace Clock {
// Parses "YYYY-MM-DDTHH:MM" (seconds optional); nullopt when malformed.
std::optional<DateTime> Parse(std::string_view text);
// Fixes the local time at this moment of the unscaled clock.
void SetLocalStart(const DateTime& local);
bool IsSet();
DateTime LocalNow();
DateTime UtcNow();
// The local-to-UTC offset in seconds at the current moment.
int64_t UtcOffsetSeconds();
DateTime FromTicks(int64_t ticks);
int64_t ToTicks(int year, int month, int day, int hour, int minute, int second, int ms = 0);
}  // namespace Clock

}  // namespace eng
