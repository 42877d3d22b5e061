// The data logger setup dialog: the dryer's long-term logger ON or OFF, how
// full the log file is, DELETE, and SEND (a dated copy on the flash drive).
#pragma once

#include "platform/ui/window_handle.h"
#include "shell/plug_ins.h"

namespace logs {

inline constexpr int kDataLoggerSetupTemplate = 258;
// Control ids.
inline constexpr int kLoggerOnButton = 2;
inline constexpr int kLoggerOffButton = 3;
inline constexpr int kDeleteLogButton = 4;
inline constexpr int kSendLogButton = 5;
inline constexpr int kLoggerOffMark = 1046;
inline constexpr int kLoggerOnMark = 1262;
inline constexpr int kFillLabel = 1428;
inline constexpr int kFillPercent = 1263;
inline constexpr int kLoggerExit = 1219;

// The box texts, as the operator sees them.
inline constexpr char16_t kDeleteQuestion[] = u"Delete data log file?";
inline constexpr char16_t kDeleteCaption[] = u"DELETE?";
inline constexpr char16_t kNoDriveText[] = u"Please instert flash card into USB port.";
inline constexpr char16_t kNoDriveCaption[] = u"USB FLASH CARD NOT PRESENT";
inline constexpr char16_t kCopyQuestion[] =
    u"Copy dryer data log file to usb flash drive as DryerDataLog.dat.";
inline constexpr char16_t kCopyCaption[] = u"DATA LOG FILE TO USB FLASH CARD";
inline constexpr char16_t kCopiedCaption[] =
    u"Successfully copied following file to USB Flash Drive.";
inline constexpr char16_t kDeleteAfterCopy[] = u"Copy successful.  Delete old data log file?";
inline constexpr char16_t kCopyFailedText[] = u"Could not copy file to flashdrive.";
inline constexpr char16_t kCopyFailedCaption[] = u"FAILED TO COPY";

// The shell's server for the dialog (its row in the screen table).
int ServeDataLoggerSetup(const shell::DialogRequest& request);

// Shows the fill level and the logger's state anew while the dialog is open
// (the second tick, after every append); nothing otherwise.
void RefreshDataLoggerSetup();

}  // namespace logs
