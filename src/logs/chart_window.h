// The dryer status chart: the last eight short-term samples as a table, a
// scroll bar back through the stored ones, the sample-time button and the
// long-term logger's indicator.
#pragma once

#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"

namespace logs {

inline constexpr int kChartScrollBar = 36893;
inline constexpr int kSampleTimeButton = 36900;
// Seconds a scrolled chart stays put before it follows the newest samples.
inline constexpr int kChartHoldSeconds = 15;

platform::ui::LResult ChartWindowProc(platform::ui::Window window,
                                      const platform::ui::Message& message);
// Refreshes the sample-time button's text and repaints the chart.
void RefreshStatusChart();

}  // namespace logs
