// The shell's side of the link: frame processing, on the communication
// thread, asks for redraws and rules through these hooks. Nothing here
// touches a window from that thread: redraws are invalidations (which any
// thread may make) and the two rules are posted to the main window.
#pragma once

#include "link/screen_hooks.h"

namespace shell {

class ShellScreenHooks : public dryer_link::ScreenHooks {
 public:
  void Redraw(dryer_link::Screen screen) override;
  void RecordShutdown(std::uint8_t node) override;
  void ApplyViewRule() override;
  void ApplyBatchButtons() override;
  bool MeterRollScreenVisible() const override;
  bool MeterRollKnobMode() const override;
  bool ViewRefreshPermitted() const override;
  bool DefaultsPromptDismissed() const override;
};

}  // namespace shell
