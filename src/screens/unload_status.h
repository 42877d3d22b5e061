// UNLOAD_STATUS_WINDOW: the meter roll speed in large figures, the three
// speed setpoints with the one in use highlighted (touching them opens the
// meter roll speed setpoints), and the unload rate and total in bushels.
#pragma once

#include <string>

#include "platform/ui/message.h"
#include "screens/frame_reading.h"

namespace screens {

inline constexpr int kSpeedSelectButton = 36883;
inline constexpr int kUnloadFiguresButton = 36871;

// "%2d.%d" of the speed in tenths.
std::u16string MeterRollSpeedText(int tenths);
// The setpoint lines, " HIGH: %04d " ... with the setpoint in tens.
std::u16string SpeedSetpointLine(int row, int setpoint_tens);
// Which line is highlighted: 0 HIGH, 1 MED, 2 LOW, or -1 for a code out of
// range.
int HighlightedSpeedRow(const Snapshot& s);
// The unloaded total in whole bushels.
std::uint32_t TotalBushels(const Snapshot& s);

platform::ui::LResult UnloadStatusProc(platform::ui::Window window,
                                       const platform::ui::Message& message);

}  // namespace screens
