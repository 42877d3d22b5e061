// Window timers on the virtual clock.
#include <gtest/gtest.h>

#include "platform/ui/headless_harness.h"
#include "platform/ui/timers.h"
#include "test_windows.h"

namespace platform::ui {
namespace {

using testing::MakeWindow;
using testing::ProbeOf;

// Records each timer message as a pair of timer id and virtual time, so cases can check both who
// ticked and when.
class TimerTest : public ::testing::Test {
 protected:
  TimerTest()
      : h_([this] {
          testing::RegisterTestClass();
          window_ = MakeWindow({0, 0, 10, 10}, {});
          ProbeOf(window_).on_message = [this](Window, const Message& m) {
            if (m.id == MessageId::kTimer) ticks_.push_back({m.param1, h_.Clock().NowMs()});
          };
        }) {}

  // Copies the list on the GUI thread, where the hook appends to it, so the caller can walk the
  // result freely.
  std::vector<std::pair<int, Millis>> Ticks() {
    return h_.Gui([&] { return ticks_; });
  }

  Window window_;
  std::vector<std::pair<int, Millis>> ticks_;  // GUI thread
  // Declared last on purpose: its start-up function fills window_ and the hook writes ticks_, so
  // both must exist before it and outlive it.
  HeadlessHarness h_;
};

// In 1000 ms a 175 ms timer ticks 5 times (the last at 875), the 1000 ms timer once, right at the
// end, and the 100 ms timer 10 times.
TEST_F(TimerTest, EachTimerTicksAtItsOwnPeriod) {
  const Millis start = h_.Clock().NowMs();
  h_.Gui([&] {
    SetTimer(window_, 0x9001, 175);
    SetTimer(window_, 0x9002, 1000);
    SetTimer(window_, 0x901E, 100);
  });
  h_.Advance(1000);
  int fast = 0, second = 0, tenth = 0;
  for (auto [id, at] : Ticks()) {
    fast += id == 0x9001;
    second += id == 0x9002;
    tenth += id == 0x901E;
    if (id == 0x901E) {
      EXPECT_EQ((at - start) % 100, 0) << at;
    }
  }
  EXPECT_EQ(fast, 5);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(tenth, 10);
}

// Ten periods pass unseen but give one tick, at 1000. The next is due at 1100, so 99 ms more bring
// nothing and the last millisecond brings the second tick.
TEST_F(TimerTest, ALateTimerTicksOnceAndKeepsItsPeriodFromThatTick) {
  h_.Gui([&] { SetTimer(window_, 1, 100); });
  // The GUI thread is busy while a second passes.
  h_.Gui([&] { h_.Clock().Advance(1000); });
  EXPECT_EQ(Ticks().size(), 1u);
  h_.Advance(99);
  EXPECT_EQ(Ticks().size(), 1u);
  h_.Advance(1);
  EXPECT_EQ(Ticks().size(), 2u);
}

// Both timers were due at 100. At 50 the first is killed and the second restarted, which moves its
// tick to 150: nothing at 149, one tick at 150.
TEST_F(TimerTest, KillingOrRestartingDropsTheWaitingTick) {
  h_.Gui([&] {
    SetTimer(window_, 1, 100);
    SetTimer(window_, 2, 100);
  });
  h_.Advance(50);
  h_.Gui([&] {
    EXPECT_TRUE(KillTimer(window_, 1));
    EXPECT_FALSE(KillTimer(window_, 1));
    SetTimer(window_, 2, 100);  // restarts: next tick 100 ms from now
  });
  h_.Advance(99);
  EXPECT_TRUE(Ticks().empty());
  h_.Advance(1);
  ASSERT_EQ(Ticks().size(), 1u);
  EXPECT_EQ(Ticks()[0].first, 2);
}

TEST_F(TimerTest, ClosingTheWindowStopsItsTimers) {
  h_.Gui([&] { SetTimer(window_, 1, 100); });
  h_.Gui([&] { DestroyWindow(window_); });
  h_.Advance(500);
  EXPECT_TRUE(Ticks().empty());
}

}  // namespace
}  // namespace platform::ui
