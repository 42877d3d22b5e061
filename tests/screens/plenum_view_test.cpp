// The plenum view: its layout and the burner state cascade.
#include "screens/plenum_view.h"

#include <gtest/gtest.h>

#include "screens/unload_status.h"
#include "screens_fixture.h"

namespace {

using screens::BurnerState;
using screens_test::Frame;

// Codes 0 to 4 stand for 1, 2, 3, 4 and 6 plenums; codes 5 and 6 have no layout and give 0.
TEST(PlenumLayoutTest, FanHeaterCodeAndQxSeries) {
  const int expected[] = {1, 2, 3, 4, 6, 0, 0};
  for (int code = 0; code < 7; ++code) {
    EXPECT_EQ(screens::PlenumLayout(Frame().Set(3, code).s), expected[code]) << code;
  }
  // Switch 0x20 is judged before the code: 4 would give six plenums, and 9 lies outside the table,
  // yet both give one.
  EXPECT_EQ(screens::PlenumLayout(Frame().Set(3, 4).Set(225, 0x20).s), 1);
  EXPECT_EQ(screens::PlenumLayout(Frame().Set(3, 9).Set(225, 0x20).s), 1);
}

TEST(BurnerStateTest, CascadeFirstRuleWins) {
  constexpr look::Color kOrange{200, 100, 0};
  struct Case {
    const char* name;
    int a, b, c;
    int layout;
    BurnerState expected;
  };
  // The early cases also meet later rules, which proves the order: the first has its temperature
  // and burner bits set, yet the air switch decides.
  const Case cases[] = {
      {"air switch ok beats all", 0x06, 0x30, 0x03, 2, {314, look::kGreen}},
      {"air switch failed", 0x06, 0x30, 0x02, 2, {315, look::kRed}},
      {"high temp bit", 0x06, 0x30, 0, 3, {316, kOrange}},
      {"low temp bit", 0x06, 0x10, 0, 1, {317, kOrange}},
      {"temp bits ignored in layout 4", 0x02, 0x30, 0, 4, {320, look::kBlue}},
      {"burner off: ready", 0x04, 0, 0, 2, {319, look::kGreen}},
      {"firing", 0x06, 0, 0, 6, {321, look::kRed}},
      {"fan on", 0x02, 0, 0, 6, {320, look::kBlue}},
  };
  for (const Case& k : cases) {
    for (int n : {1, 3, 6}) {
      const Frame f = Frame().Set(131 - n, k.a).Set(137 - n, k.b).Set(149 - n, k.c);
      EXPECT_EQ(screens::BurnerStateOf(f.s, n, k.layout), k.expected) << k.name << " plenum " << n;
    }
  }
}

TEST(BurnerStateTest, LayoutsFourAndSixJudgeTheRawReading) {
  struct Case {
    int temperature;
    int layout;
    int text;
  };
  // The limits themselves are still good: 260 and -35 pass, 261 and -36 do not. The reading must
  // be taken as signed 16 bits, or -36 would count as 65500 and give 316. Layouts 2 and 3 ignore
  // the reading and fall through to 319.
  const Case cases[] = {{261, 4, 316}, {260, 4, 319}, {-36, 6, 317},
                        {-35, 4, 319}, {261, 2, 319}, {-36, 3, 319}};
  for (const Case& c : cases) {
    const Frame f = Frame().Le16(83 - 2 * 4, c.temperature);
    EXPECT_EQ(screens::BurnerStateOf(f.s, 4, c.layout).text, c.text)
        << c.temperature << " layout " << c.layout;
  }
}

TEST(UnloadStatusTest, FiguresAndHighlight) {
  // The speed comes in tenths and is padded to four characters, while the setpoints below come in
  // tens: 25 is shown as 0250.
  EXPECT_EQ(screens::MeterRollSpeedText(57), u" 5.7");
  EXPECT_EQ(screens::MeterRollSpeedText(1234), u"123.4");
  EXPECT_EQ(screens::SpeedSetpointLine(0, 25), u" HIGH: 0250 ");
  EXPECT_EQ(screens::SpeedSetpointLine(2, 3), u" LOW:  0030 ");
  // Indexed by the value of byte 155; -1 means that no row is highlighted.
  const int rows[] = {2, 1, 0, -1};
  for (int select = 0; select < 4; ++select) {
    EXPECT_EQ(screens::HighlightedSpeedRow(Frame().Set(155, select).s), rows[select]) << select;
  }
  EXPECT_EQ(screens::TotalBushels(Frame().Le32(164, 7200).s), 2u);
  // 4294967295 / 3600 is 1193046 with the fraction dropped; read as signed, the total would be -1
  // and give 0.
  EXPECT_EQ(screens::TotalBushels(Frame().Le32(164, 0xFFFFFFFFu).s), 1193046u);  // unsigned
}

}  // namespace
