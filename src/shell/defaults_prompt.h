// The reset-defaults switch prompt: while the dryer reports its RESET
// DEFAULTS dipswitch on, the operator is asked to switch it back. Only the
// prompt's EXIT closes it, and EXIT also dismisses every later request for
// the rest of the run.
#pragma once

namespace shell {

inline constexpr int kDefaultsPromptTemplate = 33;
inline constexpr int kDefaultsPromptExit = 1101;
inline constexpr int kDefaultsSwitchPicture = 254;

// Modal, owned by `LINE_GRAPH_WINDOW` and centred over it.
void ShowDefaultsSwitchPrompt();

}  // namespace shell
