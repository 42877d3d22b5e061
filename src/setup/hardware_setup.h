// The hardware setup (dialog 164): the dryer's build as the dryer network
// knows it (modules, fan/heaters, load system, fuel, length, grain inverters,
// cycled sampler), the metering roll size its switch reports, and the
// moisture sensor selection (dialog 613) behind SENSOR SETUP.
#pragma once

#include <cstdint>

#include "link/link_state.h"
#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kHardwareSetupTemplate = 164;
inline constexpr int kSamplerConfirmTemplate = 605;
inline constexpr int kSensorSelectionTemplate = 613;

// The build as the dialog edits it: the codes of offsets 3 to 7 and the two
// option bits.
struct HardwareBuild {
  int modules = 0;               // `module_count_code`: 0 one, 1 two, 2 three
  int fans = 0;                  // `fh_count_code`: 0 one, 1 two, 2 three, 3 four, 4 six
  int load_system = 0;           // `load_system_code`
  int fuel = 0;                  // `fuel_code`
  int length = 0;                // `dryer_length_code`
  bool grain_inverters = false;  // bit 7 of `auto_start_flags`
  bool cycled_sampler = false;   // bit 7 of `hw_aux`
  friend bool operator==(const HardwareBuild&, const HardwareBuild&) = default;
};

// What an editor starts from: each value as requested while pending, else
// as the dryer reports it.
HardwareBuild StartBuild(const dryer_link::LinkState& link);

// The SELECT buttons. Modules: the next count, then the fan/heaters kept in
// the range the new count allows.
void SelectModules(HardwareBuild& b);
void SelectFans(HardwareBuild& b, bool qx_series);
void SelectLoadSystem(HardwareBuild& b);
void SelectFuel(HardwareBuild& b);
void SelectLength(HardwareBuild& b);

// Whether fan/heater code `fans` may be chosen with module code `modules`
// (an unknown module code allows none).
bool FanChoiceEnabled(int modules, int fans);

// ACCEPT/EXIT: every changed build item, and with more than one fan/heater
// the dual-plenum bit of `mc_mode_flags` cleared.
void CommitBuild(dryer_link::LinkState& link, const HardwareBuild& b);

// Serves the dialog modally over `request.owner`.
int ServeHardwareSetup(const shell::DialogRequest& request);

}  // namespace setup
