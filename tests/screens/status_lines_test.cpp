// The dryer picture's choices and lines, from one snapshot each.
#include "screens/status_lines.h"

#include <gtest/gtest.h>

#include "screens/dryer_images.h"
#include "screens_fixture.h"

namespace {

using look::Units;
using screens::FanImage;
using screens::PictureVariant;
using screens_test::Frame;
using screens_test::Id;
using screens_test::kIds;

// The modules code goes into byte 4 and the type switches into byte 225.
struct VariantCase {
  int modules_code;
  int type_switches;
  PictureVariant expected;
};

TEST(PictureVariantTest, ModulesAndTypeSwitchesChooseThePicture) {
  // Codes 1 and 2 decide alone, whatever the switches say. With any other code here, bit 5 of the
  // switches without bit 7 gives the bin picture, and the rest gives the single module.
  const VariantCase cases[] = {
      {0, 0x00, PictureVariant::kSingleModule},
      {0, 0x20, PictureVariant::kBin},           // QX SERIES, not PORT
      {0, 0xA0, PictureVariant::kSingleModule},  // QX SERIES with PORT
      {1, 0x20, PictureVariant::kTwoModule},
      {2, 0x00, PictureVariant::kThreeModule},
      {3, 0x00, PictureVariant::kSingleModule},  // out of range: the last branch
      {255, 0x20, PictureVariant::kBin},
  };
  for (const VariantCase& c : cases) {
    const Frame f = Frame().Set(4, c.modules_code).Set(225, c.type_switches);
    EXPECT_EQ(screens::ChoosePictureVariant(f.s), c.expected)
        << c.modules_code << " " << c.type_switches;
  }
}

// For fan/heater n, state_a is byte 131 - n and state_b is byte 137 - n.
struct FanCase {
  int state_a;
  int state_b;
  FanImage expected;
};

TEST(FanImageTest, BurnerBitChoosesFlameOrBurnerOnElseFanOrOff) {
  // Bit 1 of state_b is looked at first; if it is set, bit 2 of state_a chooses between flame and
  // burner on. Otherwise bit 0 of state_b chooses between fan and off, so state_a cannot change
  // the picture without the burner bit.
  const FanCase cases[] = {
      {0x00, 0x00, FanImage::kOff},
      {0x01, 0x00, FanImage::kOff},  // turning alone shows nothing
      {0x00, 0x01, FanImage::kFan},
      {0x00, 0x02, FanImage::kBurnerOn},
      {0x04, 0x02, FanImage::kFlame},
      {0x04, 0x01, FanImage::kFan},  // flame bit without burner: fan
      {0x07, 0x03, FanImage::kFlame},
  };
  // The two ends of the range are enough to catch a slip in the offsets. Fan/heater 1 uses bytes
  // 130 and 136, fan/heater 6 uses 125 and 131, and the two blocks touch between 130 and 131.
  for (int n : {1, 6}) {
    for (const FanCase& c : cases) {
      const Frame f = Frame().Set(131 - n, c.state_a).Set(137 - n, c.state_b);
      EXPECT_EQ(screens::FanImageOf(f.s, n), c.expected)
          << "fan/heater " << n << " a=" << c.state_a << " b=" << c.state_b;
      // The other fan/heaters' bytes are not read.
      EXPECT_EQ(screens::FanImageOf(f.s, n == 1 ? 6 : 1), FanImage::kOff);
    }
  }
}

TEST(FanImageTest, NumbersFollowTheCatalogueWithTheSmallFansOrder) {
  using screens::FanSize;
  // A number is the first one of its image kind plus the phase: the large flame starts at 301, so
  // phase 2 is 303, and burner on follows at 304.
  EXPECT_EQ(screens::FanImageNumber(FanSize::kLarge, FanImage::kFlame, 2), 303);
  EXPECT_EQ(screens::FanImageNumber(FanSize::kLarge, FanImage::kBurnerOn, 0), 304);
  EXPECT_EQ(screens::FanImageNumber(FanSize::kMedium, FanImage::kFlame, 1), 348);
  // The small fan has these two kinds the other way round: burner on starts at 331 and the flame
  // after it at 334, so phase 2 of the flame is 336. One offset per kind for all sizes would draw
  // the wrong picture.
  EXPECT_EQ(screens::FanImageNumber(FanSize::kSmall, FanImage::kBurnerOn, 0), 331);
  EXPECT_EQ(screens::FanImageNumber(FanSize::kSmall, FanImage::kFlame, 2), 336);
  // A phase outside 0..2 draws phase 0.
  EXPECT_EQ(screens::FanImageNumber(FanSize::kMedium, FanImage::kFan, 7), 344);
  // The phases of the single tower's rotor are not consecutive numbers: phase 0 is 310 and phase 2
  // is 316. A phase of -1 falls back to phase 0, as it does for the fans.
  EXPECT_EQ(screens::RotorImageNumber(screens::Tower::kSingle, 2), 316);
  EXPECT_EQ(screens::RotorImageNumber(screens::Tower::kSingle, -1), 310);
}

TEST(DryerImagesTest, EveryCatalogueImageHasItsSize) {
  struct Size {
    int number;
    int width;
    int height;
  };
  const Size sizes[] = {{367, 180, 315}, {324, 122, 420}, {323, 86, 420}, {406, 150, 360},
                        {292, 83, 85},   {306, 83, 85},   {341, 56, 57},  {336, 44, 45},
                        {316, 29, 29},   {319, 17, 17},   {362, 19, 19},  {365, 12, 12},
                        {356, 15, 15},   {359, 9, 9},     {410, 42, 42},  {420, 46, 28},
                        {424, 43, 40},   {427, 38, 18},   {432, 71, 16},  {428, 7, 9},
                        {434, 11, 9},    {485, 32, 29},   {490, 32, 29},  {487, 32, 18},
                        {489, 32, 18},   {462, 25, 25}};
  for (const Size& s : sizes) {
    const platform::draw::Surface& image = screens::DryerImage(s.number);
    EXPECT_EQ(image.Width(), s.width) << s.number;
    EXPECT_EQ(image.Height(), s.height) << s.number;
  }
  // An unknown number gives an empty surface, so a caller can test for it with IsEmpty.
  EXPECT_TRUE(screens::DryerImage(999).IsEmpty());
  // The phases of a moving part differ, or the animation would not show.
  for (int first : {292, 295, 301, 304, 325, 310, 317, 360, 408, 418, 422, 425, 430}) {
    EXPECT_NE(screens::DryerImage(first), screens::DryerImage(first == 310 ? 311 : first + 1))
        << first;
  }
}

TEST(StatusLinesTest, MetricTemperaturesAreTruncatedTowardZero) {
  struct Case {
    int tenths;
    const char16_t* fahrenheit;
    const char16_t* celsius;
  };
  // 100 °F is 37.78 °C and shows 37, which rules out rounding to nearest. -39 °F is -39.4 °C and
  // shows -39, which rules out rounding down, since that would give -40.
  const Case cases[] = {
      {1000, u"100 \u00B0F", u"37 \u00B0C"},
      {320, u"32 \u00B0F", u"0 \u00B0C"},
      {-400, u"-40 \u00B0F", u"-40 \u00B0C"},
      {-390, u"-39 \u00B0F", u"-39 \u00B0C"},
  };
  for (const Case& c : cases) {
    // The temperature is a signed 16-bit value, high byte first: -400 becomes 0xFE70. Reading the
    // pair as unsigned would turn -40.0 into 6513.6.
    const Frame f = Frame().Be16(193, c.tenths & 0xFFFF);
    EXPECT_EQ(screens::GrainTemperatureLine(f.s, Units::kFahrenheit).text, c.fahrenheit);
    EXPECT_EQ(screens::GrainTemperatureLine(f.s, Units::kCelsius).text, c.celsius);
  }
}

TEST(StatusLinesTest, SensorOffReplacesUnloadMeterRollAndTotal) {
  // The figures are chosen to come out short: 57 tenths is 5.7, and 7200 units at 3600 to the
  // bushel are 2 bushels.
  Frame f = Frame().Be16(173, 1200).Be16(197, 57).Le32(164, 7200);
  EXPECT_EQ(screens::UnloadRateLine(f.s, kIds, Units::kFahrenheit).text, u"#280 1200");
  EXPECT_EQ(screens::MeterRollLine(f.s, kIds).text, u"#282 5.7");
  EXPECT_EQ(screens::TotalLine(f.s, kIds, Units::kFahrenheit).text, u"#283 2");
  // Bit 5 of byte 49 switches the sensor off. The bytes behind the three figures stay as they
  // were, so the text 281 has to come from this bit and not from missing values.
  f.SetBit(49, 5);
  for (const auto& line :
       {screens::UnloadRateLine(f.s, kIds, Units::kCelsius), screens::MeterRollLine(f.s, kIds),
        screens::TotalLine(f.s, kIds, Units::kFahrenheit)}) {
    EXPECT_EQ(line.text, Id(281));
  }
}

TEST(StatusLinesTest, UnloadFiguresInEachPictureAndUnit) {
  // 3 600 000 units = 1000 bushels = 25 metric tonnes; 1000 bushels/hour.
  const Frame f = Frame().Be16(173, 1000).Le32(164, 3'600'000);
  using screens::UnloadForm;
  struct Case {
    UnloadForm form;
    Units units;
    const char16_t* rate;
    const char16_t* total;
  };
  // The two-module picture uses the labels 283 and 284 the other way round from the standard one.
  // The bin picture stays with bushels even in metric units, so its figures remain 1000.
  const Case cases[] = {
      {UnloadForm::kStandard, Units::kFahrenheit, u"#280 1000", u"#283 1000"},
      {UnloadForm::kStandard, Units::kCelsius, u"#279 25", u"#284 25"},
      {UnloadForm::kTwoModule, Units::kFahrenheit, u"#280 1000", u"#284 1000"},
      {UnloadForm::kTwoModule, Units::kCelsius, u"#279 25", u"#283 25"},
      {UnloadForm::kBin, Units::kCelsius, u"#280 1000", u"#284 1000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(screens::UnloadRateLine(f.s, kIds, c.units, c.form).text, c.rate);
    EXPECT_EQ(screens::TotalLine(f.s, kIds, c.units, c.form).text, c.total);
  }
  // Converting before dividing keeps the part of a bushel that dividing
  // first loses: 143 999 units are 39.99 bushels, 1.016 tonnes.
  const Frame g = Frame().Le32(164, 143'999);
  EXPECT_EQ(screens::TotalLine(g.s, kIds, Units::kCelsius).text, u"#284 1");
  // The two-module picture divides first: 143 999 / 3600 leaves 39 whole bushels, which come to
  // 0.99 tonnes and show as 0. The two pictures differ on purpose here, so sharing one formula
  // would change one of them.
  EXPECT_EQ(screens::TotalLine(g.s, kIds, Units::kCelsius, UnloadForm::kTwoModule).text, u"#283 0");
}

TEST(StatusLinesTest, MeterRollShowsHundredthsOnQxSeriesAndTheBatchCountInBatch) {
  Frame f = Frame().Be16(197, 1234);
  EXPECT_EQ(screens::MeterRollLine(f.s, kIds).text, u"#282 123.4");
  // The same 1234 is read as tenths without bit 5 of byte 225 and as hundredths with it.
  f.SetBit(225, 5);
  EXPECT_EQ(screens::MeterRollLine(f.s, kIds).text, u"#282 12.34");
  // Bit 5 of byte 225 is still set, so the batch count has to win over the meter roll figure in
  // both its forms.
  f.Set(8, 1).Be16(221, 7);
  EXPECT_EQ(screens::MeterRollLine(f.s, kIds).text, u"#296 7");
}

// The text is the number of the string expected, compared through Id.
struct StateCase {
  const char* name;
  Frame frame;
  int text;
  look::Color color;
};

TEST(StatusLinesTest, StateLineByModeAndScheme) {
  // In batch mode the bits of byte 257 choose the text, with 0x10 for time, 0x20 for temperature
  // and both together for 264; the colour is green in all five cases. Outside batch the low bits
  // of byte 187 name the scheme and the automatic or manual state depends on it: bit 7 of the same
  // byte for schemes 1, 4 and 5, byte 201 for schemes 2 and 3. The last two cases have mode 3,
  // where bit 1 of byte 179 decides instead and the zero in byte 201 does not make the state
  // manual.
  const StateCase cases[] = {
      {"batch time+temp", Frame().Set(8, 1).Set(257, 0x30), 264, look::kGreen},
      {"batch temp", Frame().Set(8, 1).Set(257, 0x20), 265, look::kGreen},
      {"batch time", Frame().Set(8, 1).Set(257, 0x10), 266, look::kGreen},
      {"batch moist", Frame().Set(8, 1).Set(257, 0x40), 267, look::kGreen},
      {"batch none", Frame().Set(8, 1), 268, look::kGreen},
      {"basic auto two speeds", Frame().Set(187, 0xC1), 33, look::kGreen},
      {"basic auto", Frame().Set(187, 0x81), 269, look::kGreen},
      {"basic manual", Frame().Set(187, 0x01), 270, look::kRed},
      {"five-speed auto hour", Frame().Set(187, 0x84).Set(224, 0x80), 271, look::kGreen},
      {"temperature five-speed auto", Frame().Set(187, 0x85).Set(224, 0x80), 34, look::kGreen},
      {"five-speed manual", Frame().Set(187, 0x04), 270, look::kRed},
      {"three speed auto", Frame().Set(187, 0x02).Set(201, 6), 34, look::kGreen},
      {"three speed manual", Frame().Set(187, 0x02).Set(201, 4), 270, look::kRed},
      {"advanced even mode", Frame().Set(187, 0x03).Set(201, 3), 34, look::kGreen},
      {"advanced even mode off", Frame().Set(187, 0x03).Set(201, 2), 270, look::kRed},
      {"odd mode switch clear", Frame().Set(187, 0x03).Set(8, 3), 34, look::kGreen},
      {"odd mode switch set", Frame().Set(187, 0x03).Set(8, 3).Set(179, 0x02), 270, look::kRed},
  };
  for (const StateCase& c : cases) {
    const screens::Line line = screens::StateLine(c.frame.s, kIds);
    EXPECT_EQ(line.text, Id(c.text)) << c.name;
    EXPECT_EQ(line.color, c.color) << c.name;
  }
}

TEST(StatusLinesTest, StageAndModeLines) {
  struct Case {
    const char* name;
    Frame frame;
    std::u16string stage;
  };
  // The number shown comes from byte 245. Auto-start is tried with nothing else set, the
  // three-speed cases take the speed from byte 201 and the five-speed ones from byte 220, where a
  // code such as 7 falls back to text 273. With scheme 0, byte 155 decides: 2 gives text 272,
  // while 1 and 200 both give 273 and add byte 223 as a decimal, 9 and 5 becoming 9.5. "High only"
  // shows no number at all.
  const Case cases[] = {
      {"auto-start stage", Frame().Set(280, 0x02).Set(245, 4), u"AS 4"},
      {"three speed high", Frame().Set(187, 2).Set(201, 5).Set(245, 3), u"#272 3"},
      {"three speed low", Frame().Set(187, 2).Set(201, 6).Set(245, 3), u"#274 3"},
      {"five speed med-high", Frame().Set(187, 0x84).Set(220, 3).Set(245, 2), u"#275 2"},
      {"five speed code out of range", Frame().Set(187, 0x84).Set(220, 7).Set(245, 2), u"#273 2"},
      {"five speed manual", Frame().Set(187, 0x04).Set(220, 4).Set(245, 2), u"#274 2"},
      {"select high", Frame().Set(155, 2).Set(245, 9), u"#272 9"},
      {"select other", Frame().Set(155, 1).Set(245, 9).Set(223, 5), u"#273 9.5"},
      {"select out of range", Frame().Set(155, 200).Set(245, 9).Set(223, 5), u"#273 9.5"},
      {"high only", Frame().Set(187, 0x41), u"#277"},
      {"speed", Frame().Set(245, 1), u"#278 1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screens::StageLine(c.frame.s, kIds).text, c.stage) << c.name;

  // Scheme 2 has a fixed text of its own, not one from the string table.
  EXPECT_EQ(screens::ModeLine(Frame().Set(187, 2).s, kIds).text, u"3 SPEED");
  EXPECT_EQ(screens::ModeLine(Frame().Set(187, 5).s, kIds).text, Id(289));
  EXPECT_EQ(screens::ModeLine(Frame().Set(187, 7).s, kIds).text, Id(290));
  // Batch mode is tried with scheme 2 still set, so the mode has to be looked at before the
  // scheme.
  EXPECT_EQ(screens::ModeLine(Frame().Set(8, 1).Set(187, 2).s, kIds).text, Id(291));
  EXPECT_EQ(screens::ModeLine(Frame().Set(8, 3).s, kIds).text, Id(292));
}

TEST(StatusLinesTest, TemperatureRegulationDiffersInTheThreeModulePicture) {
  EXPECT_TRUE(
      screens::TemperatureRegulation(Frame().Set(187, 0xC1).s));  // bits 6 and 7 do not count
  // Bit 3 does count, so the scheme must not be cut down to its low three bits here: 0x09 would
  // then pass for scheme 1.
  EXPECT_FALSE(screens::TemperatureRegulation(Frame().Set(187, 0x09).s));  // scheme 1, bit 3 set
  EXPECT_TRUE(screens::TemperatureRegulation(Frame().Set(187, 0x05).s));
  // Scheme 5 regulates by temperature in the other pictures but not in this one, so the two
  // functions cannot be merged.
  EXPECT_FALSE(screens::TemperatureRegulationThreeModule(Frame().Set(187, 0x05).s));
  EXPECT_TRUE(screens::TemperatureRegulationThreeModule(Frame().Set(8, 1).Set(257, 0x20).s));
  // Bit 5 of byte 257 is a batch setting; in mode 3 it is set but has no effect.
  EXPECT_FALSE(screens::TemperatureRegulation(Frame().Set(8, 3).Set(257, 0x20).s));
}

}  // namespace
