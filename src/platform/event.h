// Auto-reset event: Set() releases exactly one Wait(), then the event is
// clear again. Time-outs follow the program clock.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/clock.h"

namespace platform {

class AutoResetEvent {
 public:
  explicit AutoResetEvent(Clock& clock = ProgramClock()) : clock_(clock) {}

  void Set();
  // True when the event was set within `timeout_ms` (kInfinite: wait forever).
  bool Wait(Millis timeout_ms = kInfinite);

 private:
  Clock& clock_;
  std::mutex mu_;
  std::condition_variable cv_;
  bool signalled_ = false;
};

}  // namespace platform
