/*
 * Converts between calendar fields and a count of milliseconds from 1601, leaving month lengths
 * and leap years to std::chrono. File times are that same count in finer units, so they go through
 * the millisecond functions. The conversions check nothing, so a date from outside must pass
 * IsValidDate first.
 */
#include "platform/calendar.h"

#include <chrono>

namespace platform {

Status InvalidDate() {
  return Status(kErrorInvalidParameter, "not a valid date and time");
}
namespace {

using namespace std::chrono;

constexpr sys_days kEpoch1601 = year{1601} / January / 1;
constexpr std::int64_t kMsPerDay = 86'400'000;

}  // namespace

bool IsValidDate(const LocalTime& t) {
  if (t.year < 1601 || t.year > 30827) return false;
  const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)},
                           day{static_cast<unsigned>(t.day)}};
  // ymd.ok() knows the length of each month: 29 February passes in 2024 but not in 2023.
  if (t.month < 1 || t.month > 12 || t.day < 1 || !ymd.ok()) return false;
  return t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 &&
         t.second < 60 && t.millisecond >= 0 && t.millisecond < 1000;
}

std::int64_t ToCalendarMs(const LocalTime& t) {
  const sys_days d = year{t.year} / month{static_cast<unsigned>(t.month)} /
                     day{static_cast<unsigned>(t.day)};
  const std::int64_t days = (d - kEpoch1601).count();
  return days * kMsPerDay + ((t.hour * 60 + t.minute) * 60 + t.second) * 1000LL + t.millisecond;
}

LocalTime FromCalendarMs(std::int64_t ms) {
  std::int64_t days = ms / kMsPerDay;
  std::int64_t rest = ms % kMsPerDay;
  // Division truncates toward zero, so a time before 1601 needs a day borrowed: -1 ms becomes day
  // -1 with 86,399,999 ms, the last millisecond of 1600.
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  const sys_days d = kEpoch1601 + std::chrono::days{days};
  const year_month_day ymd{d};
  LocalTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.millisecond = static_cast<int>(rest % 1000);
  rest /= 1000;
  t.second = static_cast<int>(rest % 60);
  rest /= 60;
  t.minute = static_cast<int>(rest % 60);
  t.hour = static_cast<int>(rest / 60);
  // Counted from Sunday as 0.
  t.day_of_week = static_cast<int>(weekday{d}.c_encoding());
  return t;
}

std::uint64_t ToFileTime(const LocalTime& t) {
  return static_cast<std::uint64_t>(ToCalendarMs(t)) * 10'000u;
}

LocalTime FromFileTime(std::uint64_t file_time) {
  // Anything finer than a millisecond, 10,000 units, is dropped.
  return FromCalendarMs(static_cast<std::int64_t>(file_time / 10'000u));
}

}  // namespace platform
