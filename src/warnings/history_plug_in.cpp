/*
 * Forwards the shell's history calls to the store and the screen functions, and keeps no state of
 * its own.
 */
#include "warnings/history_plug_in.h"

#include "link/status_frame.h"
#include "platform/clock.h"
#include "shell/shell_state.h"
#include "warnings/history_screen.h"
#include "warnings/shutdown_history.h"

namespace warnings {

void PanelShutdownHistory::Open() {
  PrepareShutdownHistory();
}

void PanelShutdownHistory::RecordShutdown(std::uint8_t node) {
  // Only the node comes from the caller, so the status copy must still hold this shutdown's
  // warning.
  const int warning = shell::State().link.status.Snapshot().Byte(dryer_link::kShutdownWarningId);
  RecordShutdownEntry(node, warning, platform::ProgramClock().Local());
}

platform::ui::Window PanelShutdownHistory::HistoryScreen() const {
  return OpenHistoryWindow();
}

int PanelShutdownHistory::OpenHistoryScreen(platform::ui::Window owner) {
  return RunHistoryScreen(owner);
}

}  // namespace warnings
