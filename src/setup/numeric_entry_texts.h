// The language texts the two keypads show, and their one refusal.
#pragma once

#include "platform/ui/window_handle.h"

namespace setup {

inline constexpr int kAcceptText = 4;
inline constexpr int kCancelText = 10;
inline constexpr int kMinutesText = 50;
inline constexpr int kSecondsText = 51;
inline constexpr int kDefaultText = 55;
inline constexpr int kClearText = 99;
inline constexpr int kDeleteText = 141;
inline constexpr int kTemperatureCaptionText = 142;
inline constexpr int kTimerCaptionText = 355;
inline constexpr int kMaximumText = 356;
inline constexpr int kMinimumText = 357;

// "The value entered is out of range." with OK, over the keypad; the
// keypad then closes with the old setting kept.
void ShowOutOfRange(platform::ui::Window keypad);

}  // namespace setup
