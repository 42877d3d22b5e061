// The dryer picture in each variant and the plenum view in each layout,
// painted from one frame and compared with their references
// (tests/screens/references; scripts/update-references writes them anew).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/draw/canvas.h"
#include "reference_image.h"
#include "screens/dryer_picture.h"
#include "screens/plenum_view.h"
#include "screens_fixture.h"

namespace {

namespace draw = platform::draw;
using screens_test::Frame;

constexpr int kChannelTolerance = 16;

// A running dryer: figures in every line, burners in all three states.
Frame RunningDryer(int modules_code, int fh_code, int type_switches) {
  Frame f;
  // Both codes are plain ints, so swapped arguments would still compile: the modules code comes
  // first in the parameter list but goes to byte 4, the fan/heater code to byte 3.
  f.Set(3, fh_code).Set(4, modules_code).Set(225, type_switches).Set(187, 0x83).Set(188, 0x40);
  f.Be16(191, 221).Be16(189, 154).Be16(199, 155).Be16(193, 1085).Be16(197, 512).Be16(173, 842);
  // The total is stored in units of 1/3600 bushel, so this reads as 1234 bushels.
  f.Le32(164, 1234u * 3600u).Set(245, 3).Set(201, 3).Le16(93, 108).Le16(149, 110).Set(155, 1);
  f.Set(171, 0xE0).Set(172, 1).Set(58, 0x08);
  const int a[6] = {0x05, 0x03, 0x01, 0x05, 0x03, 0x00};
  const int b[6] = {0x03, 0x03, 0x01, 0x03, 0x03, 0x00};
  // The entries for each fan/heater run downwards in the frame: number 1 has its bytes at 130 and
  // 136 and its words at 69 and 81, number 6 at 125, 131, 59 and 71. The words differ for each n,
  // so figures drawn in the wrong place change the picture.
  for (int n = 1; n <= 6; ++n) {
    f.Set(131 - n, a[n - 1]).Set(137 - n, b[n - 1]);
    f.Le16(71 - 2 * n, 180 + n).Le16(83 - 2 * n, 170 + 3 * n);
  }
  return f;
}

// Each call paints on a new surface with fixed units and texts, so two results differ only through
// the frame or the phases.
draw::Surface PaintPicture(const Frame& f, const screens::PicturePhases& phases = {}) {
  draw::Surface out(240, 420);
  draw::Canvas canvas(out);
  screens::PaintDryerPicture(canvas, f.s, look::Units::kFahrenheit, phases,
                             screens_test::EnglishTexts());
  return out;
}

// The three numbers stand in the order of RunningDryer's parameters. The name becomes part of both
// the reference's file name and the test's name, so it must be unique and hold only letters,
// digits and underscores.
struct VariantCase {
  const char* name;
  int modules_code;
  int fh_code;
  int type_switches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VariantCase; without it a failure would print the struct's raw bytes.
void PrintTo(const VariantCase& c, std::ostream* os) {
  *os << c.name;
}

class DryerPictureReferenceTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(DryerPictureReferenceTest, LooksAsItsReference) {
  const VariantCase& c = GetParam();
  const draw::Surface picture =
      PaintPicture(RunningDryer(c.modules_code, c.fh_code, c.type_switches));
  EXPECT_TRUE(test_support::MatchesReference(
      picture, std::string("screens/references/dryer_") + c.name + ".png", kChannelTolerance));
}

// The modules code counts from zero: 1 means two modules.
INSTANTIATE_TEST_SUITE_P(Variants, DryerPictureReferenceTest,
                         ::testing::Values(VariantCase{"single_module", 0, 1, 0x08},
                                           VariantCase{"two_module", 1, 3, 0x08},
                                           VariantCase{"three_module", 2, 4, 0x08},
                                           VariantCase{"bin", 0, 0, 0x20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DryerPictureTest, AnimationPhasesMoveTheFansAndRotors) {
  const Frame f = RunningDryer(0, 0, 0);
  screens::PicturePhases turned;
  // The one difference between the two paintings, so every changed pixel comes from this phase.
  turned.fan[0] = 1;
  const draw::Surface still = PaintPicture(f);
  const draw::Surface moved = PaintPicture(f, turned);
  // Only the large fan's square (48,145) 83 x 85 changes.
  int changed_inside = 0;
  int changed_outside = 0;
  // The loops cover the whole 240 x 420 surface, so a stray change anywhere is counted. The
  // square's far edges are exclusive: 48 + 83 = 131 and 145 + 85 = 230.
  for (int y = 0; y < 420; ++y) {
    for (int x = 0; x < 240; ++x) {
      if (still.At(x, y) == moved.At(x, y)) continue;
      (x >= 48 && x < 131 && y >= 145 && y < 230 ? changed_inside : changed_outside)++;
    }
  }
  EXPECT_GT(changed_inside, 100);
  EXPECT_EQ(changed_outside, 0);
  // A phase out of range draws phase 0.
  turned.fan[0] = 5;
  EXPECT_EQ(PaintPicture(f, turned), still);
}

TEST(DryerPictureTest, TelephoneIconInTheCorner) {
  Frame f = RunningDryer(1, 3, 0x08);
  // Painted before the bit is set, since f itself is changed below.
  const draw::Surface without = PaintPicture(f);
  f.SetBit(188, 7);
  const draw::Surface with = PaintPicture(f);
  EXPECT_NE(with.At(12, 12), without.At(12, 12));
}

struct LayoutCase {
  const char* name;
  int fh_code;
  int type_switches;
  bool celsius;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.name;
}

class PlenumViewReferenceTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PlenumViewReferenceTest, LooksAsItsReference) {
  const LayoutCase& c = GetParam();
  const Frame f = RunningDryer(1, c.fh_code, c.type_switches);
  // 396 x 153 pixels: 18 rows go to the caption and 4 pixels in each direction to the borders.
  draw::Surface out(400 - 4, 175 - 18 - 4);  // the captioned window's client area
  draw::Canvas canvas(out);
  screens::PaintPlenumView(canvas, f.s,
                           c.celsius ? look::Units::kCelsius : look::Units::kFahrenheit,
                           screens_test::EnglishTexts());
  EXPECT_TRUE(test_support::MatchesReference(
      out, std::string("screens/references/plenum_") + c.name + ".png", kChannelTolerance));
}

// The type switches stay at 0x08 because 0x20 would force the single layout whatever the code. The
// last case differs from the first only in its units, which shows the Celsius figures on the same
// layout.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlenumViewReferenceTest,
    ::testing::Values(LayoutCase{"one", 0, 0x08, false}, LayoutCase{"two", 1, 0x08, false},
                      LayoutCase{"three", 2, 0x08, false}, LayoutCase{"four", 3, 0x08, false},
                      LayoutCase{"six", 4, 0x08, false}, LayoutCase{"one_celsius", 0, 0x08, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
