// The grain temperature / moisture view: one large moisture figure (in or
// out) and one large temperature figure (dryer, grain in or grain out),
// each chosen by touching it, with the moisture-control mode and setpoint.
#pragma once

#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"

namespace logs {

inline constexpr int kMoistureViewButton = 36869;
inline constexpr int kGrainTempButton = 36868;

platform::ui::LResult LineGraphWindowProc(platform::ui::Window window,
                                          const platform::ui::Message& message);

}  // namespace logs
