/*
 * Turns raw window bytes into plot coordinates in three steps. PointsOf averages records into
 * points, AxisFor picks a lower edge and step from one trace's points, and PixelHeight scales a
 * value by that axis. No state is shared, so the caller must pair each trace with its own axis.
 */
#include "logs/graph_points.h"

#include <algorithm>

namespace logs {

namespace {

constexpr std::size_t kRecordBytes = 18;
constexpr int kPlotHeight = 180;

int SignedAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Narrowing to 16 bits restores the sign: bytes 255 and 246 give -10.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]));
}

// Step by span: the first row whose bound the span stays below.
struct StepRow {
  int below;
  int step;
};
// Each bound is four steps plus one, so a matching span is at most four steps.
constexpr std::array<StepRow, 10> kSteps = {{
    {5, 1},
    {9, 2},
    {13, 3},
    {21, 5},
    {41, 10},
    {81, 20},
    {101, 25},
    {121, 30},
    {161, 40},
    {201, 50},
}};
constexpr int kWidestStep = 100;

int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

}  // namespace

// The window must hold 360 x factor records, and factor must not be 0.
GraphPoints PointsOf(std::span<const std::uint8_t> window, int factor) {
  GraphPoints points{};
  for (int t = 0; t < kTraceCount; ++t) {
    const auto trace = static_cast<Trace>(t);
    const bool tenths = trace == Trace::kGrainTempIn || trace == Trace::kGrainTempOut;
    for (int i = 0; i < kPagePoints; ++i) {
      long sum = 0;
      for (int r = 0; r < factor; ++r) {
        const std::size_t record = static_cast<std::size_t>(i * factor + r) * kRecordBytes;
        sum += SignedAt(window, record + kTraceOffset[t]);
      }
      const int average = static_cast<int>(sum / factor);
      // An average of 725 tenths becomes 72 degrees.
      points[t][i] = tenths ? average / 10 : average;
    }
  }
  return points;
}

Axis AxisFor(const TracePoints& values) {
  const auto [min_it, max_it] = std::minmax_element(values.begin(), values.end());
  const int min = *min_it;
  const int max = *max_it;
  const int span = max - min + 3;
  Axis axis;
  axis.step = kWidestStep;
  for (const StepRow& row : kSteps) {
    if (span < row.below) {
      axis.step = row.step;
      break;
    }
  }
  // Rounded down, below zero too, so the lowest gridline is never above the
  // lowest value.
  axis.lo = FloorDiv(min, axis.step) * axis.step;
  // Rounding lo down can leave the maximum above the top line. For values 18 to 54, step 10 gives
  // lo 10 and top 50, so the step grows to 11 and the top to 54.
  const int top = axis.Line(4);
  if (top < max) axis.step += (max - top) / 4;
  return axis;
}

int PixelHeight(int value, const Axis& axis) {
  return static_cast<int>(static_cast<double>(value - axis.lo) * kPlotHeight / (4.0 * axis.step));
}

}  // namespace logs
