// The display in an SDL2 window of 640 x 480 pixels (scalable on a desktop,
// X11 or Wayland; SDL's KMS/DRM driver on a panel without one). The mouse
// and touches count as the finger.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/display.h"

namespace platform::ui {

class SdlDisplay : public Display {
 public:
  // Opens the window; check Ok() (Error() says why not).
  explicit SdlDisplay(const std::string& title);
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  bool Ok() const;
  const std::string& Error() const;

  draw::Surface& Frame() override;
  void Present(const draw::Rect& dirty) override;
  bool HasEventSource() const override { return true; }
  void WaitEvents(Millis timeout_ms, std::vector<InputEvent>& out) override;
  void Wake() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
