#include "platform/ui/desktop.h"

#include <algorithm>
#include <atomic>
#include <shared_mutex>

#include "platform/ui/control_classes.h"
#include "platform/ui/desktop_state.h"
#include "platform/ui/window.h"
#include "platform/virtual_clock.h"

namespace platform::ui {
namespace {

std::atomic<Desktop*> g_current{nullptr};
// Held shared by other threads while they hand work to the desktop, and
// exclusively while the desktop goes away, so a post never reaches a
// desktop being destroyed.
std::shared_mutex g_current_mu;

}  // namespace

DesktopState::DesktopState(Display& d, Clock& c)
    : display(d), clock(c), gui_thread(std::this_thread::get_id()) {}

WindowRecord* DesktopState::Find(Window w) {
  if (w.IsNull()) return nullptr;
  auto it = windows.find(w.Value());
  return it == windows.end() || !it->second->alive ? nullptr : it->second.get();
}

std::shared_ptr<WindowRecord> DesktopState::Hold(Window w) {
  if (w.IsNull()) return nullptr;
  auto it = windows.find(w.Value());
  return it == windows.end() ? nullptr : it->second;
}

void DesktopState::Handover(const std::function<void()>& add) {
  std::lock_guard<std::mutex> lock(mu);
  add();
  cv.notify_all();
  display.Wake();
}

DesktopState* State() {
  Desktop* d = g_current.load(std::memory_order_acquire);
  return d ? &d->State() : nullptr;
}

bool WithDesktop(const std::function<void(DesktopState&)>& fn) {
  std::shared_lock<std::shared_mutex> lock(g_current_mu);
  DesktopState* s = State();
  if (!s) return false;
  fn(*s);
  return true;
}

Desktop::Desktop(Display& display, Clock& clock)
    : state_(std::make_unique<DesktopState>(display, clock)) {
  {
    std::unique_lock<std::shared_mutex> lock(g_current_mu);
    g_current.store(this, std::memory_order_release);
  }
  state_->screen_dirty = {0, 0, kScreenWidth, kScreenHeight};
#if PANEL_UI_HAVE_CONTROLS
  RegisterStandardControls();
#endif
}

Desktop::~Desktop() {
  // Owners first: their owned windows and children go with them.
  while (!state_->z_order.empty()) {
    const Window w = state_->z_order.front();
    DestroyWindow(w);
    if (!state_->z_order.empty() && state_->z_order.front() == w) {
      // A window stuck in its paint: nothing can run it any more.
      state_->z_order.erase(state_->z_order.begin());
    }
  }
  std::unique_lock<std::shared_mutex> lock(g_current_mu);
  g_current.store(nullptr, std::memory_order_release);
}

Desktop* Desktop::Current() {
  return g_current.load(std::memory_order_acquire);
}

Display& Desktop::GetDisplay() {
  return state_->display;
}
Clock& Desktop::GetClock() {
  return state_->clock;
}
bool Desktop::OnGuiThread() const {
  return std::this_thread::get_id() == state_->gui_thread;
}

void Desktop::PostInput(const InputEvent& event) {
  state_->Handover([&] { state_->input.push_back(event); });
}

void Desktop::PostToGui(std::function<void()> fn) {
  state_->Handover([&] { state_->gui_tasks.push_back(std::move(fn)); });
}

bool Desktop::RunOnGui(std::function<void()> fn, Millis timeout_ms) {
  if (OnGuiThread()) return false;
  // `fn` usually refers to the caller's stack, so it may run only while the
  // caller waits: a task given up before it started is dropped, and one that
  // has started is waited for to its end.
  struct Progress {
    bool started = false;
    bool done = false;
    bool abandoned = false;
  };
  auto progress = std::make_shared<Progress>();
  DesktopState* s = state_.get();
  PostToGui([fn = std::move(fn), progress, s] {
    {
      std::lock_guard<std::mutex> lock(s->mu);
      if (progress->abandoned) return;
      progress->started = true;
    }
    fn();
    std::lock_guard<std::mutex> lock(s->mu);
    progress->done = true;
    s->idle_cv.notify_all();
  });
  std::unique_lock<std::mutex> lock(s->mu);
  // Once the loop has ended nothing will take the task any more.
  s->idle_cv.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                      [&] { return progress->done || (s->loop_ended && !progress->started); });
  if (!progress->started) {
    progress->abandoned = true;
    return false;
  }
  s->idle_cv.wait(lock, [&] { return progress->done; });
  return true;
}

bool Desktop::WaitIdle(Millis* next_timer, Millis timeout_ms) {
  if (OnGuiThread()) return false;
  std::unique_lock<std::mutex> lock(state_->mu);
  const std::uint64_t seen = state_->idle_seq;
  // Makes the loop go round once more, so whatever became due before this
  // call (time moved on, a touch was queued) is done before it reports idle.
  state_->wake = true;
  state_->cv.notify_all();
  state_->display.Wake();
  // A loop that has ended never becomes idle again; nothing is left to wait for.
  const bool idle = state_->idle_cv.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
    return state_->idle_seq > seen || state_->loop_ended;
  }) && state_->idle_seq > seen;
  if (idle && next_timer) *next_timer = state_->idle_next_timer;
  return idle;
}

bool Desktop::LoopEnded() {
  std::lock_guard<std::mutex> lock(state_->mu);
  return state_->loop_ended;
}

void AdvanceVirtualTime(Desktop& desktop, VirtualClock& clock, Millis ms) {
  const Millis target = clock.NowMs() + std::max<Millis>(ms, 0);
  for (;;) {
    Millis next = kInfinite;
    desktop.WaitIdle(&next);
    const Millis now = clock.NowMs();
    if (now >= target) return;
    Millis step = target - now;
    if (next != kInfinite && next < target) step = std::max<Millis>(next - now, 1);
    clock.Advance(step);
  }
}

}  // namespace platform::ui
