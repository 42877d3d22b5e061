// The screens that are not windows of the set (modal dialogs such as the
// meter roll screen and the diagnostics views) keep their open window here,
// so that a redraw request of frame processing finds them and "is the
// screen open" follows the window itself rather than one opener's flag.
#pragma once

#include "link/screen_hooks.h"
#include "platform/ui/window_handle.h"

namespace shell {

// GUI thread: the screen's window opened (its kInitDialog) or closed.
// Forgetting a window that is no longer the tracked one does nothing, so
// an inner copy of a screen closing leaves the outer one tracked.
void TrackScreenWindow(dryer_link::Screen screen, platform::ui::Window window);
void ForgetScreenWindow(dryer_link::Screen screen, platform::ui::Window window);

// Any thread: the open window of the screen, or a null handle.
platform::ui::Window TrackedScreenWindow(dryer_link::Screen screen);

// Tracks `screen` for the lifetime of a modal run: construct it in the
// dialog's kInitDialog handler's owner scope.
class TrackedScreen {
 public:
  explicit TrackedScreen(dryer_link::Screen screen) : screen_(screen) {}
  ~TrackedScreen() { ForgetScreenWindow(screen_, window_); }
  TrackedScreen(const TrackedScreen&) = delete;
  TrackedScreen& operator=(const TrackedScreen&) = delete;
  void Opened(platform::ui::Window window) {
    window_ = window;
    TrackScreenWindow(screen_, window);
  }

 private:
  dryer_link::Screen screen_;
  platform::ui::Window window_;
};

}  // namespace shell
