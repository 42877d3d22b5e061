// The right status bar's rules, first match wins, and the left bar's
// airflow notice.
#include "screens/status_bars.h"

#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace {

using look::Units;
using screens::RightBarText;
using screens_test::Frame;
using screens_test::Id;
using screens_test::kIds;

// A loaded dryer (171 bits 7 and 5) so that the timer rule stays out of
// the way unless a case clears them.
Frame Loaded() {
  return Frame().Set(171, 0xA0);
}

// The blink phase is a parameter, so a case asks for the dark half directly and needs no clock.
RightBarText Bar(const Frame& f, bool blink_on = true, Units units = Units::kFahrenheit) {
  return screens::RightBarTextOf(f.s, blink_on, units, kIds);
}

TEST(RightBarTest, OutOfGrainTimerColourByRemainingRatio) {
  struct Case {
    int elapsed;
    int preset;
    look::Color color;
  };
  // The ratio is the time in bytes 24 and 25 over the one in bytes 26 and 27. A boundary value
  // belongs to the lower colour: 300 of 600 is still yellow and 301 is green.
  const Case cases[] = {
      {300, 600, look::kYellow},                      // ratio 0.5 exactly
      {301, 600, look::kGreen},                       // just over
      {150, 600, look::kRed},                         // 0.25 exactly
      {151, 600, look::kYellow}, {0, 0, look::kRed},  // no preset: red, and no division
      {10, 0, look::kRed},
  };
  for (const Case& c : cases) {
    // Each time travels as a minutes byte and a seconds byte, so 301 seconds becomes 5 and 1.
    const Frame f = Frame()
                        .Set(24, c.elapsed / 60)
                        .Set(25, c.elapsed % 60)
                        .Set(26, c.preset / 60)
                        .Set(27, c.preset % 60);
    EXPECT_EQ(Bar(f).color, c.color) << c.elapsed << "/" << c.preset;
    EXPECT_EQ(Bar(f).text, Id(307));
  }
  // 1:30 out of 10:00 leaves 8:30. The cases above leave byte 28 at zero and get the text without
  // a time.
  const Frame running = Frame().Set(24, 1).Set(25, 30).Set(26, 10).Set(28, 1);
  EXPECT_EQ(Bar(running).text, Id(307) + u"  8:30");
}

TEST(RightBarTest, MoistureControlHourCountdownStartsAtThreeMinutes) {
  // The count at 290 runs up to 3600 and the text shows what is left: 3600 - 3421 = 179 seconds,
  // or 02:59. At 3420 exactly three minutes are left and the rule does not apply yet.
  Frame f = Loaded().Set(188, 0x40).Set(224, 0x80).Set(187, 0x84);
  f.Le16(290, 3421);
  EXPECT_EQ(Bar(f), (RightBarText{Id(310) + u" [02:59]", look::kRed}));
  EXPECT_EQ(Bar(f, false).text, std::u16string(16, u' '));
  f.Le16(290, 3420);
  EXPECT_EQ(Bar(f).text, Id(303));  // the rule does not apply: the dryer runs
  f.Le16(290, 3600);
  EXPECT_EQ(Bar(f).text, Id(310) + u" [00:00]");
  // Bit 7 stays set and only the scheme in the low bits changes from 4 to 3, so the scheme alone
  // switches the rule off.
  f.Le16(290, 3421).Set(187, 0x83);  // another scheme
  EXPECT_EQ(Bar(f).text, Id(303));
}

TEST(RightBarTest, WarmUpGapInBothUnits) {
  // The text shows setpoint minus reading, 118 - 100 = 18. A difference converts to Celsius
  // without the 32 degree offset: 18 * 5 / 9 = 10.
  Frame f = Loaded().Set(224, 0x08).Set(188, 0x40).Le16(149, 118).Le16(93, 100);
  EXPECT_EQ(Bar(f), (RightBarText{Id(308) + u" [- 18 \u00B0F]", look::kGreen}));
  EXPECT_EQ(Bar(f, true, Units::kCelsius).text, Id(308) + u" [- 10 \u00B0C]");
  f.Le16(93, 127);  // above the setpoint
  // The dash belongs to the text and is not a sign, so a reading 9 degrees above the setpoint
  // shows "- -9".
  EXPECT_EQ(Bar(f).text, Id(308) + u" [- -9 \u00B0F]");
  EXPECT_EQ(Bar(f, true, Units::kCelsius).text, Id(308) + u" [- -5 \u00B0C]");
  // Two setpoints: fan/heater 1 chooses between the second and the third.
  f.Le16(93, 100).SetBit(257, 1).Le16(151, 150).Le16(153, 130);
  EXPECT_EQ(Bar(f).text, Id(308) + u" [- 30 \u00B0F]");
  // With bit 4 of byte 148 clear the setpoint is the 130 at 153; with it set, the 150 at 151.
  f.SetBit(148, 4);
  EXPECT_EQ(Bar(f).text, Id(308) + u" [- 50 \u00B0F]");
  // The reading in force.
  const Frame g = Loaded().Set(224, 0x08).Set(188, 0x40).Le16(149, 200).Set(184, 2).Le16(89, 150);
  // Byte 184 picks the reading: 0 took the one at 93 in the cases above, 2 takes the one at 89,
  // and 200 - 150 = 50.
  EXPECT_EQ(Bar(g).text, Id(308) + u" [- 50 \u00B0F]");
  EXPECT_EQ(Bar(Frame(g).Set(184, 9)).text,
            Id(308) + u" [- 50 \u00B0F]");  // out of range: the last
}

TEST(RightBarTest, AutoStartAndTheRulesAboveIt) {
  // Byte 171 is clear here, which alone would bring the out of grain text, so the case also shows
  // that auto-start ranks above that rule.
  Frame f = Frame().Set(279, 1);
  EXPECT_EQ(Bar(f),
            (RightBarText{u"AUTO-START: LOADING", look::kWhite, platform::draw::kTextLeft}));
  EXPECT_EQ(Bar(f, false).text, u"AUTO-START:          ");
  f.Set(171, 0xA0).Set(280, 0x04);
  // Passing the dark half shows that PAUSED does not blink, while LOADING does.
  EXPECT_EQ(Bar(f, false),
            (RightBarText{u"AUTO-START: PAUSED", look::kWhite, platform::draw::kTextLeft}));
  // 125 is split by 60 into 2 and a zero-padded 05.
  f.Set(280, 0x02).Le16(320, 125);
  EXPECT_EQ(Bar(f).text, u"AUTO-START: 2:05");
  f.Set(280, 0);
  EXPECT_EQ(Bar(f).text, u"AUTO-START");
  // The check-dryer alarm comes before everything.
  f.SetBit(118, 5);
  EXPECT_EQ(Bar(f).text, Id(311));
}

TEST(RightBarTest, LearningUnloadingAndPlainStates) {
  // The learning text blinks at 5 minutes and stays steady at 6, which is why both values are
  // tried in the dark half.
  const Frame learning = Loaded().Set(52, 5).Set(179, 0x04).Set(171, 0xA8).Set(187, 0x03);
  EXPECT_EQ(
      Bar(learning),
      (RightBarText{Id(309) + u" 5 Minutes", {200, 0, 0}, platform::draw::kTextCenter, 25, 500}));
  EXPECT_EQ(Bar(learning, false).text, u"");
  const Frame longer = Frame(learning).Set(52, 6);
  EXPECT_EQ(Bar(longer, false).text, Id(309) + u" 6 Minutes");

  EXPECT_EQ(Bar(Loaded().Set(172, 1)), (RightBarText{Id(306), look::kBlue}));
  EXPECT_EQ(Bar(Loaded().Set(171, 0xE0).Set(43, 1).Set(39, 1).Set(40, 5)).text,
            Id(306) + u"  1:05");
  EXPECT_EQ(Bar(Loaded().Set(271, 1)), (RightBarText{Id(304), look::kBlue}));
  EXPECT_EQ(Bar(Loaded().Set(271, 3)), (RightBarText{Id(302), look::kRed}));
  EXPECT_EQ(Bar(Loaded().Set(188, 0x40)), (RightBarText{Id(303), look::kGreen}));
  // Bit 6 of byte 188 alone gives the green text 303; batch mode with bit 0 of byte 257 takes
  // precedence over it.
  EXPECT_EQ(Bar(Loaded().Set(188, 0x40).Set(257, 1).Set(8, 1)),
            (RightBarText{Id(305), look::kRed}));
}

TEST(LeftBarTest, AnyFanHeatersAirSwitchBitShowsTheNotice) {
  // 0xFB is every bit except bit 2, and byte 149 lies just past the six bytes read, so this covers
  // both the mask and the end of the range.
  EXPECT_FALSE(screens::AirflowTestingDisabled(Frame().Set(143, 0xFB).Set(149, 0xFF).s));
  for (int offset = 143; offset <= 148; ++offset) {
    EXPECT_TRUE(screens::AirflowTestingDisabled(Frame().Set(offset, 0x04).s)) << offset;
  }
}

}  // namespace
