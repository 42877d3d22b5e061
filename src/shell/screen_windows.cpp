/*
 * Keeps one atomic window value per screen in the state block, 0 meaning closed, written as
 * screens open and close.
 */
#include "shell/screen_windows.h"

#include "shell/shell_state.h"

namespace shell {

namespace {

std::atomic<std::uint32_t>& Slot(dryer_link::Screen screen) {
  return State().screen_windows[static_cast<int>(screen)];
}

}  // namespace

void TrackScreenWindow(dryer_link::Screen screen, platform::ui::Window window) {
  Slot(screen).store(window.Value(), std::memory_order_release);
}

void ForgetScreenWindow(dryer_link::Screen screen, platform::ui::Window window) {
  std::uint32_t expected = window.Value();
  // Compares and clears in one step; when the slot holds another window, the exchange fails and
  // changes nothing.
  Slot(screen).compare_exchange_strong(expected, 0, std::memory_order_acq_rel);
}

platform::ui::Window TrackedScreenWindow(dryer_link::Screen screen) {
  return platform::ui::Window(Slot(screen).load(std::memory_order_acquire));
}

}  // namespace shell
