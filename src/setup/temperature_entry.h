// The temperature keypad's working copy: a value typed in the display unit
// with a digit state, and the check that turns it into the whole degrees
// Fahrenheit the dryer keeps.
#pragma once

#include <optional>

#include "look/units.h"

namespace setup {

inline constexpr int kTemperatureDelete = 10;  // after the digits 0 to 9

struct TemperatureEntry {
  int value = 0;  // in the display unit
  int state = 0;  // 0 to 2
  bool first_key = false;
};

// A new entry on a setpoint in degrees Fahrenheit, shown in `units`.
TemperatureEntry StartTemperatureEntry(int fahrenheit, look::Units units);
// A digit (0 to 9) or kTemperatureDelete.
void PressTemperatureKey(TemperatureEntry& entry, int key);
void ClearTemperature(TemperatureEntry& entry);
// DEFAULT: the default (degrees Fahrenheit) in the display unit.
void PressTemperatureDefault(TemperatureEntry& entry, int default_fahrenheit, look::Units units);

// The value ACCEPT stores, in degrees Fahrenheit, or nothing when the entry
// is out of range. A Celsius entry is checked as trunc(C x 1.8) + 32; the
// degree or two added so that it reads back as the same Celsius figure may
// not carry it past the maximum, which is stored instead (it reads back
// as the same figure too).
std::optional<int> AcceptTemperature(int entry, look::Units units, int minimum, int maximum);

}  // namespace setup
