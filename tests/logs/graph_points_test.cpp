/*
 * Checks the arithmetic behind the log graph: choosing an axis for a page of values, turning a
 * value into a pixel height, and averaging raw log records into points. The axis cases feed a page
 * that swings between two values and compare the lowest line and the step. The pixel test starts
 * from a ready-made axis, and the last test builds 18-byte records by hand and reads the averages
 * back by trace.
 */
#include "logs/graph_points.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace logs_test {
namespace {

using logs::Axis;
using logs::Trace;
using logs::TracePoints;

// Points from min to max and back, so both ends are present.
TracePoints Between(int min, int max) {
  TracePoints p;
  for (int i = 0; i < logs::kPagePoints; ++i) p[i] = i % 2 == 0 ? min : max;
  return p;
}

// `min` and `max` go in, `lo` and `step` are expected out. With five lines the top one is lo + 4 *
// step, so 0 + 4 * 125 just reaches a maximum of 500.
struct AxisCase {
  const char* name;
  int min;
  int max;
  int lo;
  int step;
};

void PrintTo(const AxisCase& c, std::ostream* os) {
  *os << c.name;
}

class GraphAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(GraphAxis, CoversTheValuesWithFiveLines) {
  const Axis axis = logs::AxisFor(Between(GetParam().min, GetParam().max));
  EXPECT_EQ(axis.lo, GetParam().lo);
  EXPECT_EQ(axis.step, GetParam().step);
  EXPECT_LE(axis.lo, GetParam().min);
}

INSTANTIATE_TEST_SUITE_P(Spans, GraphAxis,
                         ::testing::Values(AxisCase{"EqualValuesStepOne", 42, 42, 42, 1},
                                           AxisCase{"SevenToFiftyEight", 7, 58, 0, 20},
                                           AxisCase{"SpanOf200Step50", 0, 197, 0, 50},
                                           AxisCase{"SpanOf201Step100", 0, 198, 0, 100},
                                           AxisCase{"StepGrowsToReachTheTop", 0, 500, 0, 125},
                                           // Below zero the lowest line is rounded down.
                                           AxisCase{"NegativeMinimum", -7, 12, -10, 10},
                                           AxisCase{"NegativeOnTheLine", -20, 12, -20, 10},
                                           AxisCase{"AllZero", 0, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GraphAxisGrid, SevenToFiftyEightGivesTheLinesZeroToEighty) {
  const Axis axis = logs::AxisFor(Between(7, 58));
  std::vector<int> lines;
  for (int k = 0; k < 5; ++k) lines.push_back(axis.Line(k));
  EXPECT_EQ(lines, (std::vector<int>{0, 20, 40, 60, 80}));
}

TEST(GraphPixels, SpanTheAxisOver180Pixels) {
  const Axis axis{0, 20};
  EXPECT_EQ(logs::PixelHeight(0, axis), 0);
  EXPECT_EQ(logs::PixelHeight(40, axis), 90);
  EXPECT_EQ(logs::PixelHeight(80, axis), 180);
  EXPECT_EQ(logs::PixelHeight(7, axis), 15);  // 15.75 truncated
}

// Two records per point (zoom 1): each trace's value is the truncated mean,
// negatives included; grain temperatures come out in whole degrees.
TEST(GraphPointsOf, AverageRecordsAndReadSignedValues) {
  std::vector<std::uint8_t> window(2 * logs::kPagePoints * 18, 0);
  // Writes a 16-bit field high byte first: -3 becomes 0xFF 0xFD, which comes back as -3 only when
  // read as signed.
  const auto put = [&](int record, int offset, int value) {
    window[record * 18 + offset] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    window[record * 18 + offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
  };
  put(0, 0, -3);  // dryer temperature
  put(1, 0, -4);
  put(0, 2, 1005);  // grain temperature in, tenths
  put(1, 2, 1016);
  put(0, 4, 181);  // moisture in, tenths
  put(1, 4, 190);
  put(0, 6, -55);  // grain temperature out, tenths, below zero
  put(1, 6, -45);
  // At two records per point, records 718 and 719 make point 359.
  put(718, 10, 40);  // meter rolls, last point
  put(719, 10, 61);
  const logs::GraphPoints p = logs::PointsOf(window, 2);
  // The mean -3.5 is cut toward zero; rounding down would give -4.
  EXPECT_EQ(p[static_cast<int>(Trace::kDryerTemp)][0], -3);
  // 1010.5 tenths is cut to 101 degrees, while moisture stays in tenths: 185.5 gives 185.
  EXPECT_EQ(p[static_cast<int>(Trace::kGrainTempIn)][0], 101);
  EXPECT_EQ(p[static_cast<int>(Trace::kMoistureIn)][0], 185);
  EXPECT_EQ(p[static_cast<int>(Trace::kGrainTempOut)][0], -5);
  EXPECT_EQ(p[static_cast<int>(Trace::kMeterRolls)][359], 50);
  EXPECT_EQ(p[static_cast<int>(Trace::kMoistureOut)][0], 0);
}

}  // namespace
}  // namespace logs_test
