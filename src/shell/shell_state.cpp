#include "shell/shell_state.h"

#include <atomic>

#include "shell/plug_ins.h"

namespace shell {

namespace {

std::atomic<ShellState*> g_state{nullptr};
PlugIns g_plug_ins;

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

PlugIns& InstalledPlugIns() {
  return g_plug_ins;
}
void InstallPlugIns(PlugIns plug_ins) {
  g_plug_ins = std::move(plug_ins);
}

}  // namespace shell
