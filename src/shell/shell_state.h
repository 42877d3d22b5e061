// The program-wide state block of the panel program: the link's shared
// block, the shell's own bytes that other screens read or set, and the
// counters of the three ticks. Created once at start-up and kept for the
// life of the program; every screen reaches it through `State()`.
//
// Bytes that the communication thread reads (through the screen hooks) are
// atomics; everything else belongs to the GUI thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

#include "link/link_state.h"
#include "link/screen_hooks.h"
#include "shell/log_records.h"
#include "shell/panel_settings.h"

namespace shell {

// Blink bits read by the status bars and the warning window.
inline constexpr std::uint8_t kBlinkOn = 1u << 0;    // slow blink, 1.4 s period
inline constexpr std::uint8_t kBlinkStep = 1u << 1;  // the warning window's moving text

// The counters of the ticks; they start with the values given and are never
// reset otherwise.
struct TickState {
  // Fast tick (175 ms).
  std::uint8_t blink_bits = 0;
  int blink_phase = 0;            // 0..7
  unsigned exchange_divider = 0;  // every second tick releases an exchange
  bool hardware_redraw_request = false;
  int hardware_redraw_delay = 25;

  // Tenth tick (100 ms).
  unsigned tenth_ticks = 0;         // ticks so far, for the every-third and every-fifth steps
  int warning_animation_phase = 0;  // 0..6, the Main I/O warning 5 pictures
  // Picture animation counters, 0..2 each: one per fan/heater (offsets 130
  // down to 125), then A to E.
  std::array<int, 6> fan_heater_phase{};
  int phase_a = 0;
  int phase_b = 0;
  int phase_c = 0;
  int phase_d = 0;
  int phase_e = 0;
  // One repeat delay per dialog with repeating buttons (button_repeat.h).
  std::array<int, 3> repeat_delay{5, 5, 5};

  // Second tick.
  int long_term_cycle = 12;  // 12: the first record is made at the first tick
  bool drying_active = false;
  int short_term_countdown = 0;                             // seconds to the next short-term record
  int graph_countdown = 10;                                 // seconds to the next graph record
  std::array<int, 5> reload_prompt_counter{1, 1, 1, 1, 1};  // per batch stage button
  // A reload prompt handed to the main window and not yet answered: the
  // counters wait meanwhile, as they would behind a modal question.
  bool reload_prompt_waiting = false;
  bool data_log_warning_due = true;     // cleared once the near-full warning was shown
  ShortTermRecord short_term_record{};  // byte 12 keeps what it held
};

struct ShellState {
  ShellState() = default;
  ShellState(const ShellState&) = delete;
  ShellState& operator=(const ShellState&) = delete;

  dryer_link::LinkState link;

  // Panel settings as loaded at start-up and changed by the screens.
  PanelSettings panel_settings;
  // 1: graph view, 0: plenum view. From the registry until the view rule
  // replaces it with bit 6 of `panel_options`.
  std::uint8_t view_flag = 0;
  // The line graph's reference grain temperature (shown by the grain view).
  int reference_grain_temp = 0;

  // Set by the reset-defaults prompt's EXIT; never cleared while the program
  // runs. Read by frame processing.
  std::atomic<std::uint8_t> defaults_prompt_dismissed{0};
  // Whether frame processing may run the view rule on a drying-mode change.
  // Cleared by SETUP and auto-start, set again by the setup menu when it
  // brings the main display back. It starts set: at start-up the main
  // display is up, and a batch dryer's first frame must show its windows.
  std::atomic<std::uint8_t> view_refresh_permission{1};
  // The meter-roll-knob mode (on: the on-screen buttons adjust the meter
  // rolls); owned by the meter roll screens.
  std::atomic<std::uint8_t> meter_roll_knob_mode{0};
  // The open window of each screen that is not a window of the set (the
  // meter roll screen, the diagnostics views...), 0 while it is closed; the
  // screen tracks itself (screen_windows.h), whichever way it was opened.
  std::array<std::atomic<std::uint32_t>, static_cast<int>(dryer_link::Screen::kCount)>
      screen_windows{};

  // Set by command 34822, cleared by the meter roll screen.
  std::uint8_t meter_roll_dialog_open = 0;
  // Set by auto-start; read by the temperature setpoint screen.
  std::uint8_t auto_start_active = 0;
  // The numeric entry's context (TEMPS sets 17 and 1).
  int entry_context_number = 0;
  std::uint8_t entry_context_flag = 0;
  // Set by the shutdown history screen while its help dialog must stay open
  // although the shutdown has cleared.
  std::uint8_t history_help_flag = 0;
  // The history screen's scroll repeat, counted by the second tick.
  int history_scroll_repeat = 5;
  // The status chart's countdown, counted down by the second tick.
  int status_chart_countdown = 0;

  TickState ticks;

  // Releases one exchange cycle of the link; empty while there is no link.
  std::function<void()> signal_exchange;
};

// The state block of the running program. Start-up installs it; tests
// install their own.
ShellState& State();
void SetState(ShellState* state);

}  // namespace shell
