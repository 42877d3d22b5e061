// The keypads' digit rules, key by key, as the operator types them.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "link/command_items.h"
#include "setup/temperature_entry.h"
#include "setup/temperature_setup.h"
#include "setup/timer_entry.h"

namespace {

using look::Units;
using setup::MinutesSeconds;
using setup::TimerPad;

constexpr int D = setup::kDeleteKey;

// One key on one pad: 'm' minute pad, 's' second pad.
struct PadKey {
  char pad;
  int key;
};

struct TimerCase {
  const char* name;
  MinutesSeconds start;
  std::vector<PadKey> keys;
  MinutesSeconds expected;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
  *os << c.name;
}

const TimerCase kTimerCases[] = {
    {"first minute key replaces the minutes only", {2, 30}, {{'m', 7}}, {7, 30}},
    {"first second key replaces the seconds only", {2, 30}, {{'s', 4}}, {2, 4}},
    {"second digit of seconds dropped at 6 or more", {0, 0}, {{'s', 7}, {'s', 5}}, {0, 7}},
    {"DELETE after a dropped digit", {0, 0}, {{'s', 7}, {'s', 5}, {'s', D}}, {0, 0}},
    {"two seconds digits below 6", {0, 0}, {{'s', 5}, {'s', 9}}, {0, 59}},
    {"third seconds digit ignored", {0, 0}, {{'s', 1}, {'s', 2}, {'s', 3}}, {0, 12}},
    {"minutes stop at 249", {0, 0}, {{'m', 2}, {'m', 4}, {'m', 9}}, {249, 0}},
    {"259 is refused, 25 stays", {0, 0}, {{'m', 2}, {'m', 5}, {'m', 9}}, {25, 0}},
    {"fourth minute digit ignored", {0, 0}, {{'m', 1}, {'m', 2}, {'m', 3}, {'m', 4}}, {123, 0}},
    {"a leading zero keeps the pad at its first digit", {9, 9}, {{'m', 0}, {'m', 4}}, {4, 9}},
    {"DELETE steps back one digit", {0, 0}, {{'m', 1}, {'m', 2}, {'m', D}, {'m', 5}}, {15, 0}},
    {"the first key clears once: pads share it", {3, 45}, {{'m', 1}, {'s', 2}}, {1, 2}},
    {"DELETE as first key clears the pad", {12, 34}, {{'s', D}}, {12, 0}},
};

class TimerEntryTest : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerEntryTest, KeysGiveTheValue) {
  const TimerCase& c = GetParam();
  setup::TimerEntry entry = setup::StartTimerEntry(c.start);
  for (const PadKey& k : c.keys) {
    setup::PressTimerKey(entry, k.pad == 'm' ? TimerPad::kMinutes : TimerPad::kSeconds, k.key);
  }
  EXPECT_EQ(entry.value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, TimerEntryTest, ::testing::ValuesIn(kTimerCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// DEFAULT puts the pads in the state of the default's length, so that a
// digit after it goes where it would after typing the default.
TEST(TimerDefaultTest, DigitAfterDefaultFollowsTheDefaultsLength) {
  struct Case {
    MinutesSeconds default_value;
    PadKey key;
    MinutesSeconds expected;
  };
  const Case cases[] = {
      {{1, 0}, {'m', 5}, {15, 0}},     // one minute digit: a second is appended
      {{30, 0}, {'m', 5}, {30, 0}},    // 30 is not below 25: the third is dropped
      {{12, 0}, {'m', 5}, {125, 0}},   // two digits: a third below 25 is taken
      {{100, 0}, {'m', 5}, {100, 0}},  // three digits: full
      {{0, 3}, {'s', 2}, {0, 2}},      // seconds below 10 leave state 0: replaced
      {{0, 12}, {'s', 2}, {0, 12}},    // two digits as state 1: 12 is not below 6
      {{0, 25}, {'s', 1}, {0, 25}},    // two digits: 25 is not below 6, dropped
  };
  for (const Case& c : cases) {
    setup::TimerEntry entry = setup::StartTimerEntry({7, 7});
    setup::PressTimerDefault(entry, c.default_value);
    EXPECT_EQ(entry.value, c.default_value);
    setup::PressTimerKey(entry, c.key.pad == 'm' ? TimerPad::kMinutes : TimerPad::kSeconds,
                         c.key.key);
    EXPECT_EQ(entry.value, c.expected) << c.default_value.minutes << ":" << c.default_value.seconds;
  }
}

TEST(TimerRangeTest, LimitsCompareTotalSeconds) {
  // The load delay: 0:01 to 10:00.
  const MinutesSeconds lo{0, 1}, hi{10, 0};
  EXPECT_TRUE(setup::TimerInRange({10, 0}, lo, hi));
  EXPECT_TRUE(setup::TimerInRange({9, 59}, lo, hi));
  EXPECT_TRUE(setup::TimerInRange({0, 1}, lo, hi));
  EXPECT_FALSE(setup::TimerInRange({10, 1}, lo, hi));
  EXPECT_FALSE(setup::TimerInRange({0, 0}, lo, hi));
  // Minutes and seconds are weighed together, not field by field.
  EXPECT_TRUE(setup::TimerInRange({0, 25}, {0, 1}, {0, 25}));
  EXPECT_FALSE(setup::TimerInRange({1, 0}, {0, 1}, {0, 25}));
}

constexpr int TD = setup::kTemperatureDelete;

struct TemperatureCase {
  const char* name;
  int start;
  std::vector<int> keys;
  int expected;
};

void PrintTo(const TemperatureCase& c, std::ostream* os) {
  *os << c.name;
}

const TemperatureCase kTemperatureCases[] = {
    {"three digits, the fourth dropped", 150, {1, 8, 5, 7}, 185},
    {"DELETE after a full entry", 150, {1, 8, 5, 7, TD}, 18},
    {"DELETE then a digit goes back to two", 150, {1, 8, 5, TD, 2}, 182},
    {"first key clears the start value", 150, {9}, 9},
    {"DELETE as the first key clears too", 150, {TD}, 0},
    {"two digits below 100 take a third", 150, {9, 9, 9}, 999},
};

class TemperatureEntryTest : public ::testing::TestWithParam<TemperatureCase> {};

TEST_P(TemperatureEntryTest, KeysGiveTheValue) {
  const TemperatureCase& c = GetParam();
  setup::TemperatureEntry entry = setup::StartTemperatureEntry(c.start, Units::kFahrenheit);
  EXPECT_EQ(entry.value, c.start);
  for (int key : c.keys) setup::PressTemperatureKey(entry, key);
  EXPECT_EQ(entry.value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, TemperatureEntryTest, ::testing::ValuesIn(kTemperatureCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(TemperatureEntryTest, ClearAndDefaultInEachUnit) {
  setup::TemperatureEntry entry = setup::StartTemperatureEntry(180, Units::kCelsius);
  EXPECT_EQ(entry.value, 82);  // 180 F shows as 82 C
  setup::PressTemperatureKey(entry, 1);
  setup::ClearTemperature(entry);
  EXPECT_EQ(entry.value, 0);
  setup::PressTemperatureKey(entry, 4);  // after CLEAR a digit replaces again
  EXPECT_EQ(entry.value, 4);

  setup::PressTemperatureDefault(entry, 180, Units::kCelsius);
  EXPECT_EQ(entry.value, 82);
  setup::PressTemperatureKey(entry, 5);  // two digits: a third is appended
  EXPECT_EQ(entry.value, 825);

  setup::PressTemperatureDefault(entry, 180, Units::kFahrenheit);
  EXPECT_EQ(entry.value, 180);
  setup::PressTemperatureKey(entry, 5);  // three digits: full
  EXPECT_EQ(entry.value, 180);
}

TEST(TemperatureAcceptTest, RangeAndCelsiusCorrection) {
  struct Case {
    int entry;
    Units units;
    int minimum, maximum;
    std::optional<int> stored;
  };
  const Case cases[] = {
      {180, Units::kFahrenheit, 50, 250, 180},
      {250, Units::kFahrenheit, 50, 250, 250},
      {251, Units::kFahrenheit, 50, 250, std::nullopt},
      {49, Units::kFahrenheit, 50, 250, std::nullopt},
      {82, Units::kCelsius, 50, 250, 181},  // 179 checked, 181 stored
      {85, Units::kCelsius, 50, 250, 185},
      {10, Units::kCelsius, 50, 250, 50},
      {9, Units::kCelsius, 50, 250, std::nullopt},
      // 121 C: 249 is in range, the correction alone would pass 250.
      {121, Units::kCelsius, 50, 250, 250},
      {122, Units::kCelsius, 50, 250, std::nullopt},
      // Grain setpoint: 71 C is 159 F, inside 160.
      {71, Units::kCelsius, 50, 160, 160},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(setup::AcceptTemperature(c.entry, c.units, c.minimum, c.maximum), c.stored)
        << c.entry << (c.units == Units::kCelsius ? " C" : " F");
  }
}

}  // namespace

namespace {

// Plenum n's button edits `plenum_sp_n`: plenum 1 at offset 69 (item 27)
// down to plenum 6 at offset 59 (item 22).
TEST(SetpointTableTest, PlenumButtonsEditTheirOwnOffsets) {
  for (const setup::SetpointButton& b : setup::kSetpointButtons) {
    if (b.pane != setup::SetpointPane::kPlenum) continue;
    const int item = dryer_link::ItemFor(b.field, b.index);
    if (b.mode == setup::SetpointMode::kSingle || b.field.name != "mc_setpoints") {
      EXPECT_EQ(b.field.At(b.index), 71 - 2 * b.plenum) << "plenum " << b.plenum;
      EXPECT_EQ(item, 28 - b.plenum) << "plenum " << b.plenum;
    } else {
      // The low setpoints: plenum 1 at 260 (item 77), plenum 2 at 258 (76).
      EXPECT_EQ(b.field.At(b.index), 262 - 2 * b.plenum) << "plenum " << b.plenum << " low";
      EXPECT_EQ(item, 78 - b.plenum) << "plenum " << b.plenum << " low";
    }
  }
}

}  // namespace
