// The batch drying timers window (BATCH_DRYING_WINDOW): the running batch
// timers as large minute and second figures with their presets above them,
// and the timer keypad behind each of the shell's five stage buttons.
#pragma once

#include <array>
#include <cstdint>

#include "link/status_copy.h"
#include "link/status_frame.h"
#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"
#include "shell/plug_ins.h"
#include "shell/window_set.h"

namespace autostart {

// What the left column shows: the dry timer, the averaging words of a batch
// under moisture control, or the high-heat and low-heat timers.
enum class BatchLayout : std::uint8_t { kSingle, kAveraging, kDual };

BatchLayout BatchLayoutOf(const dryer_link::StatusSnapshot& status);

// What each stage button edits. Every preset starts at 0:00 as its default
// and minimum; the keypad checks the maximum as total seconds.
struct StageTimer {
  shell::StageButton button;
  dryer_link::Field preset;
  shell::MinutesSeconds maximum;
};

inline constexpr std::array<StageTimer, shell::kStageButtonCount> kStageTimers = {{
    {shell::StageButton::kHiHeat, dryer_link::kDryTimerPreset, {200, 60}},
    {shell::StageButton::kLoHeat, dryer_link::kLoHeatTimerPreset, {200, 60}},
    {shell::StageButton::kDry, dryer_link::kDryTimerPreset, {200, 60}},
    {shell::StageButton::kCool, dryer_link::kCoolTimerPreset, {60, 20}},
    {shell::StageButton::kUnload, dryer_link::kUnloadTimerPreset, {60, 10}},
}};

// The keypad request of one stage timer, starting from the setting
// editor's start value (a change on its way to the dryer, else the status
// copy).
shell::TimerEntryRequest StageTimerRequest(const StageTimer& timer);

// The window holds nothing of its own: the shell owns its stage buttons and
// everything it shows is read from the status copy at paint time.
struct BatchWindowData {};

platform::ui::LResult BatchWindowProc(platform::ui::Window window, BatchWindowData& data,
                                      const platform::ui::Message& message);

}  // namespace autostart
