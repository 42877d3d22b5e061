// The dryer status chart: the last eight short-term samples as a table, a
// scroll bar back through the stored ones, the sample-time button and the
// long-term logger's indicator; with the sample-time dialog and its clear-
// table question.
#pragma once

#include "platform/ui/message.h"
#include "platform/ui/window_handle.h"
#include "shell/plug_ins.h"

namespace logs {

inline constexpr int kChartScrollBar = 36893;
inline constexpr int kSampleTimeButton = 36900;
// Seconds a scrolled chart stays put before it follows the newest samples.
inline constexpr int kChartHoldSeconds = 15;

// The sample-time dialog.
inline constexpr int kSampleTimeTemplate = 245;
inline constexpr int kMinuteChoices[4] = {1, 5, 10, 15};
inline constexpr int kMinuteButtonIds[4] = {1223, 1225, 1227, 1229};
inline constexpr int kMinuteMarkIds[4] = {1222, 1224, 1226, 1228};
inline constexpr int kSampleTimeAccept = 1189;
inline constexpr int kClearTableButton = 1190;
inline constexpr int kSampleTimeGroup = 1411;
inline constexpr int kDataTableGroup = 1412;

// The clear-table question.
inline constexpr int kClearTableTemplate = 604;
inline constexpr int kClearTableYes = 1414;
inline constexpr int kClearTableNo = 1415;
inline constexpr int kClearTableCancel = 1416;

platform::ui::LResult ChartWindowProc(platform::ui::Window window,
                                      const platform::ui::Message& message);
int ServeSampleTime(const shell::DialogRequest& request);
int ServeClearTable(const shell::DialogRequest& request);

}  // namespace logs
