// Temperature texts: the figure in the display unit, the degree sign
// (character 176) and the unit letter. Every screen that shows a temperature
// writes it with these, so the unit setting, the conversion and the degree
// sign are the same everywhere.
#pragma once

#include <string>
#include <string_view>

#include "look/units.h"

namespace look {

inline constexpr char16_t kDegreeSign = u'\u00B0';

constexpr char16_t UnitLetter(Units units) {
  return units == Units::kCelsius ? u'C' : u'F';
}

// The dryer temperature formatter: a temperature in whole degrees
// Fahrenheit as "%d%cF" (degree sign and unit letter), "%dF" (the unit
// letter alone) or "%d" (no unit letter; the degree sign alone is never
// written), converted when the unit is Celsius.
struct TemperatureForm {
  bool degree_sign = true;
  bool unit_letter = true;
};
std::u16string TemperatureText(int fahrenheit, Units units, TemperatureForm form = {});

// The unit as a screen writes it after a large figure: "°F" or "°C".
std::u16string UnitText(Units units);

// Writes a temperature with a printf-style pattern spelled for Fahrenheit,
// as the screens' layouts give them (" %03d %cF ", "SP:  %d %cF",
// "%s [- %d %cF]"):
//   %d, %3d, %03d  the figure (width and zero padding as printf)
//   %c             the degree sign; an F right after it becomes the unit
//                  letter of `t`
//   %s             `label`
//   %%             a percent sign
// Anything else is copied as it stands.
std::u16string FormatTemperature(std::string_view pattern, ShownTemperature t,
                                 std::u16string_view label = {});

}  // namespace look
