// Calendar arithmetic on local times, with no time zone involved: the panel
// keeps local time only.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace platform {

// Milliseconds since 1601-01-01 00:00 of the local calendar.
std::int64_t ToCalendarMs(const LocalTime& t);
// The inverse of ToCalendarMs, with day_of_week filled in.
LocalTime FromCalendarMs(std::int64_t ms);
// True for a real date (1601..30827) and a time within the day.
bool IsValidDate(const LocalTime& t);
// The failure of a setting refused by IsValidDate.
Status InvalidDate();

// The 64-bit file time: 100 ns units since 1601-01-01, taken from local
// time without a zone shift.
std::uint64_t ToFileTime(const LocalTime& t);
LocalTime FromFileTime(std::uint64_t file_time);

}  // namespace platform
