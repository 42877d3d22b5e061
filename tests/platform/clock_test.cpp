/*
 * Checks the calendar conversions, the parsing of the time scale, and the virtual clock with the
 * waits that run on it. The threaded tests follow one order: start a thread that blocks, wait
 * until the clock counts it as a waiter, then advance. Advancing sooner could let the time pass
 * before the wait begins, and the thread would then never be released.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/calendar.h"
#include "platform/event.h"
#include "platform/time_scale.h"
#include "platform/virtual_clock.h"

namespace platform {
namespace {

TEST(Calendar, FileTimeRoundTripsAndIsZoneFree) {
  const LocalTime t{2026, 12, 16, 5, 8, 39, 250, 3};
  EXPECT_EQ(FromFileTime(ToFileTime(t)), t);
  EXPECT_EQ(ToFileTime({1601, 1, 1, 0, 0, 0, 0, 1}), 0u);
  // 1970-01-01 is 11644473600 s after 1601-01-01.
  EXPECT_EQ(ToFileTime({1970, 1, 1, 0, 0, 0, 0, 4}), 116444736000000000ull);
}

TEST(Calendar, RejectsInvalidDates) {
  // 2026 is not a leap year and 2028 is, so the same day is refused in one and accepted in the
  // other.
  EXPECT_FALSE(IsValidDate({2026, 2, 29, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(IsValidDate({2028, 2, 29, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(IsValidDate({2026, 13, 1, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(IsValidDate({2026, 1, 1, 24, 0, 0, 0, 0}));
}

// Only plain digits count, so signs, spaces and fractions give 1. A number out of range also falls
// back to 1 and is not held at 1000, while leading zeros do no harm.
TEST(TimeScale, OnlyAWholeNumberFromOneToAThousandSpeedsTheClockUp) {
  const struct {
    const char* text;
    int scale;
  } cases[] = {
      {nullptr, 1},   {"", 1},     {"1", 1},   {"30", 30},
      {"1000", 1000}, {"1001", 1}, {"0", 1},   {"-5", 1},
      {"+5", 1},      {" 5", 1},   {"5 ", 1},  {"2.5", 1},
      {"60x", 1},     {"abc", 1},  {"007", 7}, {"99999999999999999999", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTimeScale(c.text), c.scale) << (c.text ? c.text : "(unset)");
  }
}

TEST(VirtualClock, SleepEndsOnlyWhenTimeIsAdvanced) {
  VirtualClock clock;
  std::atomic<bool> woke{false};
  std::thread sleeper([&] {
    clock.Sleep(350);
    woke = true;
  });
  while (clock.Waiters() == 0) std::this_thread::yield();
  // One millisecond short of the 350 asked for. The real pause after it gives a thread woken too
  // early time to set the flag.
  clock.Advance(349);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(woke);
  clock.Advance(1);
  sleeper.join();
  EXPECT_TRUE(woke);
}

TEST(VirtualClock, EventWaitTimesOutOnVirtualTimeAndSetReleasesOneWaiter) {
  VirtualClock clock;
  AutoResetEvent event(clock);
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = event.Wait(1000) ? 1 : 0; });
  while (clock.Waiters() == 0) std::this_thread::yield();
  clock.Advance(1000);
  waiter.join();
  EXPECT_EQ(result, 0);

  // Set comes before any wait here, so the event has to remember it; Wait(0) then takes it without
  // blocking.
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0)) << "auto-reset: a second wait must not see the same set";
}

TEST(VirtualClock, LocalTimeFollowsAdvanceAndSetting) {
  VirtualClock clock({2026, 12, 31, 23, 59, 59, 0, 4});
  clock.Advance(1000);
  // One second carries through every field up to the year, and the weekday moves from 4 to 5.
  EXPECT_EQ(clock.Local(), (LocalTime{2027, 1, 1, 0, 0, 0, 0, 5}));
  EXPECT_FALSE(clock.SetLocal({2027, 2, 30, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(clock.SetLocal({2027, 3, 1, 12, 0, 0, 0, 1}));
  clock.Advance(60'000);
  EXPECT_EQ(clock.Local().minute, 1);
}

}  // namespace
}  // namespace platform
