// Scroll bars (clamping, what touches report) and progress bars.
#include <gtest/gtest.h>

#include <ostream>

#include "controls_fixture.h"
#include "platform/ui/controls/control_look.h"
#include "platform/ui/controls/scroll_track.h"

namespace platform::ui::testing {
namespace {

struct ClampCase {
  ScrollInfo info;
  int expected;
};

void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << "range " << c.info.min << ".." << c.info.max << ", page " << c.info.page << ", pos "
      << c.info.pos << " -> " << c.expected;
}

class ScrollClampTest : public ControlsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(ScrollClampTest, PositionIsKeptWithinMinAndMaxLessPagePlusOne) {
  const ClampCase& c = GetParam();
  const Window bar = Make(kScrollBarClass, u"", {5, 225, 385, 250}, 0, 36899);
  h_.Gui([&] {
    EXPECT_EQ(SetScrollInfo(bar, c.info), c.expected);
    EXPECT_EQ(GetScrollPos(bar), c.expected);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollClampTest,
    ::testing::Values(ClampCase{{0, 100, 0, 50}, 50},    // inside
                      ClampCase{{0, 100, 0, 150}, 100},  // no page: up to max
                      ClampCase{{0, 100, 1, 150}, 100},  // a page of one: the same
                      ClampCase{{0, 20, 8, 20}, 13},     // the chart: count - 7
                      ClampCase{{0, 20, 8, 13}, 13},     // exactly the newest page
                      ClampCase{{0, 5, 8, 3}, 0},        // page wider than the range
                      ClampCase{{5, 10, 0, -3}, 5},      // below min
                      ClampCase{{0, 12, 1, 12}, 12},     // the graph: count, page 1
                      ClampCase{{-10, -2, 2, 0}, -3}));  // negative ranges

using ScrollBarTest = ControlsTest;

TEST_F(ScrollBarTest, TouchesReportToTheParentAndLeaveThePositionToIt) {
  // Horizontal, 380 x 25: arrows of 25 pixels at both ends.
  const Window bar = Make(kScrollBarClass, u"", {5, 225, 385, 250}, 0, 36899);
  h_.Gui([&] { SetScrollInfo(bar, {0, 10, 1, 5}); });
  h_.Tap(10, 237);   // left arrow
  h_.Tap(380, 237);  // right arrow
  h_.Tap(40, 237);   // track left of the thumb
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{{MessageId::kHScroll, kScrollLineUp, 5},
                                              {MessageId::kHScroll, kScrollEnd, 5},
                                              {MessageId::kHScroll, kScrollLineDown, 5},
                                              {MessageId::kHScroll, kScrollEnd, 5},
                                              {MessageId::kHScroll, kScrollPageUp, 5},
                                              {MessageId::kHScroll, kScrollEnd, 5}}));
  EXPECT_EQ(h_.Gui([&] { return GetScrollPos(bar); }), 5);
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithThePosition) {
  // Vertical 30 x 135 (the chart's): track 75 pixels between the arrows.
  const Window bar = Make(kScrollBarClass, u"", {361, 37, 391, 172}, kScrollVertical, 36893);
  h_.Gui([&] { SetScrollInfo(bar, {0, 20, 8, 0}); });
  h_.Settle();
  // Thumb: 75 * 8 / 21 = 28 pixels at the top of the track (y 67 .. 95).
  h_.Down(376, 80);
  h_.Move(376, 200);  // far below: the last position
  h_.Up(376, 200);
  EXPECT_EQ(TakeEvents(), (std::vector<Event>{{MessageId::kVScroll, kScrollThumbTrack, 13},
                                              {MessageId::kVScroll, kScrollThumbPosition, 13},
                                              {MessageId::kVScroll, kScrollEnd, 0}}));
}

// However long the range, the thumb stays long enough to hold with a
// finger; on a short track it keeps room to move.
TEST(ScrollTrackTest, TheThumbIsLongEnoughForAFinger) {
  const ScrollTrack long_track({0, 0, 30, 300}, true, {0, 1000, 1, 0});
  EXPECT_GE(long_track.Thumb().Height(), 32);
  const ScrollTrack wide_track({0, 0, 400, 25}, false, {0, 500, 1, 250});
  EXPECT_GE(wide_track.Thumb().Width(), 32);
  // 100 long with 30-pixel arrows: a 40-pixel track.
  const ScrollTrack short_track({0, 0, 30, 100}, true, {0, 1000, 1, 0});
  EXPECT_GT(short_track.Thumb().Height(), 0);
  EXPECT_LE(short_track.Thumb().Height(), 20);
}

TEST_F(ScrollBarTest, UnchangedInfoRepaintsNothing) {
  const Window bar = Make(kScrollBarClass, u"", {5, 225, 385, 250}, 0, 1);
  h_.Gui([&] { SetScrollInfo(bar, {0, 10, 1, 5}); });
  h_.Settle();
  const int presents = h_.Display().PresentCount();
  h_.Gui([&] { SetScrollInfo(bar, {0, 10, 1, 99}); });  // clamps to 10
  h_.Settle();
  EXPECT_GT(h_.Display().PresentCount(), presents);
  const int after = h_.Display().PresentCount();
  h_.Gui([&] { SetScrollInfo(bar, {0, 10, 1, 10}); });
  h_.Settle();
  EXPECT_EQ(h_.Display().PresentCount(), after);
}

using ProgressBarTest = ControlsTest;

TEST_F(ProgressBarTest, RangeStepAndPosition) {
  const Window bar = Make(kProgressBarClass, u"", {20, 30, 296, 46}, 0, 1002);
  auto send = [&](MessageId id, int p1 = 0, int p2 = 0) {
    return h_.Gui([&] { return SendMessage(bar, SimpleMessage(id, p1, p2)); });
  };
  send(MessageId::kProgressSetRange, 0, 90);
  send(MessageId::kProgressSetStep, 1);
  for (int i = 0; i < 3; ++i) send(MessageId::kProgressStep);
  EXPECT_EQ(send(MessageId::kProgressSetPos, 3), 3);  // answers the old position
  EXPECT_EQ(send(MessageId::kProgressSetPos, 200), 3);
  EXPECT_EQ(send(MessageId::kProgressSetPos, 45), 90);  // 200 was kept at the top
  h_.Settle();
  // Half the bar is filled: the inside runs from x 22 to 294.
  EXPECT_EQ(h_.Pixel(100, 38), look::kSelection);
  EXPECT_EQ(h_.Pixel(200, 38), look::kField);

  // Stepping past the top starts again from the bottom.
  send(MessageId::kProgressSetRange, 0, 10);
  send(MessageId::kProgressSetStep, 4);
  send(MessageId::kProgressSetPos, 8);
  send(MessageId::kProgressStep);
  EXPECT_EQ(send(MessageId::kProgressSetPos, 0), 0);
  // A narrower range pulls the position in.
  send(MessageId::kProgressSetPos, 9);
  send(MessageId::kProgressSetRange, 0, 5);
  EXPECT_EQ(send(MessageId::kProgressSetPos, 0), 5);
}

}  // namespace
}  // namespace platform::ui::testing
