// The system diagnostics dialog (168) and what it opens: the light output
// and switch test views, the meter roll output voltage dialog, the
// on-screen meter roll question, the sensor shutdown and air switch
// dialogs.
#pragma once

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kDiagnosticsTemplate = 168;
inline constexpr int kLightOutputsTemplate = 202;
inline constexpr int kSwitchTestTemplate = 203;
inline constexpr int kOutputVoltageTemplate = 252;
inline constexpr int kScreenSpeedTemplate = 606;
inline constexpr int kSensorShutdownTemplate = 607;
inline constexpr int kAirSwitchTemplate = 608;

int ServeDiagnostics(const shell::DialogRequest& request);
int ServeSensorShutdown(const shell::DialogRequest& request);

}  // namespace setup
