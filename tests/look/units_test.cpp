// The display-unit conversions: integer arithmetic truncating toward zero,
// which differs from rounding down for every negative figure that does not
// divide evenly.
#include "look/units.h"

#include <gtest/gtest.h>

#include "link/link_state.h"

namespace {

using look::Units;

struct Case {
  int in;
  int out;
};

TEST(UnitsTest, FahrenheitToCelsiusTruncatesTowardZero) {
  const Case cases[] = {
      {212, 100},       {32, 0}, {-40, -40}, {0, -17},  // -17.8: rounding down would give -18
      {31, 0},                                          // -0.56: rounding down would give -1
      {33, 0},          {41, 5}, {180, 82},  {181, 82}, {32767, 18186},
      {-32768, -18222},  // the ends of a signed 16-bit field
  };
  for (const Case& c : cases) {
    EXPECT_EQ(look::FahrenheitToCelsius(c.in), c.out) << c.in << " F";
    EXPECT_EQ(look::ShowTemperature(c.in, Units::kCelsius),
              (look::ShownTemperature{c.out, Units::kCelsius}));
    EXPECT_EQ(look::ShowTemperature(c.in, Units::kFahrenheit),
              (look::ShownTemperature{c.in, Units::kFahrenheit}));
  }
}

TEST(UnitsTest, TenthsComeToWholeDegreesBeforeConverting) {
  struct TenthsCase {
    int tenths;
    Units units;
    int shown;
  } const cases[] = {
      {1000, Units::kCelsius, 37},  // 100.0 F: 37.8 C
      {1009, Units::kFahrenheit, 100},
      {-15, Units::kFahrenheit, -1},  // -1.5 F: rounding down would give -2
      {-15, Units::kCelsius, -18},    // -1 F, then -18.3 C
      {329, Units::kCelsius, 0},      // 32.9 F is 32 F, not 0.5 C
      {-405, Units::kCelsius, -40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(look::ShowTenths(c.tenths, c.units), (look::ShownTemperature{c.shown, c.units}))
        << c.tenths << " tenths";
  }
}

TEST(UnitsTest, DifferencesScaleWithoutTheOffset) {
  const Case cases[] = {{18, 10}, {-18, -10}, {10, 5}, {-10, -5}, {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(look::ShowDifference(c.in, Units::kCelsius).degrees, c.out) << c.in;
    EXPECT_EQ(look::ShowDifference(c.in, Units::kFahrenheit).degrees, c.in) << c.in;
  }
}

TEST(UnitsTest, CelsiusEntriesAreCorrectedSoTheyShowAgainAsTyped) {
  struct EntryCase {
    int celsius;
    look::FahrenheitEntry entry;
  } const cases[] = {
      {82, {179, 181}},                  // C mod 5 = 2: +2
      {85, {185, 185}},                  // C mod 5 = 0: none
      {84, {183, 184}},                  // C mod 5 = 4: +1
      {81, {177, 179}},                  // C mod 5 = 1: +2
      {0, {32, 32}},    {-1, {31, 29}},  // below zero the correction goes down
  };
  for (const auto& c : cases) {
    EXPECT_EQ(look::CelsiusEntryToFahrenheit(c.celsius), c.entry) << c.celsius << " C";
  }
  // Every figure the keypad can hold, and the negative ones, come back.
  for (int celsius = -300; celsius <= 999; ++celsius) {
    const int stored = look::CelsiusEntryToFahrenheit(celsius).stored;
    EXPECT_EQ(look::FahrenheitToCelsius(stored), celsius) << celsius << " C stored as " << stored;
  }
}

TEST(UnitsTest, BushelsBecomeMetricTonnesTruncated) {
  const Case cases[] = {{0, 0}, {1000, 25}, {3936, 99}, {3937, 100}, {-1000, -25}};
  for (const Case& c : cases) EXPECT_EQ(look::BushelsToMetricTonnes(c.in), c.out) << c.in;
}

TEST(UnitsTest, BitSevenOfThePanelOptionsAndTheUnitsFlagChooseCelsius) {
  EXPECT_EQ(look::UnitsFromPanelOptions(0x80), Units::kCelsius);
  EXPECT_EQ(look::UnitsFromPanelOptions(0xC1), Units::kCelsius);
  EXPECT_EQ(look::UnitsFromPanelOptions(0x7F), Units::kFahrenheit);

  dryer_link::LinkState link;
  EXPECT_EQ(look::PanelUnits(link), Units::kFahrenheit);
  link.units_flag.store(1);
  EXPECT_EQ(look::PanelUnits(link), Units::kCelsius);
}

}  // namespace
