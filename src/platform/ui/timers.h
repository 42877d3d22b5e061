// Window timers on the program clock (virtual in tests).
//
// A timer ticks by a kTimer message to its window. It never has more than
// one tick waiting: after a blocking wait of many periods it ticks once and
// then keeps its period from that tick. It never re-enters its own handler:
// while a tick's handler runs (a message box opened from a tick, say), the
// same timer stays quiet, and every other timer keeps ticking.
#pragma once

#include "platform/clock.h"
#include "platform/ui/window_handle.h"

namespace platform::ui {

// Starts or restarts timer `id` of the window, first tick `period_ms` from
// now. Periods below 1 ms count as 1 ms. False for a closed window.
bool SetTimer(Window window, int id, Millis period_ms);
// Stops it; a tick not yet delivered is dropped. False when there was none.
bool KillTimer(Window window, int id);

}  // namespace platform::ui
