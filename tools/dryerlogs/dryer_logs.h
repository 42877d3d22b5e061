// The dryer-logs command: its options, and the run that writes the chosen
// logs of a panel root as CSV files (and the graph as a PNG picture).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dryerlogs {

// Exit codes: everything read whole; some part refused (a cut or
// unreadable file, an output that could not be written); a bad command line.
inline constexpr int kExitWhole = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// Runs `dryer-logs` with `args` (without the program name); CSV for "--out -"
// goes to `out`, warnings and usage to `err`. The process settings are
// pointed at the root while the history is read and restored after.
int RunDryerLogs(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace dryerlogs
