// The desktop: every window, the message queue, the timers and the display
// of one program. A program makes one on its GUI thread (the thread that
// constructs it) before it creates windows; the free functions of the
// layer act on it. Tests make one per case (see headless_harness.h).
#pragma once

#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/ui/display.h"
#include "platform/ui/message.h"
#include "platform/virtual_clock.h"

namespace platform::ui {

class DesktopState;

class Desktop {
 public:
  // Becomes the current desktop; registers the standard controls.
  explicit Desktop(Display& display, Clock& clock = ProgramClock());
  // Closes every window; no desktop is current afterwards.
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  static Desktop* Current();

  Display& GetDisplay();
  Clock& GetClock();
  bool OnGuiThread() const;

  // --- Any thread ---
  // A touch as the display would deliver it (automation channel, tests).
  void PostInput(const InputEvent& event);
  // Runs `fn` on the GUI thread at the next turn of whichever message loop
  // runs there (a modal dialog's too) and waits for it to return. False
  // when the GUI thread did not take it within `timeout_ms` of real time,
  // the message loop has ended or this is the GUI thread: then `fn` never
  // runs, so it may refer to the caller's data. Once the GUI thread has
  // taken `fn`, the call waits for it to return however long it takes.
  bool RunOnGui(std::function<void()> fn, Millis timeout_ms = 10000);
  // As RunOnGui without waiting (for work that opens a modal dialog).
  void PostToGui(std::function<void()> fn);
  // Waits (real time, at most `timeout_ms`) until the GUI thread has done
  // everything that is due now and sleeps in its loop. Returns the program
  // clock time of its next timer (kInfinite: none), or nothing when it did
  // not become idle in time. Returns false at once when the message loop
  // has ended (after PostQuitMessage), since it never becomes idle again.
  bool WaitIdle(Millis* next_timer = nullptr, Millis timeout_ms = 10000);
  // Whether a message loop has taken the quit (PostQuitMessage): no loop
  // runs on this desktop any more.
  bool LoopEnded();

  DesktopState& State() { return *state_; }

 private:
  std::unique_ptr<DesktopState> state_;
};

// Moves a virtual program clock forward by `ms` the way real time passes:
// it stops at each timer due on the way and lets the GUI thread finish that
// tick (and whatever it caused) before going on. Not on the GUI thread.
void AdvanceVirtualTime(Desktop& desktop, VirtualClock& clock, Millis ms);

}  // namespace platform::ui
