// The 50 ms tick that drives all of the loader's traffic, in its fixed
// order: splash count, receive, sequencer, node step machine, scan trigger,
// reply dispatcher, transmit. A reply read in one tick is dispatched in the
// same tick; the step that follows from it is chosen at the next tick and
// sent at the end of that tick.
#pragma once

#include "loader/loader_state.h"
#include "loader/loader_view.h"
#include "platform/byte_port.h"
#include "platform/panel_fs.h"

namespace loader {

void RunTick(LoaderState& state, LoaderView& view, const platform::PanelFs& fs,
             platform::BytePort* port);

}  // namespace loader
