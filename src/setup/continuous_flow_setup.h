// The continuous flow setup (dialog 515): the moisture-control scheme of a
// continuous flow dryer, the grain temperature safety, the five-speed
// options and the upper moisture sensor.
#pragma once

#include <cstdint>

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kContinuousFlowTemplate = 515;

// The scheme codes (bits 0-2 of `mc_state`) this setup writes, whole byte.
inline constexpr std::uint8_t kSchemeTemperatureFiveSpeed = 5;
inline constexpr std::uint8_t kSchemeMoistureVariable = 3;
inline constexpr std::uint8_t kSchemeMoistureFiveSpeed = 4;

// The scheme the setup shows for a reported `mc_state`: a continuous flow
// code as it is, anything else as temperature based, two speed (which the
// setup then sends).
std::uint8_t ShownScheme(std::uint8_t mc_state);

// Serves the dialog modally over `request.owner`; returns ACCEPT. When the
// owner is the drying mode selection, ACCEPT ends that one too.
int ServeContinuousFlowSetup(const shell::DialogRequest& request);

}  // namespace setup
