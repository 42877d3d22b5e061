// The panel switch notice (dialog 614) that auto-start shows first: how the
// control panel's switches must stand before the dryer may start itself.
#pragma once

#include "shell/plug_ins.h"

namespace setup {

inline constexpr int kSwitchNoticeTemplate = 614;

// Returns shell::kSwitchNoticeOk once the operator has pressed OK.
int ServeSwitchNotice(const shell::DialogRequest& request);

}  // namespace setup
