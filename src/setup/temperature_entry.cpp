/*
 * Keeps the number typed on a keypad, with a state that decides whether the next digit replaces or
 * extends it. Starting values and defaults are converted from degrees Fahrenheit to the display
 * unit. Acceptance converts back and checks the limits.
 */
#include "setup/temperature_entry.h"

#include <algorithm>

namespace setup {

namespace {

// 180 gives 2, so further digits are ignored; 82 gives 1, so one more is appended; 5 gives 0, so
// the next digit replaces it.
int StateForLength(int value) {
  return value > 99 ? 2 : value >= 10 ? 1 : 0;
}

}  // namespace

TemperatureEntry StartTemperatureEntry(int fahrenheit, look::Units units) {
  TemperatureEntry entry;
  // The dryer's 16-bit value is signed: a sensor-style 0xFFxx reads as
  // below zero, as every screen shows it.
  const int signed_fahrenheit = static_cast<short>(fahrenheit);
  entry.value = look::ShowTemperature(signed_fahrenheit, units).degrees;
  return entry;
}

void PressTemperatureKey(TemperatureEntry& entry, int key) {
  if (key < 0 || key > kTemperatureDelete) return;
  // The first key discards the setpoint shown at the start, so DELETE then yields 0 instead of
  // shortening it.
  if (entry.state == 0 && !entry.first_key) {
    entry.first_key = true;
    entry.value = 0;
  }
  if (key == kTemperatureDelete) {
    entry.value /= 10;
    // Neither result is 0, so the next digit is appended: 180, DELETE, 5 gives 18 and then 185.
    entry.state = entry.state == 1 ? 2 : 1;
    return;
  }
  switch (entry.state) {
    case 0:
      entry.value = key;
      entry.state = 1;
      break;
    case 1:
      entry.value = entry.value * 10 + key;
      entry.state = 2;
      break;
    default:
      // Three digits at most.
      if (entry.value < 100) entry.value = entry.value * 10 + key;
      break;
  }
}

void ClearTemperature(TemperatureEntry& entry) {
  entry.value = 0;
  entry.state = 0;
}

void PressTemperatureDefault(TemperatureEntry& entry, int default_fahrenheit, look::Units units) {
  entry.value = look::ShowTemperature(default_fahrenheit, units).degrees;
  entry.state = StateForLength(entry.value);
}

std::optional<int> AcceptTemperature(int entry, look::Units units, int minimum, int maximum) {
  if (units == look::Units::kFahrenheit) {
    if (entry < minimum || entry > maximum) return std::nullopt;
    return entry;
  }
  const look::FahrenheitEntry f = look::CelsiusEntryToFahrenheit(entry);
  // With a maximum of 250, 121 C checks as 249 and passes, while 122 C checks as 251 and is
  // refused.
  if (f.candidate < minimum || f.candidate > maximum) return std::nullopt;
  return std::min(f.stored, maximum);
}

}  // namespace setup
