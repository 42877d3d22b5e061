/*
 * Passes a wake-up between threads through a mutex-guarded flag, so a set with no waiter is kept,
 * and repeated sets count once.
 */
#include "platform/event.h"

namespace platform {

void AutoResetEvent::Set() {
  {
    std::lock_guard<std::mutex> g(mu_);
    signalled_ = true;
  }
  cv_.notify_one();
}

bool AutoResetEvent::Wait(Millis timeout_ms) {
  std::unique_lock<std::mutex> lock(mu_);
  const bool got =
      clock_.WaitUntil(lock, cv_, DeadlineAfter(clock_, timeout_ms), [this] { return signalled_; });
  if (got) signalled_ = false;
  return got;
}

}  // namespace platform
