// The three timers of the main window that drive everything in the panel
// that is not a reaction to a touch or a frame. All run on the GUI thread,
// so a tick never overlaps another tick or a window procedure.
#pragma once

namespace shell {

inline constexpr int kFastTimerId = 0x9001;    // every 175 ms
inline constexpr int kSecondTimerId = 0x9002;  // every 1000 ms
inline constexpr int kTenthTimerId = 0x901E;   // every 100 ms
inline constexpr int kFastTickMs = 175;
inline constexpr int kSecondTickMs = 1000;
inline constexpr int kTenthTickMs = 100;

// Status bar redraw, blink phase, exchange pacing, hardware-redraw delay,
// then the remote watchers' tick (PlugIns::remote_tick).
void FastTick();
// Warning window show and hide, moving-text step, picture animation,
// held-button repeat.
void TenthTick();
// Panel clock, link counters, long-term, short-term and graph records,
// switch-dependent setup buttons, history scrolling, batch timer reload
// prompts.
void SecondTick();

// Routes the main window's kTimer messages to the ticks; true when the id
// was one of the three.
bool OnMainTimer(int timer_id);
// Starts the three timers on the main window.
void StartTicks();

}  // namespace shell
