// The moisture sensor calibration (223), unload bushels setup (226) and
// time and date (199) dialogs.
#pragma once

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kCalibrationTemplate = 223;
inline constexpr int kBushelsTemplate = 226;
inline constexpr int kTimeDateTemplate = 199;

int ServeSensorCalibration(const shell::DialogRequest& request);
int ServeBushelsSetup(const shell::DialogRequest& request);
int ServeTimeAndDate(const shell::DialogRequest& request);

}  // namespace setup
