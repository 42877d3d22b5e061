// The moisture setpoint window (dialog 225) and its percentage keypad
// (dialog 224). The window shows one moisture value in tenths of a percent;
// MODIFY opens the keypad over it, whose ACCEPT commits the typed value
// through the setting editor. The main window opens it for `moisture_sp`,
// the auto-start window for `auto_start_moisture`.
#pragma once

#include <array>
#include <string>

#include "link/link_state.h"
#include "link/status_frame.h"
#include "shell/plug_ins.h"

namespace autostart {

inline constexpr int kMoistureSetpointTemplate =
    shell::DialogNumber(shell::ShellDialog::kMoistureSetpoint);
inline constexpr int kPercentageKeypadTemplate =
    shell::DialogNumber(shell::ShellDialog::kPercentageKeypad);

// DialogRequest::mode: the main window asks for the moisture setpoint (3);
// the auto-start window's upper CONTINUE asks for the auto-start moisture.
inline constexpr int kMoistureSetpointMode = 3;
inline constexpr int kAutoStartMoistureMode = 4;

// Controls of the window.
inline constexpr int kMoistureValueField = 1146;
inline constexpr int kMoistureModify = 1157;
inline constexpr int kMoistureExit = 1045;
// Controls of the keypad: the digits 0 to 9, DELETE and ACCEPT.
inline constexpr std::array<int, 10> kPercentDigits = {1166, 1163, 1164, 1165, 1160,
                                                       1161, 1162, 1157, 1158, 1159};
inline constexpr int kPercentDelete = 1167;
inline constexpr int kPercentAccept = 1168;

// 99.9 %: the most the keypad lets the operator type.
inline constexpr int kMaxMoistureTenths = 999;

enum class MoistureTarget { kMoistureSetpoint, kAutoStartMoisture };
MoistureTarget TargetOfMode(int mode);
dryer_link::Field FieldOf(MoistureTarget target);

// The keypad's running value. The first digit starts a new value; DELETE
// edits the value shown (and so ends the first-key state too).
struct MoistureEntry {
  int value = 0;
  bool first_key = true;
};
MoistureEntry StartMoistureEntry(int shown_tenths);
// A digit that would take the value above kMaxMoistureTenths is refused.
void PressMoistureDigit(MoistureEntry& entry, int digit);
void PressMoistureDelete(MoistureEntry& entry);

// "15.5 %" in the window, "01.5 %" while the keypad is open.
std::u16string WindowMoistureText(int tenths);
std::u16string KeypadMoistureText(int tenths);

// Where the window starts: the requested value while pending, else the
// status copy.
int StartMoisture(const dryer_link::LinkState& state, MoistureTarget target);
// Writes the value in the target's byte order and raises its pending flag.
bool CommitMoisture(dryer_link::LinkState& state, MoistureTarget target, int tenths);

// Modal over `request.owner`; returns the id of the button that closed it.
// MODIFY opens the keypad through shell::OpenShellDialog(kPercentageKeypad)
// with the window as owner and the same mode.
int ServeMoistureSetpoint(const shell::DialogRequest& request);
// The keypad, modal over the moisture setpoint window `request.owner`
// (whose value field it keeps up to date), for the target of
// `request.mode`. Closes only through ACCEPT, which commits.
int ServePercentageKeypad(const shell::DialogRequest& request);

}  // namespace autostart
