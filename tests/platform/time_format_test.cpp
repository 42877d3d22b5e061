#include "platform/time_format.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Case {
  LocalTime time;
  const char* picture;
  const char* expected;
};

// Wednesday 2026-12-16 05:08:39 and a few times around noon and midnight.
constexpr LocalTime kMorning{2026, 12, 16, 5, 8, 39, 250, 3};
constexpr LocalTime kMidnight{2007, 3, 4, 0, 30, 5, 0, 0};
constexpr LocalTime kNoon{2031, 7, 9, 12, 0, 0, 0, 3};
constexpr LocalTime kEvening{1999, 1, 31, 23, 59, 59, 999, 0};

const Case kCases[] = {
    // The pictures the panel uses.
    {kMorning, "h':'mm tt", "5:08 AM"},
    {kMorning, "h':'mm':'ss tt", "5:08:39 AM"},
    {kMorning, "dddd  MMM dd',' yyy", "Wednesday  Dec 16, 2026"},
    {kMorning, "MMM dd',' yyy", "Dec 16, 2026"},
    {kMorning, "yy'_'MM'_'dd'_'", "26_12_16_"},
    {kMorning, "HH'_'mm'_'ss", "05_08_39"},
    // Twelve-hour clock around midnight and noon.
    {kMidnight, "h':'mm tt", "12:30 AM"},
    {kMidnight, "HH'_'mm'_'ss", "00_30_05"},
    {kNoon, "h':'mm tt", "12:00 PM"},
    {kEvening, "h':'mm':'ss tt", "11:59:59 PM"},
    {kEvening, "hh t", "11 P"},
    // Leading zeros, year forms, names.
    {kMidnight, "d/M/y", "4/3/7"},
    {kMidnight, "dd/MM/yy", "04/03/07"},
    {kMidnight, "yyyy yyyyy", "2007 2007"},
    {kMidnight, "ddd MMMM", "Sun March"},
    {kEvening, "dddd MMMM d", "Sunday January 31"},
    {kNoon, "H:m:s", "12:0:0"},
    {kNoon, "gg yyyy", "A.D. 2031"},
    // Literal text: quoted letters are not tokens, '' is a quote, other
    // characters pass, an unclosed quote runs to the end.
    {kMorning, "'day' d", "day 16"},
    {kMorning, "h 'o''clock'", "5 o'clock"},
    {kMorning, "yyyy-MM-dd HH:mm", "2026-12-16 05:08"},
    {kMorning, "dd 'mm", "16 mm"},
    {kMorning, "", ""},
};

TEST(TimeFormat, PicturesTable) {
  for (const Case& c : kCases) {
    EXPECT_EQ(FormatLocalTime(c.time, c.picture), c.expected) << "picture " << c.picture;
  }
}

TEST(TimeFormat, OutOfRangeFieldsDoNotReadPastTheNameTables) {
  LocalTime t = kMorning;
  t.day_of_week = 9;
  t.month = 0;
  EXPECT_EQ(FormatLocalTime(t, "ddd MMM"), "Tue Jan");
}

}  // namespace
}  // namespace platform
