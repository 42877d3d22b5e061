/*
 * Picks one piece of work at a time for the GUI thread and sleeps when there is none. TakeNext is
 * the core: it takes handed-over work under the desktop's mutex, releases the mutex, and then
 * applies it or returns a message for DispatchMessage. GetMessage calls it with waiting,
 * DispatchPending without. Quitting is a flag and not a queued message, so nested loops see it one
 * after the other.
 */
#include "platform/ui/message_loop.h"

#include <algorithm>

#include "platform/ui/desktop_state.h"
#include "platform/virtual_clock.h"

namespace platform::ui {
namespace {

// Real time a display's own wait may last when the program clock is
// virtual: the clock moves only when a test moves it, and that does not
// reach a window system's event queue.
constexpr Millis kVirtualClockSlice = 5;

// Sleeps until other threads hand something over, input arrives or the
// program clock reaches `deadline`.
void Sleep(DesktopState& s, Millis deadline) {
  // A display with its own event queue does the waiting itself; otherwise the program clock waits
  // on the condition variable that handovers signal.
  Display& display = s.display;
  if (display.HasEventSource()) {
    // The deadline is a point in time, the display wants a duration. A deadline of 1000 at time
    // 1020 gives -20, which becomes 0: look for events without waiting.
    Millis timeout = deadline == kInfinite ? kInfinite : deadline - s.clock.NowMs();
    if (timeout != kInfinite && timeout < 0) timeout = 0;
    if (dynamic_cast<VirtualClock*>(&s.clock) &&
        (timeout == kInfinite || timeout > kVirtualClockSlice)) {
      timeout = kVirtualClockSlice;
    }
    std::vector<InputEvent> events;
    display.WaitEvents(timeout, events);
    if (!events.empty()) {
      // The wait runs without the mutex, so other threads can hand work over meanwhile; it is
      // taken just to store the result.
      std::lock_guard<std::mutex> lock(s.mu);
      for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::kQuit) {
          s.quit = true;
        } else {
          s.input.push_back(e);
        }
      }
    }
    return;
  }
  std::unique_lock<std::mutex> lock(s.mu);
  s.clock.WaitUntil(lock, s.cv, deadline, [&] { return s.HasHandover(); });
}

enum class Next { kMessage, kQuit, kIdle };

// The next thing to do; with `wait`, sleeps until there is one.
Next TakeNext(DesktopState* s, QueuedMessage& out, bool wait) {
  for (;;) {
    std::function<void()> task;
    std::vector<InvalidateRequest> invalidations;
    bool have_posted = false;
    bool have_input = false;
    InputEvent input;
    {
      std::lock_guard<std::mutex> lock(s->mu);
      // Cleared under the same lock that takes the work, so a handover made after this block is
      // not lost.
      s->wake = false;
      // Tested before the queues, so work still waiting is not served once quitting has begun. The
      // flag is not reset here, so the enclosing loop meets it too.
      if (s->quit) {
        if (!s->loop_ended) {
          s->loop_ended = true;
          s->idle_cv.notify_all();
        }
        out = {Window(), SimpleMessage(MessageId::kNull, s->quit_code)};
        return Next::kQuit;
      }
      // Invalidations are taken all at once, but at most one task, posted message or input event
      // per pass.
      invalidations.swap(s->invalidations);
      if (!s->gui_tasks.empty()) {
        task = std::move(s->gui_tasks.front());
        s->gui_tasks.pop_front();
      } else if (!s->posted.empty()) {
        out = std::move(s->posted.front());
        s->posted.pop_front();
        have_posted = true;
      } else if (!s->input.empty()) {
        input = s->input.front();
        s->input.pop_front();
        have_input = true;
      }
    }
    // Applied outside the lock and before the paint check below, which can then see them.
    for (const InvalidateRequest& r : invalidations) ApplyInvalidate(*s, r);
    if (task) {
      task();
      // Back to the caller: the task may have ended the dialog whose loop
      // this is.
      out = {Window(), SimpleMessage(MessageId::kNull)};
      return Next::kMessage;
    }
    if (have_posted) {
      if (s->Find(out.window)) return Next::kMessage;
      continue;  // its window closed meanwhile
    }
    if (have_input) {
      if (RouteInput(*s, input, out)) return Next::kMessage;
      continue;
    }
    Window to_paint;
    // Reached only when this pass found no task, message or input, so painting waits until those
    // queues are empty.
    if (AnythingToPaint(*s, &to_paint)) {
      out = {to_paint, SimpleMessage(MessageId::kPaint)};
      return Next::kMessage;
    }
    const Millis now = s->clock.NowMs();
    if (DueTimer(*s, now, out)) return Next::kMessage;

    // With nothing left to paint and no timer due, the finished picture goes out once for the
    // whole batch of work.
    ComposeScreen(*s);
    if (!wait) return Next::kIdle;
    const Millis deadline = NextTimerDue(*s);
    {
      std::lock_guard<std::mutex> lock(s->mu);
      // Work may have arrived since the first lock was released. Checking again under the lock
      // keeps the loop from announcing itself idle with work waiting.
      if (s->HasHandover()) continue;
      ++s->idle_seq;
      s->idle_next_timer = deadline;
    }
    s->idle_cv.notify_all();
    Sleep(*s, deadline);
  }
}

}  // namespace

bool GetMessage(QueuedMessage& out) {
  DesktopState* s = State();
  return s && TakeNext(s, out, true) == Next::kMessage;
}

bool DispatchPending() {
  DesktopState* s = State();
  if (!s) return false;
  QueuedMessage m;
  // Work queued by a handler is served in the same call, so a handler that always posts again
  // keeps this from returning.
  for (;;) {
    switch (TakeNext(s, m, false)) {
      case Next::kMessage:
        DispatchMessage(m);
        break;
      case Next::kQuit:
        return false;
      case Next::kIdle:
        return true;
    }
  }
}

void DispatchMessage(const QueuedMessage& queued) {
  DesktopState* s = State();
  if (!s) return;
  // Paint and timer messages need more than a plain call of the procedure: the queued kPaint, for
  // one, carries no canvas. The empty message left after a task has a null window, so sending it
  // does nothing.
  switch (queued.message.id) {
    case MessageId::kPaint:
      PaintWindow(*s, queued.window);
      return;
    case MessageId::kTimer:
      DispatchTimer(*s, queued);
      return;
    default:
      SendMessage(queued.window, queued.message);
  }
}

int RunMessageLoop() {
  QueuedMessage m;
  while (GetMessage(m)) DispatchMessage(m);
  // TakeNext put the quit code here. If no desktop runs, the message is still the default one and
  // the result is 0.
  return m.message.param1;
}

void PostQuitMessage(int exit_code) {
  WithDesktop([&](DesktopState& s) {
    s.Handover([&] {
      // The first request wins: quitting with 3 and then with 0 ends with 3.
      if (!s.quit) s.quit_code = exit_code;
      s.quit = true;
    });
  });
}

}  // namespace platform::ui
