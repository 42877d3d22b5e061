// The reset-defaults switch prompt: while the dryer reports its RESET
// DEFAULTS dipswitch on, the operator is asked to switch it back. Only the
// prompt's EXIT closes it, and EXIT also dismisses every later request for
// the rest of the run.
#pragma once

#include "shell/plug_ins.h"

namespace shell {

inline constexpr int kDefaultsPromptTemplate = DialogNumber(ShellDialog::kDefaultsPrompt);
inline constexpr int kDefaultsPromptExit = 1101;
inline constexpr int kDefaultsSwitchPicture = 254;

// Modal, owned by `request.owner` (`LINE_GRAPH_WINDOW`) and centred over
// it; returns the EXIT button's id once pressed. The server of
// ShellDialog::kDefaultsPrompt.
int ServeDefaultsPrompt(const DialogRequest& request);

}  // namespace shell
