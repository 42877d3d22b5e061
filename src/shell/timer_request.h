// The timer keypad's request for one timer preset, shared by every screen
// that opens the keypad on a preset.
#pragma once

#include "link/status_frame.h"
#include "shell/plug_ins.h"

namespace shell {

// The request for `preset` (a two-byte timer field: minutes, seconds),
// starting from the setting editor's start value, so that a change still
// on its way to the dryer is the one edited.
TimerEntryRequest TimerPresetRequest(dryer_link::Field preset, MinutesSeconds minimum,
                                     MinutesSeconds maximum, MinutesSeconds default_value);

}  // namespace shell
