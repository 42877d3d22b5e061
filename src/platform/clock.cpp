#include "platform/clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/calendar.h"
#include "platform/clock_setting.h"
#include "platform/time_scale.h"
#include "platform/virtual_clock.h"

namespace platform {

int ParseTimeScale(const char* text) {
  if (text == nullptr || *text < '0' || *text > '9') return 1;
  char* end = nullptr;
  errno = 0;
  const long scale = std::strtol(text, &end, 10);
  return errno == 0 && *end == '\0' && scale >= 1 && scale <= 1000 ? static_cast<int>(scale) : 1;
}

namespace {

// The real clock: steady_clock for time spans, the system clock plus the
// operator's setting for the local time. With a time scale above 1 both run
// that many times faster from the moment the clock is first used.
class RealClock : public Clock {
 public:
  RealClock() : scale_(ParseTimeScale(std::getenv(kTimeScaleVariable))), start_(SteadyMs()) {}

  Millis NowMs() const override { return start_ + (SteadyMs() - start_) * scale_; }

  void Sleep(Millis ms) override {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(RealSpan(ms)));
  }

  bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, Millis deadline,
                 const std::function<bool()>& ready) override {
    if (deadline == kInfinite) {
      cv.wait(lock, ready);
      return true;
    }
    const Millis left = deadline - NowMs();
    return cv.wait_for(lock, std::chrono::milliseconds(left > 0 ? RealSpan(left) : 0), ready);
  }

  // The operator's setting (system clock or kept offset) lives in the
  // clock setting, which can be tested without the machine's clock.
  LocalTime Local() const override {
    if (scale_ == 1) return RealClockSetting().Local();
    return FromCalendarMs(ToCalendarMs(RealClockSetting().Local()) + ScaledExtraMs());
  }

  Status SetLocal(const LocalTime& t) override {
    if (scale_ == 1 || !IsValidDate(t)) return RealClockSetting().Set(t);
    return RealClockSetting().Set(FromCalendarMs(ToCalendarMs(t) - ScaledExtraMs()));
  }

 private:
  static Millis SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  // A span of this clock's time in real milliseconds, at least 1 for any
  // positive span so that a short wait never turns into a busy loop.
  Millis RealSpan(Millis ms) const { return std::max<Millis>(1, (ms + scale_ - 1) / scale_); }
  // How far this clock has run ahead of the real one.
  Millis ScaledExtraMs() const { return (SteadyMs() - start_) * (scale_ - 1); }

  const int scale_;
  const Millis start_;
};

RealClock& TheRealClock() {
  static RealClock clock;
  return clock;
}

std::atomic<Clock*> g_program_clock{nullptr};

}  // namespace

Clock& ProgramClock() {
  Clock* c = g_program_clock.load(std::memory_order_acquire);
  return c ? *c : TheRealClock();
}

void SetProgramClock(Clock* clock) {
  g_program_clock.store(clock, std::memory_order_release);
}

// ---------------------------------------------------------------------------

VirtualClock::VirtualClock(LocalTime start) : local_base_ms_(ToCalendarMs(start)) {}

void VirtualClock::Sleep(Millis ms) {
  std::unique_lock<std::mutex> lock(sleep_mu_);
  const Millis deadline = NowMs() + (ms > 0 ? ms : 0);
  WaitUntil(lock, sleep_cv_, deadline, [] { return false; });
}

bool VirtualClock::WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                             Millis deadline, const std::function<bool()>& ready) {
  {
    std::lock_guard<std::mutex> g(mu_);
    sleepers_.insert(&cv);
  }
  waiters_.fetch_add(1, std::memory_order_acq_rel);
  bool result = false;
  for (;;) {
    if (ready()) {
      result = true;
      break;
    }
    if (deadline != kInfinite && NowMs() >= deadline) break;
    // Advance() notifies every registered variable; the short real time-out
    // only covers a notification that raced with this thread going to sleep.
    cv.wait_for(lock, std::chrono::milliseconds(5));
  }
  waiters_.fetch_sub(1, std::memory_order_acq_rel);
  {
    std::lock_guard<std::mutex> g(mu_);
    sleepers_.erase(&cv);
  }
  return result;
}

void VirtualClock::Advance(Millis ms) {
  now_.fetch_add(ms > 0 ? ms : 0, std::memory_order_acq_rel);
  WakeAll();
}

void VirtualClock::WakeAll() {
  std::lock_guard<std::mutex> g(mu_);
  for (auto* cv : sleepers_) cv->notify_all();
}

LocalTime VirtualClock::Local() const {
  std::lock_guard<std::mutex> g(mu_);
  return FromCalendarMs(local_base_ms_ + NowMs());
}

Status VirtualClock::SetLocal(const LocalTime& t) {
  if (!IsValidDate(t)) return InvalidDate();
  std::lock_guard<std::mutex> g(mu_);
  local_base_ms_ = ToCalendarMs(t) - NowMs();
  return {};
}

}  // namespace platform
