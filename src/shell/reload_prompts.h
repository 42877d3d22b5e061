// Holding a batch stage button through two consecutive seconds offers to
// reload that stage's timer with its preset.
#pragma once

#include <array>
#include <string_view>

#include "link/status_frame.h"
#include "shell/window_set.h"

namespace shell {

inline constexpr char16_t kReloadCaption[] = u"RELOAD TIMER REQUEST";

struct ReloadPrompt {
  StageButton button;
  std::string_view text;  // minutes, then seconds of the preset
  dryer_link::Field preset;
  int reload_item;
};

// In the order the checks run within one second.
inline constexpr std::array<ReloadPrompt, kStageButtonCount> kReloadPrompts = {{
    {StageButton::kDry, "Reload DRY TIMER with %d minutes and %02d seconds?",
     dryer_link::kDryTimerPreset, 8},
    {StageButton::kHiHeat, "Reload HI-HEAT DRY TIMER with %d minutes and %02d seconds?",
     dryer_link::kDryTimerPreset, 8},
    {StageButton::kLoHeat, "Reload LO-HEAT DRY TIMER with %d minutes and %02d seconds?",
     dryer_link::kLoHeatTimerPreset, 10},
    {StageButton::kCool, "Reload COOL TIMER with %d minutes and %02d seconds?",
     dryer_link::kCoolTimerPreset, 12},
    {StageButton::kUnload, "Reload UNLOAD TIMER with %d minutes and %02d seconds?",
     dryer_link::kUnloadTimerPreset, 14},
}};

// One second of the prompt counters (one per stage button, starting at 1),
// only while the batch window is visible. A button held through two seconds
// hands its prompt to the main window and sets `waiting`; until the answer
// clears it, no counter moves and no later check runs, as behind a modal
// question, but the tick itself goes on.
void CheckReloadPrompts(std::array<int, kStageButtonCount>& counters, bool& waiting);

// Asks the prompt of row `row` of `kReloadPrompts` and, on yes, requests the
// reload with the preset shown; then lets the counters run again. Modal:
// runs from the main window's messages, never from a tick.
void AskReload(int row);

}  // namespace shell
