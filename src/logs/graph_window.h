// The graph window: six switchable traces of the graph log with a scale of
// their own each, four zoom levels, a scroll bar that pages back through
// the stored hours, and SETUP for the zoom. Its plot is the child window
// `DRAW_GRAPH_WINDOW`.
#pragma once

#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"

namespace logs {

// Control ids of the graph window.
inline constexpr int kTraceButtonIds[6] = {36872, 36873, 36874, 36875, 36876, 36877};
inline constexpr int kGraphScrollBar = 36899;
inline constexpr int kGraphSetupButton = 36879;

platform::ui::LResult GraphWindowProc(platform::ui::Window window,
                                      const platform::ui::Message& message);
platform::ui::LResult GraphPlotProc(platform::ui::Window window,
                                    const platform::ui::Message& message);
// Repaints the graph window and its plot (a new zoom).
void RedrawGraphWindow();

// How many pages back the graph ends (0: the newest data).
int GraphPageOffset();
// Back to the newest data (a test starts from there).
void ResetGraphView();

}  // namespace logs
