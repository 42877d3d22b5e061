// The drying mode selection (dialog 512): continuous flow or staged batch,
// and the way into the moisture-control setup of the chosen mode.
#pragma once

#include <cstdint>

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kDryingModeTemplate = 512;

// The scheme codes a mode choice writes into the whole `mc_state` byte.
inline constexpr std::uint8_t kSchemeTemperatureTwoSpeed = 1;
inline constexpr std::uint8_t kSchemeStagedBatch = 6;

// The moisture-control setup that MOISTURE CONTROL SETUP opens for a
// requested `drying_mode`: the continuous flow setup for 0, else the staged
// batch setup.
int MoistureSetupOf(std::uint8_t drying_mode);

// Serves the dialog modally over `request.owner`; returns the button that
// ended it (ACCEPT).
int ServeDryingModeSelection(const shell::DialogRequest& request);

}  // namespace setup
