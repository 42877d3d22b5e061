#include "shell/shell_state.h"

#include <atomic>

namespace shell {

namespace {

std::atomic<ShellState*> g_state{nullptr};

}  // namespace

ShellState& State() {
  ShellState* state = g_state.load(std::memory_order_acquire);
  if (!state) {
    // Screens used before start-up (tests of a single screen) get a block
    // of their own rather than a null one.
    static ShellState fallback;
    return fallback;
  }
  return *state;
}

void SetState(ShellState* state) {
  g_state.store(state, std::memory_order_release);
}

}  // namespace shell
