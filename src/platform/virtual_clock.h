// A clock that only moves when a test tells it to.
#pragma once

#include <atomic>
#include <mutex>
#include <set>

#include "platform/clock.h"

namespace platform {

class VirtualClock : public Clock {
 public:
  explicit VirtualClock(LocalTime start = {2026, 1, 15, 8, 0, 0, 0, 4});

  Millis NowMs() const override { return now_.load(std::memory_order_acquire); }
  void Sleep(Millis ms) override;
  bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Millis deadline,
                 const std::function<bool()>& ready) override;
  LocalTime Local() const override;
  Status SetLocal(const LocalTime& t) override;

  // Moves time forward and wakes every thread whose deadline has come.
  void Advance(Millis ms);
  // Number of threads currently blocked in Sleep or WaitUntil on this clock.
  int Waiters() const { return waiters_.load(std::memory_order_acquire); }

 private:
  void WakeAll();

  std::atomic<Millis> now_{0};
  std::atomic<int> waiters_{0};
  mutable std::mutex mu_;
  std::set<std::condition_variable*> sleepers_;
  std::condition_variable sleep_cv_;
  std::mutex sleep_mu_;
  Millis local_base_ms_ = 0;  // local time at NowMs() == 0, in ms since 1601
};

}  // namespace platform
