/*
 * Builds temperature texts from a figure that has already been converted together with its unit,
 * so number and letter agree. TemperatureText converts for itself and writes a fixed form, while
 * FormatTemperature walks a pattern once from left to right. Both write the figure through
 * AppendNumber.
 */
#include "look/temperature_text.h"

#include <cstdlib>

namespace look {

namespace {

// printf's "%[0][width]d" for one int.
void AppendNumber(std::u16string& out, int value, int width, bool zero_pad) {
  std::u16string digits;
  // Through long long so that the most negative int keeps its digits.
  long long magnitude = std::llabs(static_cast<long long>(value));
  // The body runs at least once, so zero gives "0".
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  const std::u16string sign = value < 0 ? u"-" : u"";
  const int used = static_cast<int>(sign.size() + digits.size());
  const std::u16string padding(width > used ? width - used : 0, zero_pad ? u'0' : u' ');
  // Zeros go after the sign, spaces before it: -5 at width 3 is "-05" or " -5". A figure wider
  // than `width` is never cut.
  out += zero_pad ? sign + padding + digits : padding + sign + digits;
}

}  // namespace

std::u16string TemperatureText(int fahrenheit, Units units, TemperatureForm form) {
  // 212 in Celsius becomes 180 x 5 / 9 = 100, written "100°C".
  const ShownTemperature t = ShowTemperature(fahrenheit, units);
  std::u16string out;
  AppendNumber(out, t.degrees, 0, false);
  if (form.unit_letter) {
    if (form.degree_sign) out += kDegreeSign;
    out += UnitLetter(units);
  }
  return out;
}

std::u16string UnitText(Units units) {
  return {kDegreeSign, UnitLetter(units)};
}

std::u16string FormatTemperature(std::string_view pattern, ShownTemperature t,
                                 std::u16string_view label) {
  std::u16string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c != '%' || i + 1 == pattern.size()) {
      // Going through unsigned char keeps a byte above 127 from being sign-extended.
      out += static_cast<char16_t>(static_cast<unsigned char>(c));
      continue;
    }
    std::size_t j = i + 1;
    const bool zero_pad = pattern[j] == '0';
    if (zero_pad) ++j;
    int width = 0;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') {
      width = width * 10 + (pattern[j] - '0');
      ++j;
    }
    const char conversion = j < pattern.size() ? pattern[j] : '\0';
    if (conversion == 'd') {
      AppendNumber(out, t.degrees, width, zero_pad);
    } else if (conversion == 'c') {
      out += kDegreeSign;
      if (j + 1 < pattern.size() && pattern[j + 1] == 'F') {
        out += UnitLetter(t.units);
        ++j;
      }
    } else if (conversion == 's') {
      out += label;
    } else if (conversion == '%') {
      out += u'%';
    } else {
      // `i` stays at the percent sign, so any digits after it are copied by the next rounds: "%5x"
      // comes out as "%5x".
      out += u'%';  // not a conversion of ours: the text stays as written
      continue;
    }
    i = j;
  }
  return out;
}

}  // namespace look
