// The temperature keypad (dialog 101): one setpoint typed in the display
// unit, checked against its limits in degrees Fahrenheit on ACCEPT and
// committed through the setting editor. Screens open it through the shell
// (shell::OpenShellDialog(shell::ShellDialog::kTemperatureKeypad, request)
// with request.temperature filled).
#pragma once

#include <array>

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kTemperatureKeypadTemplate =
    shell::DialogNumber(shell::ShellDialog::kTemperatureKeypad);

// Control ids of the digits 0 to 9.
inline constexpr std::array<int, 10> kTemperatureDigits = {1002, 1003, 1007, 1008, 1004,
                                                           1009, 1011, 1005, 1010, 1012};
inline constexpr int kTemperatureDeleteKey = 1006;
inline constexpr int kTemperatureClear = 1015;
inline constexpr int kTemperatureDefault = 1014;
inline constexpr int kTemperatureAccept = 1013;
inline constexpr int kTemperatureCancel = 1001;

// Modal over `request.owner`; returns the id of the key that closed it.
int ServeTemperatureKeypad(const shell::DialogRequest& request);

}  // namespace setup
