// The timer selection and its keypad, driven as the operator drives them:
// TIMERS, a timer's button, keys, ACCEPT; what an accepted entry leaves is
// the timer's requested value with its pending flag.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "selection_fixture.h"

namespace setup_test {
namespace {

using shell::MinutesSeconds;

class TimerScreenTest : public SelectionFixture {
 protected:
  void OpenTimer(int control_id) {
    Tap(control_id);
    ASSERT_EQ(TopDialogTemplate(), setup::kTimerKeypadTemplate);
  }
  // Minutes on the minute pad, then seconds on the second pad, digit by
  // digit as written ("0:05" as 0 then 0, 5).
  void TypeTimer(MinutesSeconds value) {
    for (char c : std::to_string(value.minutes)) Tap(setup::kMinuteDigits[c - '0']);
    const std::string seconds = (value.seconds < 10 ? "0" : "") + std::to_string(value.seconds);
    for (char c : seconds) Tap(setup::kSecondDigits[c - '0']);
  }
};

struct TimerCase {
  const char* name;
  int control_id;
  int item;
  MinutesSeconds over;
  MinutesSeconds maximum;
  MinutesSeconds default_value;
};

void PrintTo(const TimerCase& c, std::ostream* os) {
  *os << c.name;
}

// The cool-down timer is the second fan delay (offsets 269, 270, item 79).
const TimerCase kTimerCases[] = {
    {"load delay", 34832, 16, {10, 1}, {10, 0}, {1, 0}},
    {"out of grain", 34833, 15, {30, 1}, {30, 0}, {8, 0}},
    {"fan delay", 34834, 18, {0, 30}, {0, 25}, {0, 3}},
    {"cool down", 34838, 79, {60, 1}, {60, 0}, {0, 0}},
    {"unload delay", 34835, 17, {10, 1}, {10, 0}, {1, 0}},
};

class TimerLimitsTest : public TimerScreenTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerLimitsTest, RefusesPastTheMaximumTakesTheMaximumAndTheDefault) {
  const TimerCase& c = GetParam();
  Start();
  MainCommand(shell::kCmdTimers);
  ASSERT_TRUE(Visible(shell::WindowId::kTimerSelect));

  OpenTimer(c.control_id);
  TypeTimer(c.over);
  Tap(setup::kTimerAccept);
  EXPECT_EQ(AnswerBox(), u"The value entered is out of range.");
  EXPECT_EQ(TopDialogTemplate(), 0) << "the keypad closes after the warning";
  EXPECT_FALSE(Pending(c.item));

  OpenTimer(c.control_id);
  TypeTimer(c.maximum);
  Tap(setup::kTimerAccept);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(Pending(c.item));
  EXPECT_EQ(Requested(c.item),
            (std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(c.maximum.minutes),
                                         static_cast<std::uint8_t>(c.maximum.seconds)}));

  OpenTimer(c.control_id);
  Tap(setup::kTimerDefault);
  Tap(setup::kTimerAccept);
  EXPECT_EQ(Requested(c.item),
            (std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(c.default_value.minutes),
                                         static_cast<std::uint8_t>(c.default_value.seconds)}));
}

INSTANTIATE_TEST_SUITE_P(Timers, TimerLimitsTest, ::testing::ValuesIn(kTimerCases),
                         shell_test::CaseName());

TEST_F(TimerScreenTest, KeypadEditsAChangeStillOnItsWayAndCancelKeepsIt) {
  Start();
  // The dryer still reports 1:00; 2:30 was asked for and not yet echoed.
  state_.link.status.WriteByte(dryer_link::kLoadDelayPreset.offset, 1);
  state_.link.status.WriteByte(dryer_link::kLoadDelayPreset.offset + 1, 0);
  const std::uint8_t asked[2] = {2, 30};
  ASSERT_TRUE(dryer_link::CommitItem(state_.link, 16, asked));
  MainCommand(shell::kCmdTimers);

  OpenTimer(34832);
  Tap(setup::kMinuteDigits[9]);
  Tap(setup::kTimerCancel);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_EQ(Requested(16), (std::array<std::uint8_t, 2>{2, 30}));

  // The first minute key replaces the minutes of 2:30 and keeps its seconds.
  OpenTimer(34832);
  Tap(setup::kMinuteDigits[7]);
  Tap(setup::kTimerAccept);
  EXPECT_EQ(Requested(16), (std::array<std::uint8_t, 2>{7, 30}));
  EXPECT_TRUE(Pending(16));

  // 0:00 is below the load delay's minimum.
  OpenTimer(34832);
  TypeTimer({0, 0});
  Tap(setup::kTimerAccept);
  EXPECT_EQ(AnswerBox(), u"The value entered is out of range.");
  EXPECT_EQ(Requested(16), (std::array<std::uint8_t, 2>{7, 30}));
}

// Frame processing asks for a pane's redraw from the communication thread
// when its preset changes; only that pane paints the new value.
TEST_F(TimerScreenTest, PaneRedrawsWhenFrameProcessingAsks) {
  Start();
  MainCommand(shell::kCmdTimers);
  H().Settle();
  // The load delay pane's minutes line, in screen pixels.
  const ui::Window button = Control(34832);
  const draw::Rect minutes = H().Gui([button] {
    const ui::Window pane = ui::GetParent(button);
    const draw::Point at = ui::ClientToScreen(pane, {215, 25});
    return draw::Rect{at.x, at.y, at.x + 85, at.y + 15};
  });
  const auto picture_of = [&] {
    const draw::Surface shot = H().Screenshot();
    std::vector<draw::Color> pixels;
    for (int y = minutes.top; y < minutes.bottom; ++y) {
      for (int x = minutes.left; x < minutes.right; ++x) pixels.push_back(shot.At(x, y));
    }
    return pixels;
  };
  const auto before = picture_of();
  state_.link.status.WriteByte(dryer_link::kLoadDelayPreset.offset, 9);

  setup::RedrawTimerPane(dryer_link::Screen::kMeterRoll);  // not the timer screen's
  H().Settle();
  EXPECT_EQ(picture_of(), before);

  setup::RedrawTimerPane(dryer_link::Screen::kLoadDelayPane);
  H().Settle();
  EXPECT_NE(picture_of(), before);
}

TEST_F(TimerScreenTest, ExitBringsBackTheMainDisplay) {
  Start();
  MainCommand(shell::kCmdTimers);
  EXPECT_FALSE(Visible(shell::WindowId::kDryerPicture));
  Tap(setup::kTimerScreenExit);
  EXPECT_FALSE(Visible(shell::WindowId::kTimerSelect));
  EXPECT_TRUE(Visible(shell::WindowId::kDryerPicture));
  EXPECT_TRUE(Visible(shell::WindowId::kButtonBar));
}

}  // namespace
}  // namespace setup_test
