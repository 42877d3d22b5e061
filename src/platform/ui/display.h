// Where the frames go and where touches come from: an SDL window, or memory
// only (headless). The desktop composes every window into Frame() and
// calls Present with the part that changed.
#pragma once

#include <vector>

#include "platform/clock.h"
#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"

namespace platform::ui {

// A touch, in screen pixels. A mouse counts as a finger.
struct InputEvent {
  enum class Kind { kDown, kMove, kUp, kQuit };
  Kind kind = Kind::kDown;
  draw::Point point;
};

class Display {
 public:
  virtual ~Display() = default;

  // The composed screen, 640 x 480.
  virtual draw::Surface& Frame() = 0;
  // The `dirty` part of Frame() has changed and should reach the screen.
  virtual void Present(const draw::Rect& dirty) = 0;

  // A display with an event source of its own (a window system) is waited on
  // by the GUI thread: WaitEvents blocks up to `timeout_ms` of real time
  // (kInfinite: no limit) until an event arrives or Wake() is called, and
  // appends the touches it got. A display without one never blocks here.
  virtual bool HasEventSource() const { return false; }
  virtual void WaitEvents(Millis /*timeout_ms*/, std::vector<InputEvent>& /*out*/) {}
  // Interrupts WaitEvents. Any thread.
  virtual void Wake() {}
};

}  // namespace platform::ui
