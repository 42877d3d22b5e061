// A display that keeps the frames in memory only: no window, no input of
// its own (touches come from the automation channel or a test).
#pragma once

#include <atomic>

#include "platform/ui/display.h"

namespace platform::ui {

class HeadlessDisplay : public Display {
 public:
  HeadlessDisplay();

  draw::Surface& Frame() override { return frame_; }
  void Present(const draw::Rect& dirty) override;

  // How many times a changed frame was presented.
  int PresentCount() const { return presents_.load(std::memory_order_relaxed); }

 private:
  draw::Surface frame_;
  std::atomic<int> presents_{0};
};

}  // namespace platform::ui
