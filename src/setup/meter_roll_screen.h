// The meter roll speed screen (dialog 166): the speeds as bar gauges, the
// knob or the on-screen buttons to change them.
#pragma once

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kMeterRollTemplate = 166;
inline constexpr int kMeterRollAccept = 1043;
inline constexpr int kMeterRollCancel = 1044;
inline constexpr int kMeterRollDecrease = 1046;
inline constexpr int kMeterRollIncrease = 1047;
inline constexpr int kMeterRollSelect = 1048;
inline constexpr int kMeterRollMode = 1049;
inline constexpr int kMeterRollModeOn = 1221;
inline constexpr int kMeterRollModeOff = 1222;
inline constexpr int kMeterRollModeGroup = 1226;
inline constexpr int kMeterRollAdjustGroup = 1234;

// Opens the screen modally over the request's owner.
int ServeMeterRollSpeeds(const shell::DialogRequest& request);

}  // namespace setup
