/*
 * Keeps the window timers as entries in one list of the desktop state, found by window and id.
 * DueTimer turns the earliest due entry into a message, and DispatchTimer moves that entry on and
 * runs the window's handler. Both DueTimer and NextTimerDue pass over entries whose handler is
 * running, so a message loop nested in a handler serves the other timers only.
 */
#include "platform/ui/timers.h"

#include <algorithm>

#include "platform/ui/desktop_state.h"

namespace platform::ui {
namespace {

TimerEntry* FindTimer(DesktopState& s, Window window, int id) {
  for (TimerEntry& t : s.timers) {
    if (t.window == window && t.id == id) return &t;
  }
  return nullptr;
}

}  // namespace

bool SetTimer(Window window, int id, Millis period_ms) {
  DesktopState* s = State();
  if (!s || !s->Find(window)) return false;
  const Millis period = std::max<Millis>(period_ms, 1);
  // A restart keeps the entry and its in_handler flag, so a timer reset from its own handler stays
  // quiet until that handler returns.
  TimerEntry* t = FindTimer(*s, window, id);
  if (!t) {
    s->timers.push_back({window, id, period, 0, false});
    t = &s->timers.back();
  }
  t->period = period;
  t->due = s->clock.NowMs() + period;
  return true;
}

bool KillTimer(Window window, int id) {
  DesktopState* s = State();
  if (!s) return false;
  return std::erase_if(s->timers,
                       [&](const TimerEntry& t) { return t.window == window && t.id == id; }) > 0;
}

void ForgetWindowTimers(DesktopState& s, Window window) {
  std::erase_if(s.timers, [&](const TimerEntry& t) { return t.window == window; });
}

bool DueTimer(DesktopState& s, Millis now, QueuedMessage& out) {
  const TimerEntry* best = nullptr;
  for (const TimerEntry& t : s.timers) {
    if (t.in_handler || t.due > now) continue;
    if (!best || t.due < best->due) best = &t;
  }
  if (!best) return false;
  out = {best->window, SimpleMessage(MessageId::kTimer, best->id)};
  return true;
}

// Gives an absolute clock time, not a wait, or kInfinite when no timer can tick.
Millis NextTimerDue(DesktopState& s) {
  Millis next = kInfinite;
  for (const TimerEntry& t : s.timers) {
    if (t.in_handler) continue;
    if (next == kInfinite || t.due < next) next = t.due;
  }
  return next;
}

// With a period of 100, due at 1000 and dispatched at 1350, the next due time is 1450. A timer
// killed after its message was made is not found, and the tick is dropped.
void DispatchTimer(DesktopState& s, const QueuedMessage& queued) {
  TimerEntry* t = FindTimer(s, queued.window, queued.message.param1);
  if (!t || t->in_handler) return;
  // The next tick counts from this one, however late it is: a wait of many
  // periods gives one tick, not a burst.
  t->due = s.clock.NowMs() + t->period;
  t->in_handler = true;
  SendMessage(queued.window, queued.message);
  // The entry may have moved (timers added meanwhile) or gone (killed).
  if (TimerEntry* after = FindTimer(s, queued.window, queued.message.param1)) {
    after->in_handler = false;
  }
}

}  // namespace platform::ui
