// The panel's display units. The dryer sends every temperature in whole
// degrees Fahrenheit (grain temperatures in tenths) and every quantity of
// grain in bushels; bit 7 of `panel_options` asks the panel to show degrees
// Celsius and metric tonnes instead. The conversions are integer ones that
// truncate toward zero, on signed 16-bit temperature fields, so that every
// screen shows the same figure for the same byte pair, and so that an entry
// typed in Celsius comes back unchanged after its round trip through the
// dryer.
#pragma once

#include <cstdint>

namespace dryer_link {
class LinkState;
}

namespace look {

enum class Units : std::uint8_t { kFahrenheit, kCelsius };

// Bit 7 of `panel_options`: degrees Celsius and metric tonnes.
inline constexpr std::uint8_t kMetricUnitsBit = 0x80;

constexpr Units UnitsFromPanelOptions(std::uint8_t panel_options) {
  return (panel_options & kMetricUnitsBit) != 0 ? Units::kCelsius : Units::kFahrenheit;
}
// The units in force: the units flag that frame processing keeps from
// `panel_options` (and the units dialog sets at once).
Units PanelUnits(const dryer_link::LinkState& link);

// (F - 32) x 5 / 9, truncated toward zero: -40 gives -40, 0 gives -17.
constexpr int FahrenheitToCelsius(int fahrenheit) {
  return (fahrenheit - 32) * 5 / 9;
}
// A value in tenths of a degree brought to whole degrees, truncated toward
// zero (-15 gives -1, not -2).
constexpr int TenthsToWholeDegrees(int tenths) {
  return tenths / 10;
}

// A temperature as a screen shows it: the figure in the display unit, and
// that unit. Made only by the functions below, so a screen cannot print a
// Fahrenheit figure with a C after it.
struct ShownTemperature {
  int degrees = 0;
  Units units = Units::kFahrenheit;
  friend bool operator==(const ShownTemperature&, const ShownTemperature&) = default;
};

// A temperature in whole degrees Fahrenheit.
constexpr ShownTemperature ShowTemperature(int fahrenheit, Units units) {
  return {units == Units::kCelsius ? FahrenheitToCelsius(fahrenheit) : fahrenheit, units};
}
// A temperature in tenths of a degree Fahrenheit (grain temperatures):
// first to whole degrees, then converted.
constexpr ShownTemperature ShowTenths(int tenths_fahrenheit, Units units) {
  return ShowTemperature(TenthsToWholeDegrees(tenths_fahrenheit), units);
}
// A difference of two temperatures (a gap, a differential): scaled by 5/9
// without the offset, truncated toward zero.
constexpr ShownTemperature ShowDifference(int fahrenheit_difference, Units units) {
  return {units == Units::kCelsius ? fahrenheit_difference * 5 / 9 : fahrenheit_difference, units};
}

// A temperature typed in whole degrees Celsius, for the dryer: `candidate`
// is trunc(C x 1.8) + 32, the figure a range check compares with its
// Fahrenheit limits; `stored` adds the 1 or 2 degrees that make it convert
// back to the same Celsius figure (truncation would otherwise lose one).
struct FahrenheitEntry {
  int candidate = 0;
  int stored = 0;
  friend bool operator==(const FahrenheitEntry&, const FahrenheitEntry&) = default;
};
FahrenheitEntry CelsiusEntryToFahrenheit(int celsius);

// Bushels as metric tonnes: times 0.0254000508001016, truncated.
std::int64_t BushelsToMetricTonnes(std::int64_t bushels);

}  // namespace look
