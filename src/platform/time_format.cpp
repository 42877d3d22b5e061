/*
 * Turns a LocalTime and a picture string into English text in one pass from left to right. Each
 * run of equal characters is one token: its letter picks the field and its length the form, so
 * FormatLocalTime measures the run first and then hands it to the small append helpers. Quoted
 * stretches are copied by a loop of their own.
 */
#include "platform/time_format.h"

#include <algorithm>
#include <cstdio>

namespace platform {
namespace {

constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};

// Sixteen bytes hold the sign, ten digits and terminator of a 32-bit int. Padding never shortens:
// 123 with two digits stays 123.
void AppendNumber(std::string& out, int value, bool two_digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, two_digits ? "%02d" : "%d", value);
  out += buf;
}

// The short form is the first three bytes, so no name in the tables may be shorter; May just fits.
void AppendName(std::string& out, const char* name, bool abbreviated) {
  out += abbreviated ? std::string(name, 3) : std::string(name);
}

// A day of week outside 0..6 (a LocalTime filled by hand) or a month outside
// 1..12 must not index past the tables.
const char* DayName(int day_of_week) {
  // The added 7 and second remainder lift negative values: -1 gives 6, Saturday, and 7 gives 0,
  // Sunday.
  return kDayNames[((day_of_week % 7) + 7) % 7];
}
const char* MonthName(int month) {
  return kMonthNames[std::clamp(month, 1, 12) - 1];
}

}  // namespace

std::string FormatLocalTime(const LocalTime& t, std::string_view picture) {
  std::string out;
  std::size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    if (c == '\'') {
      // Quoted literal up to the closing quote; '' inside stands for a quote.
      ++i;
      // A quote that is never closed takes the rest of the picture as literal text.
      while (i < picture.size()) {
        if (picture[i] == '\'') {
          if (i + 1 < picture.size() && picture[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += picture[i++];
      }
      continue;
    }
    std::size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c) ++run;
    switch (c) {
      case 'd':
        if (run <= 2) {
          AppendNumber(out, t.day, run == 2);
        } else {
          AppendName(out, DayName(t.day_of_week), run == 3);
        }
        break;
      case 'M':
        if (run <= 2) {
          AppendNumber(out, t.month, run == 2);
        } else {
          AppendName(out, MonthName(t.month), run == 3);
        }
        break;
      case 'y':
        if (run <= 2) {
          AppendNumber(out, t.year % 100, run == 2);
        } else {
          AppendNumber(out, t.year, false);
        }
        break;
      case 'h':
        // Midnight and noon both have remainder 0 and show as 12; 13 shows as 1.
        AppendNumber(out, t.hour % 12 == 0 ? 12 : t.hour % 12, run >= 2);
        break;
      case 'H':
        AppendNumber(out, t.hour, run >= 2);
        break;
      case 'm':
        AppendNumber(out, t.minute, run >= 2);
        break;
      case 's':
        AppendNumber(out, t.second, run >= 2);
        break;
      case 't':
        out += t.hour < 12 ? (run == 1 ? "A" : "AM") : (run == 1 ? "P" : "PM");
        break;
      case 'g':
        out += "A.D.";
        break;
      default:
        out.append(run, c);
        break;
    }
    i += run;
  }
  return out;
}

}  // namespace platform
