// One time source per program: the real clock in use, a virtual clock in
// tests. Everything that waits (sleeps, event time-outs, window timers, the
// exchange pacing) asks the program's clock, so a test can advance time
// instead of waiting for it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "platform/status.h"

namespace platform {

// Milliseconds on a monotonic scale. Only differences mean anything; a change
// of the wall clock never moves it.
using Millis = std::int64_t;
inline constexpr Millis kInfinite = -1;

// A local calendar date and time, as the panel shows it.
struct LocalTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int day_of_week = 6;  // 0 = Sunday
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class Clock {
 public:
  virtual ~Clock() = default;

  virtual Millis NowMs() const = 0;

  // Blocks the calling thread for `ms` of this clock's time.
  virtual void Sleep(Millis ms) = 0;

  // Waits on `cv` (whose mutex `lock` holds) until `ready()` is true or this
  // clock reaches `deadline` (kInfinite: no deadline). Returns ready().
  virtual bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                         Millis deadline, const std::function<bool()>& ready) = 0;

  // Local wall time, with the operator's clock setting applied.
  virtual LocalTime Local() const = 0;

  // Sets the local date and time: kErrorInvalidParameter for an invalid
  // date, or why the setting cannot be kept.
  virtual Status SetLocal(const LocalTime& t) = 0;
};

// The process-wide clock. The real clock unless a test installed another.
Clock& ProgramClock();
// Installs `clock` as the program clock (nullptr restores the real one). The
// caller keeps ownership and must outlive every use.
void SetProgramClock(Clock* clock);

// Deadline `timeout` ms from now on `clock`, or kInfinite.
inline Millis DeadlineAfter(const Clock& clock, Millis timeout) {
  return timeout < 0 ? kInfinite : clock.NowMs() + timeout;
}

}  // namespace platform
