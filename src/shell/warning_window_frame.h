// The warning window's frame until its own screen is plugged in: the grey
// client area, the caption that tells a lost connection from a shutdown,
// and the resync request that a lost connection makes when it is painted.
// The warning and connection-lost scenes (texts, pictures, the help
// button) belong to the warning window's own procedure, which replaces
// this one through the plug-ins.
#pragma once

#include "link/status_copy.h"
#include "platform/ui/message.h"

namespace shell {

inline constexpr char16_t kConnectionLostCaption[] = u" CONNECTION TO DRYER LOST!";
inline constexpr int kWarningCaptionString = 329;

// Whether the status copy names a shutdown for the warning window to show:
// its node or its warning is not 0.
bool ShutdownShown(const dryer_link::StatusSnapshot& s);

platform::ui::LResult WarningWindowFrameProc(platform::ui::Window window,
                                             const platform::ui::Message& message);

}  // namespace shell
