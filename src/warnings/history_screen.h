// The shutdown history screen: the stored shutdowns in a list, three sorts,
// the help of a stored shutdown, the copy to a flash drive, and the clear
// that only a held EXIT reaches.
#pragma once

#include "platform/ui/window_handle.h"
#include "shell/plug_ins.h"

namespace warnings {

inline constexpr int kHistoryTemplate = 197;
inline constexpr int kHistoryList = 1105;
inline constexpr int kHistoryExit = 1107;
inline constexpr int kHistoryClear = 1108;
inline constexpr int kSortByWarning = 1109;
inline constexpr int kCopyToUsb = 1110;
inline constexpr int kSortByDateTime = 1111;
inline constexpr int kSortByNode = 1112;
inline constexpr int kShowHelpFile = 1113;
inline constexpr int kWarningIndicator = 1045;
inline constexpr int kDateTimeIndicator = 1046;
inline constexpr int kNodeIndicator = 1047;

// The confirmation dialogs, each with Yes, No and CANCEL.
inline constexpr int kClearQuestion = 609;
inline constexpr int kExportQuestion = 610;
inline constexpr int kNoDriveQuestion = 611;
inline constexpr int kQuestionYes = 6;
inline constexpr int kQuestionNo = 7;
inline constexpr int kQuestionCancel = 2;

// Opens the screen modally over `owner` and returns when it closes.
int RunHistoryScreen(platform::ui::Window owner);
// The screen while it is open, else a null handle.
platform::ui::Window OpenHistoryWindow();

// The screen table's servers.
int ServeHistoryScreen(const shell::DialogRequest& request);
int ServeClearQuestion(const shell::DialogRequest& request);
int ServeExportQuestion(const shell::DialogRequest& request);
int ServeNoDriveQuestion(const shell::DialogRequest& request);

}  // namespace warnings
