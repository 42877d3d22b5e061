/*
 * Drives a LiveView by hand on a single thread: the test calls OnFastTick where the GUI thread
 * would, and a fake panel counts the screen reads and records the touches that come back. Nothing
 * happens between ticks, so the waiting calls are given 0 ms; no other thread could end a longer
 * wait. The tests cover when the screen is copied, how queued taps become touches, and how the
 * version numbers in Current() tell a viewer what is new.
 */
#include "remote/web/live_view.h"

#include <gtest/gtest.h>

namespace remote::web {
namespace {

using namespace std::chrono_literals;

// The view on the test's thread standing in for the GUI thread: a screen
// that counts how often it is read, and the touches that arrive.
struct FakePanel {
  platform::draw::Surface screen{640, 480, {0, 0, 128}};
  int reads = 0;
  struct Touch {
    platform::draw::Point at;
    bool down;
    friend bool operator==(const Touch&, const Touch&) = default;
  };
  std::vector<Touch> touches;

  LiveView::PanelAccess Access() {
    // Hands out the panel's own surface, not a copy, and both functions capture this. The panel
    // therefore has to outlive the view, which is why each test declares it first.
    return {[this] {
              ++reads;
              return &screen;
            },
            [this](platform::draw::Point p, bool down) {
              touches.push_back({p, down});
            }};
  }
};

TEST(LiveViewTest, ScreenIsReadOnlyWhileWatchedAndPublishedOnlyWhenChanged) {
  FakePanel panel;
  LiveView view(panel.Access());
  for (int i = 0; i < 10; ++i) view.OnFastTick();
  EXPECT_EQ(panel.reads, 0) << "nobody watches: no copy";

  view.AddViewer();
  for (int i = 0; i < 10; ++i) view.OnFastTick();
  EXPECT_EQ(panel.reads, 10 / LiveView::kTicksPerSample);
  EXPECT_EQ(view.Current().screen, 1u) << "one change: the first screen";

  panel.screen.Set(5, 5, {255, 255, 0});
  for (int i = 0; i < LiveView::kTicksPerSample; ++i) view.OnFastTick();
  EXPECT_EQ(view.Current().screen, 2u);
  const std::optional<LiveView::Screen> shown = view.FreshScreen(0ms);
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown->pixels, panel.screen);

  view.RemoveViewer();
  // The count so far, since the reads made while a viewer was there stay in it.
  const int reads = panel.reads;
  panel.screen.Set(6, 6, {255, 0, 0});
  for (int i = 0; i < 10; ++i) view.OnFastTick();
  EXPECT_EQ(panel.reads, reads);
  EXPECT_EQ(view.Current().screen, 2u);
}

TEST(LiveViewTest, AskingForTheScreenUnwatchedTakesOneSampleAtTheNextTick) {
  FakePanel panel;
  LiveView view(panel.Access());
  // The call fails but leaves its request behind, which the next tick serves with one read. The
  // tick after that reads nothing.
  EXPECT_FALSE(view.FreshScreen(0ms)) << "no sample yet";
  view.OnFastTick();  // the request above is still open
  EXPECT_EQ(panel.reads, 1);
  view.OnFastTick();
  EXPECT_EQ(panel.reads, 1);
  const std::optional<LiveView::Screen> shown = view.FreshScreen(0ms);
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown->pixels, panel.screen);
}

TEST(LiveViewTest, TapsReachThePanelOnTheTicksInOrderAndTheQueueIsBounded) {
  FakePanel panel;
  LiveView view(panel.Access());
  for (std::size_t i = 0; i < LiveView::kTapsQueued; ++i) {
    EXPECT_TRUE(view.PostTap({static_cast<int>(i), 2}));
  }
  // The queue is full, so this tap is refused and must not turn up among the touches later.
  EXPECT_FALSE(view.PostTap({99, 99}));
  EXPECT_TRUE(panel.touches.empty()) << "only the GUI thread touches the panel";
  view.OnFastTick();
  view.OnFastTick();
  view.OnFastTick();
  using T = FakePanel::Touch;
  // A tap takes two ticks, so three ticks finish the first tap and press the second.
  EXPECT_EQ(panel.touches, (std::vector<T>{{{0, 2}, true}, {{0, 2}, false}, {{1, 2}, true}}))
      << "down at one tick, up at the next";
  EXPECT_TRUE(view.PostTap({1, 1})) << "a place came free";
  for (std::size_t i = 0; i < 2 * LiveView::kTapsQueued; ++i) view.OnFastTick();
  // kTapsQueued + 1 taps were accepted and each gives a down and an up. The 3 + 2 * kTapsQueued
  // ticks are one more than needed, and the spare one adds nothing.
  ASSERT_EQ(panel.touches.size(), 2 * (LiveView::kTapsQueued + 1));
  EXPECT_EQ(panel.touches.back(), (T{{1, 1}, false}));
}

TEST(LiveViewTest, NewsCountsChangedSnapshotsAndKeepsTheLatestAlarms) {
  FakePanel panel;
  LiveView view(panel.Access());
  PanelSnapshot s;
  s.run_state = "Drying";
  view.OnSnapshot(s);
  view.OnSnapshot(s);
  EXPECT_EQ(view.Current().snapshot, 1u) << "the same figures again are no news";
  s.moisture_out = 15.5;
  view.OnSnapshot(s);
  EXPECT_EQ(view.Current().snapshot, 2u);
  EXPECT_EQ(view.Snapshot(), s);

  // Three alarms more than are kept, with the index as the time, so the newest has time
  // kAlarmsKept + 2.
  for (std::size_t i = 0; i < LiveView::kAlarmsKept + 3; ++i) {
    view.OnAlarm({AlarmKind::kShutdown, static_cast<std::int64_t>(i), 14, "Burner", 5, "x"});
  }
  EXPECT_EQ(view.AlarmsAfter(0).size(), LiveView::kAlarmsKept);
  // Alarm numbers go on counting past the dropped ones, so the latest number less two asks for the
  // two newest.
  const std::vector<RemoteAlarm> last = view.AlarmsAfter(view.Current().alarm - 2);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1].at_unix, static_cast<std::int64_t>(LiveView::kAlarmsKept + 2));
  EXPECT_EQ(view.WaitForNews({}, 0ms), view.Current());
}

}  // namespace
}  // namespace remote::web
