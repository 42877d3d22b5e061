// Applying an accepted status frame: the status copy follows the frame field
// by field, pending settings are retired on their echo, and the few values
// and requests derived from the frame are updated.
#pragma once

#include <cstdint>

#include "link/link_state.h"
#include "link/screen_hooks.h"

namespace dryer_link {

// Brings `state` up to date with `frame` (331 bytes whose length and CRC have
// been checked). Runs on the communication thread; never blocks on the GUI
// thread and never allocates. The status copy is published once, then the
// hooks are called (so they already see the new frame).
void ProcessStatusFrame(LinkState& state, const std::uint8_t* frame, ScreenHooks& hooks);

}  // namespace dryer_link
