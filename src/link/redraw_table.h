// Which screens show which frame bytes: a changed field asks exactly these
// screens to redraw.
#pragma once

#include <array>
#include <cstdint>

#include "link/screen_hooks.h"
#include "link/status_frame.h"

namespace dryer_link {

struct OffsetRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0;
};

struct RedrawRow {
  std::array<OffsetRange, 10> ranges;  // unused entries are {0, 0}
  std::uint32_t screens;
};

template <class... S>
constexpr std::uint32_t Screens(S... s) {
  return (ScreenBit(s) | ...);
}

// Offset 0 is never shown by any screen, so {0, 0} marks an unused range.
inline constexpr RedrawRow kRedrawTable[] = {
    {{{{3, 3}}}, Screens(Screen::kCustomView)},
    {{{{8, 8}}}, Screens(Screen::kBatchDrying, Screen::kSetupSelection)},
    {{{{9, 23}, {252, 265}}}, Screens(Screen::kBatchDrying)},
    {{{{24, 25},
       {28, 28},
       {39, 40},
       {43, 43},
       {113, 118},
       {171, 171},
       {172, 172},
       {188, 188},
       {271, 271},
       {290, 290}}},
     Screens(Screen::kRightStatusBar)},
    {{{{26, 27}}}, Screens(Screen::kOutOfGrainPane)},
    {{{{31, 32}}}, Screens(Screen::kLoadDelayPane)},
    {{{{41, 42}}}, Screens(Screen::kUnloadDelayPane)},
    {{{{46, 47}, {269, 270}}}, Screens(Screen::kFanPane)},
    {{{{49, 49},
       {152, 152},
       {154, 154},
       {168, 168},
       {169, 169},
       {223, 223},
       {245, 245},
       {247, 251},
       {262, 262}}},
     Screens(Screen::kDryerPicture)},
    {{{{52, 52}}}, Screens(Screen::kDryerPicture, Screen::kMeterRoll, Screen::kRightStatusBar)},
    {{{{59, 70}, {258, 261}}}, Screens(Screen::kTemperatureSetpoints)},
    {{{{63, 63}, {71, 82}, {125, 148}, {225, 225}}}, Screens(Screen::kCustomView)},
    // The plenum view's setpoints, drying mode, two-setpoint flag, second
    // setpoint word and units.
    {{{{8, 8}, {59, 70}, {257, 257}, {260, 261}, {266, 266}}}, Screens(Screen::kCustomView)},
    // The unload status window and its buttons: speed, unload rate, total.
    {{{{164, 167}, {173, 174}, {197, 198}}}, Screens(Screen::kUnloadSpeedButton)},
    {{{{89, 94}, {184, 184}}}, Screens(Screen::kLineGraphButtons, Screen::kUnloadStatus)},
    // The auto-start status window: fan/heater states, unload, the sequence
    // state, and the whole table with its length, time left and unload start
    // (the marker moves with the time left).
    {{{{131, 136}, {168, 168}, {171, 172}, {280, 280}, {281, 281}, {288, 288}, {294, 323}}},
     Screens(Screen::kAutoStartStatus)},
    {{{{149, 154}}}, Screens(Screen::kLineGraph, Screen::kTemperatureSetpoints)},
    {{{{155, 158}, {197, 197}}},
     Screens(Screen::kUnloadStatus, Screen::kUnloadSpeedButton, Screen::kMeterRoll)},
    {{{{171, 172}}}, Screens(Screen::kAverageValues, Screen::kBatchDrying)},
    {{{{177, 183}, {225, 225}}}, Screens(Screen::kSwitchTest)},
    {{{{189, 196}}}, Screens(Screen::kLineGraphButtons, Screen::kSensorCalibration)},
    {{{{199, 199}}}, Screens(Screen::kLineGraph, Screen::kAutoStartConfig)},
    {{{{239, 240}}}, Screens(Screen::kLightOutputs)},
    {{{{101, 106}}}, Screens(Screen::kDiagnostics)},
};

// Screens that show frame byte `offset`.
constexpr std::uint32_t ScreensShowing(int offset) {
  std::uint32_t screens = 0;
  for (const RedrawRow& row : kRedrawTable) {
    for (const OffsetRange& r : row.ranges) {
      if (r.first != 0 && offset >= r.first && offset <= r.last) screens |= row.screens;
    }
  }
  return screens;
}

}  // namespace dryer_link
