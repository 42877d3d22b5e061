// Dates and times written with the locale's pictures, in English.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace platform {

// Formats `t` with a date or time picture:
//   d dd ddd dddd   day of month, with leading zero, weekday abbreviated, in full
//   M MM MMM MMMM   month number, with leading zero, abbreviated name, full name
//   y yy            year within the century, without and with leading zero
//   yyy yyyy ...    the full year
//   h hh / H HH     hour 1-12 / 0-23, without and with leading zero
//   m mm, s ss      minutes, seconds, without and with leading zero
//   t tt            "A"/"P", "AM"/"PM"
//   g gg            the era, "A.D."
// Text in single quotes is copied as it stands ('' gives one quote); any
// other character is copied too. A run longer than a token's longest form
// counts as the longest form.
std::string FormatLocalTime(const LocalTime& t, std::string_view picture);

}  // namespace platform
