// The timer selection screen (TIMER_SELECT_WINDOW): four panes show the
// five timer presets as the dryer reports them and open the timer keypad
// with each timer's limits.
#pragma once

#include <array>
#include <string_view>

#include "link/screen_hooks.h"
#include "link/status_frame.h"
#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"
#include "shell/plug_ins.h"

namespace setup {

struct TimerSpec {
  dryer_link::Field preset;
  int picture;     // button picture
  int control_id;  // its button
  shell::MinutesSeconds minimum;
  shell::MinutesSeconds maximum;
  shell::MinutesSeconds default_value;
};

// The cool-down timer is the dryer's second fan delay, not the batch
// cool timer.
inline constexpr std::array<TimerSpec, 5> kTimers = {{
    {dryer_link::kLoadDelayPreset, 7, 34832, {0, 1}, {10, 0}, {1, 0}},
    {dryer_link::kOogTimerPreset, 10, 34833, {0, 0}, {30, 0}, {8, 0}},
    {dryer_link::kFanDelayPreset, 8, 34834, {0, 1}, {0, 25}, {0, 3}},
    {dryer_link::kFanDelay2, 9, 34838, {0, 0}, {60, 0}, {0, 0}},
    {dryer_link::kUnloadDelayPreset, 11, 34835, {0, 0}, {10, 0}, {1, 0}},
}};

inline constexpr int kTimerScreenExit = 34836;

// The keypad request for one timer: its limits and default, the item of its
// preset, and the value the setting editor starts from.
shell::TimerEntryRequest TimerRequest(const TimerSpec& timer);

// The procedure of TIMER_SELECT_WINDOW.
platform::ui::LResult TimerScreenProc(platform::ui::Window window,
                                      const platform::ui::Message& message);

// Frame processing's redraw of one pane (communication thread: invalidates
// only). Other screens are not the timer screen's and are ignored.
void RedrawTimerPane(dryer_link::Screen screen);

}  // namespace setup
