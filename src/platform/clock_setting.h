// The operator's setting of the panel clock. Where the program has the right
// to set the system clock it does so; otherwise it keeps the difference
// between the time the operator set and the system's time, and the
// program's clock adds it to every local time. A file keeps that difference
// across restarts.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/clock.h"

namespace platform {

class ClockSetting {
 public:
  // The system's local time, in milliseconds of the local calendar (the
  // scale of ToCalendarMs).
  using SystemNow = std::function<std::int64_t()>;
  // Sets the system clock to a local calendar time; false when the program
  // may not (or the call fails), in which case nothing changed and the
  // setting is kept as an offset instead: not a failure.
  using SystemSetter = std::function<bool(std::int64_t calendar_ms)>;

  ClockSetting(SystemNow now, SystemSetter setter);

  // Loads the offset kept in `path` and keeps every later setting there. A
  // missing file means no offset; a damaged one is reported on stderr and
  // read as no offset (kErrorInvalidData, or why it cannot be read).
  Status UseOffsetFile(std::string path);

  // The local time with the operator's setting applied.
  LocalTime Local() const;

  // Sets the local date and time. kErrorInvalidParameter for an invalid
  // date (30 February); when the setting cannot be kept (the offset file
  // cannot be written) the failure to write it. The clock is then unchanged.
  Status Set(const LocalTime& t);

  Millis offset() const { return offset_.load(std::memory_order_relaxed); }

 private:
  Status Persist(Millis offset);

  SystemNow now_;
  SystemSetter setter_;
  std::atomic<Millis> offset_{0};
  std::mutex mu_;  // one Set (and its file write) at a time
  std::string path_;
};

// The system's local time on the ToCalendarMs scale.
std::int64_t SystemLocalCalendarMs();
// Sets the system clock (needs CAP_SYS_TIME; kErrorAccessDenied without it).
Status SetSystemLocalTime(std::int64_t calendar_ms);

// The setting that the real program clock applies.
ClockSetting& RealClockSetting();

// Program start-up: keep the operator's clock setting in `path` and apply
// the one kept there. Only after this call does the real clock try to set
// the system clock, so tests and tools that never call it cannot change the
// machine's time.
Status SetClockOffsetFile(const std::string& path);

}  // namespace platform
