// The five-speed moisture control setup (dialog 435): the two bands around
// the setpoint and the two speed offsets the dryer steps the metering
// speed by, in the moisture scheme (4) and the temperature scheme (5).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kFiveSpeedTemplate = 435;

// The four offsets the dialog edits, in frame order (bytes 226 to 229).
struct FiveSpeedOffsets {
  int outer_band = 0;
  int inner_band = 0;
  int outer_speed = 0;
  int inner_speed = 0;
  friend bool operator==(const FiveSpeedOffsets&, const FiveSpeedOffsets&) = default;
};

// Which pair INC and DEC move: the outer band and speed, or the inner ones.
enum class FiveSpeedSelection : std::uint8_t { kOuter = 0, kInner = 1 };

// Whether `mc_state` runs the moisture scheme (bits 0-2 are 4); any other
// code is the temperature scheme.
bool IsMoistureScheme(std::uint8_t mc_state);

// One step of the band (left column) or the speed (right column) of the
// selected pair. A value already outside its bounds is never corrected,
// only not moved further out.
void StepBand(FiveSpeedOffsets& o, FiveSpeedSelection s, bool moisture, bool up);
void StepSpeed(FiveSpeedOffsets& o, FiveSpeedSelection s, bool up);
FiveSpeedOffsets FiveSpeedDefaults(bool moisture);

// The texts of the five rows, top (positive outer) to bottom (negative
// outer).
struct FiveSpeedRows {
  std::array<std::string, 5> band;    // left column
  std::array<std::string, 5> offset;  // right column, offset (row 2: the speed at the setpoint)
  std::array<std::string, 4> actual;  // right column, actual: rows 0, 1, 3, 4
};
// `setpoint` is `moisture_sp` (tenths of a percent) or `temp_sp` (°F);
// `base` the speed at the setpoint; `medium` `mr_speed_med`.
FiveSpeedRows FiveSpeedTexts(const FiveSpeedOffsets& o, bool moisture, int setpoint, int base,
                             int medium);

// The selection lives as long as the program; tests start it afresh.
void ResetFiveSpeedSelection();

// Serves the dialog modally over `request.owner`; returns ACCEPT / EXIT.
int ServeFiveSpeedSetup(const shell::DialogRequest& request);

}  // namespace setup
