// The timer keypad (dialog 165): minutes and seconds typed on two pads,
// checked against the timer's limits on ACCEPT and committed through the
// setting editor. Every screen opens it through the shell
// (shell::OpenShellDialog(shell::ShellDialog::kTimerKeypad, request) with
// request.timer filled), so screen folders that may not include this one
// share it.
#pragma once

#include <array>

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kTimerKeypadTemplate = shell::DialogNumber(shell::ShellDialog::kTimerKeypad);

// Control ids of the minute and second pads' digits 0 to 9.
inline constexpr std::array<int, 10> kMinuteDigits = {1046, 1068, 1071, 1072, 1069,
                                                      1074, 1076, 1070, 1075, 1077};
inline constexpr std::array<int, 10> kSecondDigits = {1078, 1079, 1082, 1083, 1080,
                                                      1085, 1087, 1081, 1086, 1088};
inline constexpr int kMinuteDelete = 1073;
inline constexpr int kSecondDelete = 1084;
inline constexpr int kTimerDefault = 1066;
inline constexpr int kTimerAccept = 1090;
inline constexpr int kTimerCancel = 1089;

// Modal over `request.owner`; returns the id of the key that closed it
// (ACCEPT or CANCEL; an out-of-range ACCEPT stores nothing).
int ServeTimerKeypad(const shell::DialogRequest& request);

}  // namespace setup
