// The display in an SDL2 window of 640 x 480 pixels (scalable on a desktop,
// X11 or Wayland; SDL's KMS/DRM driver on a panel without one, chosen by
// video_driver.h). The mouse and touches count as the finger.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/display.h"
#include "platform/ui/video_driver.h"

namespace platform::ui {

class SdlDisplay : public Display {
 public:
  // Opens the window with the first of the chosen drivers that works; check
  // Ok() (Error() names every driver tried and why each failed).
  SdlDisplay(const std::string& title, const VideoDriverChoice& choice);
  // The same with the drivers chosen from this process's environment.
  explicit SdlDisplay(const std::string& title);
  ~SdlDisplay() override;
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  bool Ok() const;
  const std::string& Error() const;
  const std::string& Driver() const;  // the SDL video driver in use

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
