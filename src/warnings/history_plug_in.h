// The shutdown history as the shell knows it: prepared at start-up,
// recording on the link thread, its screen opened by the view selection.
#pragma once

#include <cstdint>

#include "shell/plug_ins.h"

namespace warnings {

class PanelShutdownHistory : public shell::ShutdownHistory {
 public:
  // The store keeps no volume identity between uses: nothing to clear.
  void PrepareVolume() override {}
  void Open() override;
  // The warning of the status copy's shutdown pair, at the program clock's
  // local time.
  void RecordShutdown(std::uint8_t node) override;
  platform::ui::Window HistoryScreen() const override;
  int OpenHistoryScreen(platform::ui::Window owner) override;
};

}  // namespace warnings
