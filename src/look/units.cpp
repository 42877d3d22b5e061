#include "look/units.h"

#include <cstdlib>

#include "link/link_state.h"

namespace look {

Units PanelUnits(const dryer_link::LinkState& link) {
  return link.units_flag.load() != 0 ? Units::kCelsius : Units::kFahrenheit;
}

FahrenheitEntry CelsiusEntryToFahrenheit(int celsius) {
  // C x 1.8 as C x 18 / 10: exact in integers, truncated toward zero.
  const int scaled = celsius * 18 / 10;
  // Truncating C x 1.8 loses up to 0.8 degrees Fahrenheit, and the display's
  // own truncation of (F - 32) x 5 / 9 would then show C - 1: the
  // correction, by C modulo 5, moves the stored value to where it shows C
  // again. Below zero both truncations go toward zero, so it moves down.
  static constexpr int kCorrection[5] = {0, 2, 2, 2, 1};
  const int correction = kCorrection[std::abs(celsius) % 5];
  const int candidate = scaled + 32;
  return {candidate, celsius < 0 ? candidate - correction : candidate + correction};
}

std::int64_t BushelsToMetricTonnes(std::int64_t bushels) {
  return static_cast<std::int64_t>(static_cast<double>(bushels) * 0.0254000508001016);
}

}  // namespace look
