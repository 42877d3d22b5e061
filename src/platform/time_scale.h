// The environment variable that makes the real program clock run faster:
// PANEL_TIME_SCALE=N (a whole number, 1 to 1000) runs the program's time N
// times as fast as real time, for a demo or a long run against the
// simulator (a night of drying in minutes). Programs started by a program
// inherit it; ordinary runs never set it.
#pragma once

namespace platform {

inline constexpr char kTimeScaleVariable[] = "PANEL_TIME_SCALE";

// The scale a value of that variable gives: a whole number from 1 to 1000,
// and 1 for anything else (unset, empty, signs, spaces, fractions, out of
// range), so a mistyped value runs the program at real time.
int ParseTimeScale(const char* text);

}  // namespace platform
