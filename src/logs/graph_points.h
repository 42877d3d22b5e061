// From the graph window's bytes to what the plot draws: 360 points per
// trace (each the average of 1, 2, 4 or 8 records), a five-line axis per
// trace, and the pixel height of a value on it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "logs/graph_log.h"

namespace logs {

// The six traces, in the order they are drawn and stored as bits 0..5 of
// GRAPH_TRACES_ON_OFF.
enum class Trace : std::uint8_t {
  kMoistureIn,
  kGrainTempIn,
  kMoistureOut,
  kGrainTempOut,
  kDryerTemp,
  kMeterRolls,
};
inline constexpr int kTraceCount = 6;

// Record offsets of each trace's two-byte value (high byte first, signed).
inline constexpr std::array<int, kTraceCount> kTraceOffset = {4, 2, 8, 6, 0, 10};

using TracePoints = std::array<int, kPagePoints>;
using GraphPoints = std::array<TracePoints, kTraceCount>;

// Point i of each trace averages records i*F .. i*F+F-1 (truncating); the
// grain temperatures are in whole degrees.
GraphPoints PointsOf(std::span<const std::uint8_t> window, int factor);

struct Axis {
  int lo = 0;
  int step = 1;
  int Line(int k) const { return lo + k * step; }  // gridline value, k = 0..4
};

Axis AxisFor(const TracePoints& values);

// Height in pixels above the plot's base line, 0..180 over the axis.
int PixelHeight(int value, const Axis& axis);

}  // namespace logs
