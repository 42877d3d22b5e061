/*
 * Checks the rules of three setup editors: sensor offsets, the bushels multiplier and the panel
 * clock. The first two are built over a link state, start from its status bytes, step a value
 * within limits, and on Accept write the changed values to the requested bytes and raise their
 * items as pending. Zeroing the bushels counter raises its item without an Accept. The clock
 * editor works on a local time instead and hands back a result, which SetPanelClock puts into the
 * program clock.
 */
#include "setup/calibration_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/virtual_clock.h"

namespace setup {
namespace {

namespace f = dryer_link;

TEST(SensorCalibrationTest, OffsetsAreSignedHighByteFirstAndLimited) {
  f::LinkState state;
  state.status.WriteByte(234, 0x00);  // wet moisture +100
  state.status.WriteByte(235, 100);
  SensorCalibration cal(state);
  EXPECT_EQ(cal.Offset(SensorOffset::kWetMoisture), 100);
  // The offset starts at its upper limit of 100, so a step up has no effect, and Accept later
  // finds nothing to send for it.
  cal.Step(SensorOffset::kWetMoisture, +1);
  EXPECT_EQ(cal.Offset(SensorOffset::kWetMoisture), 100);
  EXPECT_EQ(OffsetText(cal.Offset(SensorOffset::kWetMoisture)), "10.0");
  cal.Step(SensorOffset::kDryTemperature, -1);
  EXPECT_EQ(OffsetText(cal.Offset(SensorOffset::kDryTemperature)), "-0.1");
  // 120 steps are more than the range allows, so the value has to stop at -100.
  for (int i = 0; i < 120; ++i) cal.Step(SensorOffset::kDryMoisture, -1);
  EXPECT_EQ(cal.Offset(SensorOffset::kDryMoisture), -100);
  cal.Accept();
  // Dry temperature -1 goes out as FF FF at 241; the unchanged wet
  // moisture offset is not sent.
  EXPECT_EQ(state.requested.Get(241), 0xFF);
  EXPECT_EQ(state.requested.Get(242), 0xFF);
  EXPECT_TRUE(state.pending.IsSet(72));
  EXPECT_TRUE(state.pending.IsSet(67));
  EXPECT_FALSE(state.pending.IsSet(68));
  EXPECT_FALSE(state.pending.IsSet(73));
}

TEST(SensorCalibrationTest, ReadingsInTenths) {
  EXPECT_EQ(TenthsText(152), "15.2");
  EXPECT_EQ(TenthsText(1045), "104.5");
  EXPECT_EQ(TenthsText(7), "0.7");
  // The second argument pads the whole part to that width.
  EXPECT_EQ(TenthsText(7, 2), " 0.7");
  EXPECT_EQ(TenthsText(-1), "6553.5");  // unsigned 16-bit, as the node sends it
}

TEST(BushelsSetupTest, MultiplierLimitsAcceptAndZeroing) {
  f::LinkState state;
  state.status.WriteByte(163, 150);
  state.status.WriteByte(238, 0x02);  // the output dialog's minimum adjustment
  state.status.WriteByte(164, 0x20);  // 7200 bushel seconds, low byte first
  state.status.WriteByte(165, 0x1C);
  BushelsSetup setup(state);
  EXPECT_EQ(setup.TotalBushels(), 2u);
  // 150 is the upper limit. The step leaves the value unchanged, so the Accept below raises no
  // item.
  setup.Step(+1);
  EXPECT_EQ(setup.multiplier(), 150);
  setup.Accept();
  EXPECT_FALSE(state.pending.IsSet(49));
  for (int i = 0; i < 200; ++i) setup.Step(-1);
  EXPECT_EQ(setup.multiplier(), 50);
  setup.Accept();
  EXPECT_TRUE(state.pending.IsSet(49));
  setup.ZeroCounter();
  // Zeroing adds bit 3 to the byte as reported, 0x02 | 0x08 = 0x0A, so the output dialog's setting
  // survives.
  EXPECT_EQ(state.requested.Get(238), 0x0A);
  EXPECT_TRUE(state.pending.IsSet(71));
}

platform::LocalTime At(int year, int month, int day, int hour, int minute) {
  platform::LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  // The seconds are not zero, so the round trip below also shows that an edit keeps them, provided
  // the comparison covers them.
  t.second = 17;
  return t;
}

TEST(ClockEditTest, TwelveHourDisplayAndBack) {
  // Midnight and noon are the cases a plain remainder by 12 gets wrong: both show 12, and only the
  // am flag tells them apart.
  const struct {
    int hour;
    int hour12;
    bool am;
  } cases[] = {{0, 12, true},   {1, 1, true},   {11, 11, true},
               {12, 12, false}, {13, 1, false}, {23, 11, false}};
  for (const auto& c : cases) {
    const ClockEdit edit(At(2026, 3, 4, c.hour, 30));
    EXPECT_EQ(edit.hour12(), c.hour12) << c.hour;
    EXPECT_EQ(edit.am(), c.am) << c.hour;
    EXPECT_EQ(edit.Result(), At(2026, 3, 4, c.hour, 30)) << "unchanged round trip " << c.hour;
  }
}

TEST(ClockEditTest, ValuesWrapAndTheDayKeepsToTheMonth) {
  ClockEdit edit(At(2000, 1, 31, 12, 59));
  edit.StepYear(-1);
  EXPECT_EQ(edit.year(), 2050);
  edit.StepHour(+1);
  EXPECT_EQ(edit.hour12(), 1);
  edit.StepMinute(+1);
  EXPECT_EQ(edit.minute(), 0);
  edit.StepMonth(-1);
  EXPECT_EQ(edit.month(), 12);
  // Going from December to February finds the day still at 31, which is cut to 28 because 2050 is
  // not a leap year.
  edit.StepMonth(-10);  // February 2050
  EXPECT_EQ(edit.month(), 2);
  EXPECT_EQ(edit.day(), 28);
  // The day wraps within the month shown and does not move on to March.
  edit.StepDay(+1);
  EXPECT_EQ(edit.day(), 1);
  edit.StepDay(-1);
  EXPECT_EQ(edit.day(), 28);
  ClockEdit leap(At(2024, 3, 31, 1, 0));
  leap.StepMonth(-1);
  EXPECT_EQ(leap.day(), 29);
  leap.StepYear(+1);
  EXPECT_EQ(leap.day(), 28);
  edit.StepDayOfWeek(-1);
  EXPECT_EQ(edit.day_of_week(), 5);
}

TEST(ClockEditTest, AcceptSetsTheProgramClock) {
  platform::VirtualClock clock;
  platform::SetProgramClock(&clock);
  ClockEdit edit(clock.Local());
  edit.StepMinute(+5);
  const platform::LocalTime wanted = edit.Result();
  EXPECT_TRUE(SetPanelClock(edit).ok());
  EXPECT_EQ(clock.Local().minute, wanted.minute);
  // The program clock is a global pointer to a local object, so it has to be reset before that
  // object goes out of scope.
  platform::SetProgramClock(nullptr);
}

}  // namespace
}  // namespace setup
