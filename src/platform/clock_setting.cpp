/*
 * Turns a requested local time into either a change of the system clock or a stored offset,
 * reckoning in calendar milliseconds. Set tries the injected setter first and otherwise writes the
 * offset to the file before publishing it, so a failed write leaves the clock as it was. Local
 * reads the atomic offset without the mutex, which guards the path and keeps a file write and its
 * store together. The process-wide instance leaves the system clock alone until SetClockOffsetFile
 * has run.
 */
#include "platform/clock_setting.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/calendar.h"

namespace platform {
namespace {

// Accepts a whole decimal number with at most one newline after it, the form Persist writes.
// "-3600000\n" parses; empty text, "12 " and a value too large for Millis give nothing.
std::optional<Millis> ParseOffset(const std::string& text) {
  Millis value = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p == text.data()) return std::nullopt;
  if (p != end && !(p + 1 == end && *p == '\n')) return std::nullopt;
  return value;
}

}  // namespace

ClockSetting::ClockSetting(SystemNow now, SystemSetter setter)
    : now_(std::move(now)), setter_(std::move(setter)) {}

Status ClockSetting::UseOffsetFile(std::string path) {
  std::lock_guard<std::mutex> g(mu_);
  // The path is kept even when reading fails below, so the next Set can replace a damaged file.
  path_ = std::move(path);
  Millis offset = 0;
  Status status;
  if (const auto text = ReadWholeFile(path_)) {
    if (const auto parsed = ParseOffset(*text)) {
      offset = *parsed;
    } else {
      status = Status(kErrorInvalidData, "clock offset file " + path_ + " is damaged");
    }
  } else if (text.code() != kErrorFileNotFound) {
    status = text.status();
  }
  if (!status) std::fprintf(stderr, "%s; using the system time\n", status.ToString().c_str());
  offset_.store(offset, std::memory_order_relaxed);
  return status;
}

LocalTime ClockSetting::Local() const {
  return FromCalendarMs(now_() + offset_.load(std::memory_order_relaxed));
}

// The caller holds mu_. With no path set this succeeds at once, and the offset lasts only as long
// as the process.
Status ClockSetting::Persist(Millis offset) {
  if (path_.empty()) return {};
  Status written = ReplaceFileAtomically(path_, std::to_string(offset) + "\n");
  if (!written) {
    std::fprintf(stderr, "clock offset file cannot be written: %s\n", written.ToString().c_str());
  }
  return written;
}

Status ClockSetting::Set(const LocalTime& t) {
  if (!IsValidDate(t)) return InvalidDate();
  std::lock_guard<std::mutex> g(mu_);
  const std::int64_t target = ToCalendarMs(t);
  // An empty setter counts as a refusal and leads to the offset.
  if (setter_ && setter_(target)) {
    // The system clock is right now; an offset kept from before would be
    // added on top of it at the next start.
    offset_.store(0, std::memory_order_relaxed);
    // Removing the file serves as well as writing zero, since a missing file loads as no offset.
    if (!Persist(0) && !path_.empty()) ::unlink(path_.c_str());
    return {};
  }
  // If the system says 10:00 and the operator sets 10:05, the offset is 300000, and at system time
  // 10:01 Local gives 10:06.
  const Millis offset = target - now_();
  if (Status kept = Persist(offset); !kept) return kept;
  offset_.store(offset, std::memory_order_relaxed);
  return {};
}

std::int64_t SystemLocalCalendarMs() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&secs, &tm);
  const int ms =
      static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return ToCalendarMs({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                       tm.tm_sec, ms, tm.tm_wday});
}

Status SetSystemLocalTime(std::int64_t calendar_ms) {
  const LocalTime t = FromCalendarMs(calendar_ms);
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // Lets mktime work out whether daylight saving applies on that date; a fixed 0 would put summer
  // times an hour off.
  tm.tm_isdst = -1;
  const std::time_t secs = std::mktime(&tm);
  if (secs == static_cast<std::time_t>(-1)) return InvalidDate();
  const timespec ts{secs, static_cast<long>(t.millisecond) * 1'000'000};
  if (::clock_settime(CLOCK_REALTIME, &ts) != 0) return ErrnoStatus(errno, "set the system clock");
  return {};
}

namespace {
std::atomic<bool> g_may_set_system_clock{false};
}  // namespace

ClockSetting& RealClockSetting() {
  // While the flag is false the setter returns before touching the system, so Set falls back to
  // the offset.
  static ClockSetting setting(SystemLocalCalendarMs, [](std::int64_t ms) {
    return g_may_set_system_clock.load(std::memory_order_acquire) && SetSystemLocalTime(ms).ok();
  });
  return setting;
}

Status SetClockOffsetFile(const std::string& path) {
  g_may_set_system_clock.store(true, std::memory_order_release);
  return RealClockSetting().UseOffsetFile(path);
}

}  // namespace platform
