// Temperature texts as the screens write them, in both units.
#include "look/temperature_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using look::Units;

// Turns the texts into UTF-8 so that a failed comparison prints readably. One- and two-byte forms
// are enough for code units below 0x800: the degree sign U+00B0 becomes C2 B0. A higher unit would
// need a third byte.
std::string Utf8(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The form's first flag asks for the degree sign and the second for the unit letter; without the
// letter the sign is dropped too. 0 F is -17.8 C and is cut to -17.
TEST(TemperatureTextTest, TheDryerTemperatureFormatterFollowsItsFlags) {
  struct Case {
    int fahrenheit;
    Units units;
    look::TemperatureForm form;
    std::u16string text;
  } const cases[] = {
      {93, Units::kFahrenheit, {true, true}, u"93\u00B0F"},
      {212, Units::kCelsius, {true, true}, u"100\u00B0C"},
      {212, Units::kCelsius, {false, true}, u"100C"},
      {212, Units::kCelsius, {true, false}, u"100"},  // no unit letter: no degree sign
      {0, Units::kCelsius, {true, true}, u"-17\u00B0C"},
      {-40, Units::kFahrenheit, {true, true}, u"-40\u00B0F"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(look::TemperatureText(c.fahrenheit, c.units, c.form)), Utf8(c.text))
        << c.fahrenheit;
  }
  EXPECT_EQ(look::TemperatureText(32, Units::kCelsius), u"0\u00B0C");  // both flags by default
  EXPECT_EQ(look::UnitText(Units::kFahrenheit), u"\u00B0F");
  EXPECT_EQ(look::UnitText(Units::kCelsius), u"\u00B0C");
}

// %d takes the degrees, %c the degree sign and %s the label. An F directly after %c becomes the
// letter of the unit shown, so 180 F in Celsius gives 082 with C. The width counts the minus sign,
// which makes -5 under %03d come out as -05. An unknown conversion such as %x and a lone % at the
// end stay as they are.
TEST(TemperatureTextTest, PatternsSpelledForFahrenheitFollowTheUnit) {
  struct Case {
    const char* pattern;
    look::ShownTemperature t;
    std::u16string label;
    std::u16string text;
  } const cases[] = {
      {" %03d %cF ", look::ShowTemperature(180, Units::kCelsius), u"", u" 082 \u00B0C "},
      {" %03d %cF ", look::ShowTemperature(-5, Units::kFahrenheit), u"", u" -05 \u00B0F "},
      {" %3d %cF", look::ShowTemperature(7, Units::kFahrenheit), u"", u"   7 \u00B0F"},
      {" %3d %cF", look::ShowTemperature(0, Units::kCelsius), u"", u" -17 \u00B0C"},
      {"SP:  %d %cF", look::ShowTemperature(212, Units::kCelsius), u"", u"SP:  100 \u00B0C"},
      {"%s [- %d %cF]", look::ShowDifference(18, Units::kCelsius), u"WARM-UP",
       u"WARM-UP [- 10 \u00B0C]"},
      {"%s %d%cF", look::ShowTenths(1000, Units::kCelsius), u"GRAIN", u"GRAIN 37\u00B0C"},
      // A letter apart from the degree sign is the text's own.
      {"GRAIN TEMPERATURE: %d %c F", look::ShowTemperature(93, Units::kFahrenheit), u"",
       u"GRAIN TEMPERATURE: 93 \u00B0 F"},
      {"%d%%", look::ShowTemperature(50, Units::kFahrenheit), u"", u"50%"},
      {"100%", look::ShowTemperature(0, Units::kFahrenheit), u"", u"100%"},
      {"%x %d", look::ShowTemperature(1, Units::kFahrenheit), u"", u"%x 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(look::FormatTemperature(c.pattern, c.t, c.label)), Utf8(c.text)) << c.pattern;
  }
}

}  // namespace
