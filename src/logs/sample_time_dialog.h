// The data log sample-time dialog (1, 5, 10 or 15 minutes between
// short-term samples) and its question before clearing the data table.
#pragma once

#include "shell/plug_ins.h"

namespace logs {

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

int ServeSampleTime(const shell::DialogRequest& request);
int ServeClearTable(const shell::DialogRequest& request);

}  // namespace logs
