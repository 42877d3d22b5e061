#include "link/frame_processing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "link/link_fakes.h"
#include "link/setting_editor.h"

namespace dryer_link {
namespace {

using Bytes = std::vector<std::uint8_t>;

class FrameProcessingTest : public testing::Test {
 protected:
  void Process() { ProcessStatusFrame(state_, frame_.data(), hooks_); }
  void Set(int offset, Bytes bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) frame_[offset + i] = bytes[i];
  }
  std::uint8_t Status(int offset) const { return state_.status.Byte(offset); }
  void Commit(int item, Bytes bytes, int flag = 0) {
    ASSERT_TRUE(CommitItem(state_, item, bytes, flag));
  }

  LinkState state_;
  RecordingHooks hooks_;
  Frame frame_{};
};

TEST_F(FrameProcessingTest, FirstFrameCopiesVisitedBytesOnly) {
  frame_.fill(0x5A);
  Process();
  const StatusSnapshot s = state_.status.Snapshot();
  for (const Field& f : kStatusFrameLayout) {
    for (int b = f.offset; b < f.End(); ++b) {
      // Not-used rows, the meter roll bytes (0x5A leaves bit 7 of 159 as
      // it was), byte 256 and the CRC keep 0.
      const bool kept = f.use != Use::kVisited || (b >= 159 && b <= 162) || b == 256;
      EXPECT_EQ(s.Byte(b), kept ? 0 : 0x5A) << "offset " << b;
    }
  }
}

TEST_F(FrameProcessingTest, SameFrameTwiceRequestsNothing) {
  for (std::size_t i = 0; i < frame_.size(); ++i) frame_[i] = static_cast<std::uint8_t>(i * 7 + 3);
  Set(185, {5, 14});
  Process();
  EXPECT_FALSE(hooks_.redraws.empty());
  EXPECT_EQ(hooks_.shutdowns.size(), 1u);
  hooks_.Reset();
  Process();
  EXPECT_TRUE(hooks_.redraws.empty());
  EXPECT_TRUE(hooks_.shutdowns.empty());
  EXPECT_EQ(hooks_.view_rule_runs + hooks_.batch_button_runs, 0);
}

TEST_F(FrameProcessingTest, ChangedFieldsRedrawTheirScreens) {
  const struct {
    int offset;
    Screen screen;
  } cases[] = {{3, Screen::kCustomView},        {69, Screen::kTemperatureSetpoints},
               {152, Screen::kDryerPicture},    {190, Screen::kSensorCalibration},
               {240, Screen::kLightOutputs},    {270, Screen::kFanPane},
               {300, Screen::kAutoStartStatus}, {104, Screen::kDiagnostics}};
  for (const auto& c : cases) {
    hooks_.Reset();
    frame_[c.offset] ^= 0x01;
    Process();
    EXPECT_TRUE(hooks_.Redrew(c.screen)) << "offset " << c.offset;
  }
}

// Which screens show which bytes, as the screens' side expects them: a
// change of any one byte of a row redraws at least the row's screens.
struct RedrawRow {
  std::vector<std::pair<int, int>> ranges;  // first, last offset
  std::vector<Screen> screens;
};

const RedrawRow kExpectedRedraws[] = {
    {{{3, 3}}, {Screen::kCustomView}},
    {{{8, 8}}, {Screen::kBatchDrying, Screen::kSetupSelection}},
    // Byte 256 is never taken into the status copy, so it redraws nothing.
    {{{9, 23}, {252, 255}, {257, 265}}, {Screen::kBatchDrying}},
    {{{24, 25},
      {28, 28},
      {39, 40},
      {43, 43},
      {113, 118},
      {171, 172},
      {188, 188},
      {271, 271},
      {290, 290}},
     {Screen::kRightStatusBar}},
    {{{26, 27}}, {Screen::kOutOfGrainPane}},
    {{{31, 32}}, {Screen::kLoadDelayPane}},
    {{{41, 42}}, {Screen::kUnloadDelayPane}},
    {{{46, 47}, {269, 270}}, {Screen::kFanPane}},
    {{{49, 49}, {152, 152}, {154, 154}, {168, 169}, {223, 223}, {245, 245}, {247, 251}, {262, 262}},
     {Screen::kDryerPicture}},
    {{{52, 52}}, {Screen::kDryerPicture, Screen::kMeterRoll, Screen::kRightStatusBar}},
    {{{59, 70}, {258, 261}}, {Screen::kTemperatureSetpoints}},
    {{{63, 63}, {71, 82}, {125, 148}, {225, 225}}, {Screen::kCustomView}},
    {{{8, 8}, {59, 70}, {257, 257}, {260, 261}, {266, 266}}, {Screen::kCustomView}},
    {{{164, 167}, {173, 174}, {197, 198}}, {Screen::kUnloadSpeedButton}},
    {{{89, 94}, {184, 184}}, {Screen::kLineGraphButtons, Screen::kUnloadStatus}},
    {{{131, 136}, {168, 168}, {171, 172}, {280, 281}, {288, 288}, {294, 323}},
     {Screen::kAutoStartStatus}},
    {{{149, 154}}, {Screen::kLineGraph, Screen::kTemperatureSetpoints}},
    {{{155, 158}, {197, 197}},
     {Screen::kUnloadStatus, Screen::kUnloadSpeedButton, Screen::kMeterRoll}},
    {{{171, 172}}, {Screen::kAverageValues, Screen::kBatchDrying}},
    {{{177, 183}, {225, 225}}, {Screen::kSwitchTest}},
    {{{189, 196}}, {Screen::kLineGraphButtons, Screen::kSensorCalibration}},
    {{{199, 199}}, {Screen::kLineGraph, Screen::kAutoStartConfig}},
    {{{239, 240}}, {Screen::kLightOutputs}},
    {{{101, 106}}, {Screen::kDiagnostics}},
};

TEST(RedrawTest, EveryByteOfARowRedrawsTheRowsScreens) {
  for (const RedrawRow& row : kExpectedRedraws) {
    for (const auto& [first, last] : row.ranges) {
      for (int offset = first; offset <= last; ++offset) {
        LinkState state;
        RecordingHooks hooks;
        Frame frame{};
        ProcessStatusFrame(state, frame.data(), hooks);
        hooks.Reset();
        frame[offset] = 0x41;
        ProcessStatusFrame(state, frame.data(), hooks);
        for (Screen screen : row.screens) {
          EXPECT_TRUE(hooks.Redrew(screen))
              << "offset " << offset << ", screen " << static_cast<int>(screen);
        }
      }
    }
  }
}

// Shutdown pair steps: seconds since start, node, warning; records expected
// after the step.
struct ShutdownStep {
  int second;
  std::uint8_t node, warning;
  int records;
};

TEST_F(FrameProcessingTest, ShutdownIsRecordedOncePerRepeatPeriod) {
  const struct {
    const char* what;
    std::vector<ShutdownStep> steps;
  } cases[] = {
      {"back after 30 s", {{0, 14, 5, 1}, {10, 0, 0, 1}, {30, 14, 5, 1}}},
      {"back after 120 s", {{0, 14, 5, 1}, {10, 0, 0, 1}, {120, 14, 5, 2}}},
      {"staying in the frame", {{0, 14, 5, 1}, {50, 14, 5, 1}, {200, 14, 5, 1}}},
      {"a different one at once", {{0, 14, 5, 1}, {1, 2, 7, 2}, {2, 14, 5, 3}}},
      {"warning 0 records nothing", {{0, 7, 0, 0}}},
  };
  for (const auto& c : cases) {
    LinkState state;
    RecordingHooks hooks;
    Frame frame{};
    int now = 0;
    for (const ShutdownStep& step : c.steps) {
      for (; now < step.second; ++now) state.CountDownSecond();
      frame[185] = step.warning;
      frame[186] = step.node;
      ProcessStatusFrame(state, frame.data(), hooks);
      ASSERT_EQ(static_cast<int>(hooks.shutdowns.size()), step.records)
          << c.what << " at " << step.second;
      EXPECT_EQ(state.status.Byte(186), step.node);
    }
    if (!hooks.shutdowns.empty()) {
      EXPECT_EQ(hooks.shutdowns.front(), c.steps.front().node);
    }
  }
}

TEST_F(FrameProcessingTest, PanelOptionsSetUnitsAndRunTheViewRuleOnBit6) {
  const struct {
    std::uint8_t from, to;
    int units;
    int view_rule_runs;
  } cases[] = {{0x00, 0x80, 1, 0}, {0x80, 0xC0, 1, 1}, {0xC0, 0x40, 0, 0}, {0x40, 0x00, 0, 1}};
  for (const auto& c : cases) {
    frame_[266] = c.from;
    Process();
    hooks_.Reset();
    frame_[266] = c.to;
    Process();
    EXPECT_EQ(state_.units_flag.load(), c.units) << int(c.from) << "->" << int(c.to);
    EXPECT_EQ(hooks_.view_rule_runs, c.view_rule_runs) << int(c.from) << "->" << int(c.to);
  }
}

TEST_F(FrameProcessingTest, TimeLeftIsHeldWhileItsReloadIsPending) {
  const struct {
    int reload_item;
    Field time_left;
  } cases[] = {
      {8, kDryTimerLeft}, {10, kLoHeatTimerLeft}, {12, kCoolTimerLeft}, {14, kUnloadTimerLeft}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reload_item);
    LinkState state;
    RecordingHooks hooks;
    Frame frame{};
    frame[c.time_left.offset] = 5;
    ProcessStatusFrame(state, frame.data(), hooks);
    ASSERT_TRUE(CommitItem(state, c.reload_item, Bytes{20, 0}));  // reload with 20:00
    frame[c.time_left.offset] = 4;
    frame[c.time_left.offset + 1] = 59;
    ProcessStatusFrame(state, frame.data(), hooks);
    EXPECT_EQ(state.status.Snapshot().Value(c.time_left), 5 * 60);
    EXPECT_TRUE(state.pending.IsSet(c.reload_item));
    // The other timers' time left is not held.
    for (const auto& other : cases) {
      if (other.reload_item == c.reload_item) continue;
      frame[other.time_left.offset] = 7;
      ProcessStatusFrame(state, frame.data(), hooks);
      EXPECT_EQ(state.status.Byte(other.time_left.offset), 7) << other.reload_item;
    }
    hooks.Reset();
    frame[c.time_left.offset] = 20;
    frame[c.time_left.offset + 1] = 0;
    ProcessStatusFrame(state, frame.data(), hooks);
    EXPECT_FALSE(state.pending.IsSet(c.reload_item));
    EXPECT_EQ(state.status.Snapshot().Value(c.time_left), 20 * 60);
    EXPECT_TRUE(hooks.Redrew(Screen::kBatchDrying));
  }
}

TEST_F(FrameProcessingTest, BushelCounterRequestRetiresOnAnyMatchingByte) {
  Commit(50, {0, 0, 0, 0});
  Set(164, {0x45, 0x23, 0x01, 0x00});
  Process();
  EXPECT_FALSE(state_.pending.IsSet(50));
}

TEST_F(FrameProcessingTest, BushelZeroingIsResentUntilTheCounterIsZero) {
  Set(164, {0x45, 0x23, 0x01, 0x00});
  Set(238, {0x01});
  Process();
  ASSERT_TRUE(CommitBits(state_, kMrAdjustMode, 0x08, 0x08));
  EXPECT_EQ(state_.requested.Get(238), 0x09);  // built on the current mode 1
  // The dryer dropped the bit again before the counter reached zero: the
  // request stays and goes out again.
  for (int cycle = 0; cycle < 3; ++cycle) {
    Process();
    EXPECT_TRUE(state_.pending.IsSet(71));
    std::uint8_t buffer[kTransmitBufferSize];
    ASSERT_TRUE(BuildCommandMessage(state_, buffer));
    EXPECT_EQ(Bytes(buffer + 2, buffer + 6), (Bytes{0x00, 0xEE, 0x01, 0x09}));
  }
  // Counter at zero: the bit leaves the request, and the echo of the plain
  // mode retires the item in the same frame.
  Set(164, {0, 0, 0, 0});
  Process();
  Process();
  EXPECT_EQ(state_.requested.Get(238), 0x01);
  EXPECT_FALSE(state_.pending.IsSet(71));
}

// Retirement comparisons: the request, then what the frame shows.
struct RetireCase {
  const char* what;
  int item;
  int flag;
  Bytes request;
  int frame_offset;
  Bytes frame_bytes;
  bool retired;
};

void PrintTo(const RetireCase& c, std::ostream* os) {
  *os << c.what;
}

class RetireTest : public FrameProcessingTest, public testing::WithParamInterface<RetireCase> {};

TEST_P(RetireTest, OneFrame) {
  const RetireCase& c = GetParam();
  Commit(c.item, c.request, c.flag);
  Set(c.frame_offset, c.frame_bytes);
  Process();
  EXPECT_EQ(!state_.pending.IsSet(c.item, c.flag), c.retired) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Items, RetireTest,
    testing::Values(
        RetireCase{"echo", 1, 0, {3}, 3, {3}, true},
        RetireCase{"no echo", 1, 0, {3}, 3, {2}, false},
        RetireCase{"two bytes, one matching", 27, 0, {0xB4, 0x00}, 69, {0xB4, 0x01}, false},
        RetireCase{"two bytes", 27, 0, {0xB4, 0x00}, 69, {0xB4, 0x00}, true},
        RetireCase{"temp_sp waits one frame", 40, 0, {0xC8, 0x00}, 149, {0xC8, 0x00}, false},
        RetireCase{"temp_sp_2 retires on its echo", 41, 0, {0x10, 0x01}, 151, {0x10, 0x01}, true},
        RetireCase{"mc_state retires on its echo", 51, 0, {0x83}, 187, {0x83}, true},
        RetireCase{"item 59 byte 216", 59, kItem59ByteFlag, {7, 0x40}, 216, {7, 0}, true},
        RetireCase{"item 59 bit 6 of 217", 59, kItem59Bit6Flag, {7, 0x40}, 216, {0, 0x4F}, true},
        RetireCase{"item 59 bit 6 differs", 59, kItem59Bit6Flag, {7, 0x40}, 216, {7, 0}, false},
        RetireCase{"item 60 bits 2, 3", 60, kItem60Bits23Flag, {0x0C, 0}, 218, {0xFC, 0x00}, true},
        RetireCase{"item 60 bits 3, 4, 7", 60, kItem60Bits347Flag, {0, 0x98}, 218, {0, 0x9F}, true},
        RetireCase{
            "item 60 bit 7 differs", 60, kItem60Bits347Flag, {0, 0x98}, 218, {0, 0x18}, false},
        RetireCase{
            "clock is never retired here", 21, 0, {1, 2, 3, 4, 5}, 53, {1, 2, 3, 4, 5}, false}));

TEST_F(FrameProcessingTest, TempSpRetiresOneFrameAfterItsEcho) {
  Commit(40, {0xC8, 0x00});
  Set(149, {0xC8, 0x00});
  Process();
  EXPECT_TRUE(state_.pending.IsSet(40));
  Process();
  EXPECT_FALSE(state_.pending.IsSet(40));
}

TEST_F(FrameProcessingTest, ARequestChangedDuringTheCompareStaysPending) {
  // The operator commits again between the frame's arrival and its
  // processing: the flag's generation moved on, so the older echo must not
  // retire the newer request.
  Commit(27, {0xB4, 0x00});
  const std::uint8_t seen = state_.pending.Load(27);
  Commit(27, {0xBE, 0x00});
  EXPECT_FALSE(state_.pending.Retire(27, 0, seen));
  Set(69, {0xB4, 0x00});
  Process();
  EXPECT_TRUE(state_.pending.IsSet(27));
}

TEST_F(FrameProcessingTest, KnobFollowsIntoTheMeterRollRequests) {
  Set(159, {0x85, 10, 20, 30});
  Process();
  EXPECT_EQ(state_.open_meter_roll_request.load(), 1);
  EXPECT_EQ(Status(159), 0x85);
  EXPECT_EQ(Status(160), 0);  // 160..162 are never copied
  EXPECT_EQ(state_.requested.Get(159), 0x05);
  EXPECT_EQ(state_.requested.Get(161), 20);
  EXPECT_TRUE(hooks_.Redrew(Screen::kMeterRoll));

  // With item 53 pending the speeds are the operator's, not the knob's.
  Commit(53, {0x05, 11, 21, 31});
  Set(160, {12, 22, 32});
  Process();
  EXPECT_EQ(state_.requested.Get(160), 11);
  EXPECT_TRUE(state_.pending.IsSet(53));
  Set(159, {0x05, 11, 21, 31});
  Process();
  EXPECT_FALSE(state_.pending.IsSet(53));

  // The screen already open: no second open request.
  state_.open_meter_roll_request = 0;
  hooks_.meter_roll_visible = true;
  Set(159, {0x05 | 0x80});
  Process();
  EXPECT_EQ(state_.open_meter_roll_request.load(), 0);
}

// The screen opens with item 48 pending: the speed at the setpoint (status
// byte 230) must reach byte 161 although the knob's 161 follows into the
// request slot of 161 on every frame.
TEST_F(FrameProcessingTest, SpeedAtTheSetpointRetiresOnlyWhenByte161ShowsIt) {
  Set(230, {42});
  Set(159, {0x01, 50, 20, 30});
  Process();
  state_.pending.Raise(48);
  Process();
  EXPECT_EQ(state_.requested.Get(161), 20);
  EXPECT_TRUE(state_.pending.IsSet(48)) << "retired before it was sent";
  std::uint8_t buffer[kTransmitBufferSize];
  ASSERT_TRUE(BuildCommandMessage(state_, buffer));
  EXPECT_EQ(Bytes(buffer + 2, buffer + 6), (Bytes{0x00, 0xA1, 0x01, 42}));
  Set(161, {42});
  Process();
  EXPECT_FALSE(state_.pending.IsSet(48));
}

// An operator's change of the meter roll block goes out with the dryer's
// knob marker (bit 7 of 159) as last reported, retires on its echo, and the
// echo is not taken for a press of the knob.
TEST_F(FrameProcessingTest, MeterRollRequestKeepsTheKnobMarkerAndRetiresOnItsEcho) {
  for (const bool knob_mode : {false, true}) {
    SCOPED_TRACE(knob_mode ? "knob mode on" : "knob mode off");
    LinkState state;
    RecordingHooks hooks;
    Frame frame{};
    frame[155] = 1;     // the dryer's selected speed and high speed, which
    frame[156] = 50;    // the re-send of knob mode sends back
    frame[159] = 0x81;  // marker set by an earlier press
    frame[160] = 50;
    ProcessStatusFrame(state, frame.data(), hooks);
    state.open_meter_roll_request = 0;
    hooks.knob_mode = knob_mode;
    const int item = knob_mode ? 47 : 53;
    if (knob_mode) {
      ASSERT_TRUE(CommitItem(state, 53, Bytes{0x01, 50, 0, 0}));
      state.pending.Raise(47);
    } else {
      ASSERT_TRUE(CommitItem(state, 53, Bytes{0x02, 60, 40, 30}));
    }
    std::uint8_t buffer[kTransmitBufferSize];
    ASSERT_TRUE(BuildCommandMessage(state, buffer));
    int at = 2;
    while (buffer[at] != 0x00 || buffer[at + 1] != 159) at += 3 + buffer[at + 2];
    EXPECT_EQ(buffer[at + 3] & 0x80, 0x80) << "the message must not flip the marker";
    // The dryer took the message: the frame shows what it wrote.
    std::copy(buffer + at + 3, buffer + at + 7, frame.begin() + 159);
    ProcessStatusFrame(state, frame.data(), hooks);
    EXPECT_FALSE(state.pending.IsSet(item));
    EXPECT_EQ(state.open_meter_roll_request.load(), 0);
    // A real press still opens the screen.
    hooks.knob_mode = false;
    frame[159] ^= 0x80;
    ProcessStatusFrame(state, frame.data(), hooks);
    EXPECT_EQ(state.open_meter_roll_request.load(), 1);
  }
}

TEST_F(FrameProcessingTest, KnobModeOnlyComparesAndRetiresItem47) {
  hooks_.knob_mode = true;
  Commit(53, {2, 50, 40, 30});
  state_.pending.Raise(47);
  Set(159, {0x82, 50, 40, 31});
  Process();
  EXPECT_EQ(state_.open_meter_roll_request.load(), 0);
  EXPECT_EQ(Status(159), 0);
  EXPECT_TRUE(state_.pending.IsSet(47));
  // Bit 7 is the dryer's marker: the echo retires the re-send with it set.
  Set(162, {30});
  Process();
  EXPECT_FALSE(state_.pending.IsSet(47));
  EXPECT_TRUE(state_.pending.IsSet(53));
}

TEST_F(FrameProcessingTest, LeavingAutomaticAdvancedControlResendsTheSpeeds) {
  Set(187, {0x83});
  Process();
  EXPECT_FALSE(state_.pending.IsSet(52));
  Set(187, {0x03});
  Process();
  EXPECT_TRUE(state_.pending.IsSet(52));
  EXPECT_TRUE(hooks_.Redrew(Screen::kLineGraphText));
}

TEST_F(FrameProcessingTest, BatchMoistureFlagFollowsModeSwitchesAndCriteria) {
  const struct {
    const char* what;
    std::uint8_t drying_mode, switches, mc_mode_flags;
    int flag;
  } cases[] = {{"continuous flow", 0, 0x02, 0x10, 0},
               {"batch, time criterion", 1, 0x00, 0x10, 1},
               {"batch, switch bit 1", 1, 0x02, 0x00, 1},
               {"batch, temperature criterion", 1, 0x00, 0x20, 0}};
  for (const auto& c : cases) {
    LinkState state;
    Frame frame{};
    frame[8] = c.drying_mode;
    frame[179] = c.switches;
    frame[257] = c.mc_mode_flags;
    ProcessStatusFrame(state, frame.data(), hooks_);
    EXPECT_EQ(state.batch_moisture_flag.load(), c.flag) << c.what;
  }
}

TEST_F(FrameProcessingTest, DryingModeChangeAppliesTheBatchButtonsAndMaybeTheView) {
  Set(8, {1});
  Process();
  EXPECT_EQ(hooks_.batch_button_runs, 1);
  EXPECT_EQ(hooks_.view_rule_runs, 0);
  hooks_.view_refresh = true;
  Set(8, {0});
  Process();
  EXPECT_EQ(hooks_.batch_button_runs, 2);
  EXPECT_EQ(hooks_.view_rule_runs, 1);
  EXPECT_TRUE(hooks_.Redrew(Screen::kSetupSelection));
}

// A row's rule belongs to its first element: of the five `dio_switches`
// bytes only 179 raises the switches-changed flag; the others are copied.
TEST_F(FrameProcessingTest, OnlySwitchByte179RaisesSwitchesChanged) {
  for (int element = 0; element < kDioSwitches.count; ++element) {
    LinkState state;
    Frame frame{};
    frame[kDioSwitches.At(element)] = 0x01;
    ProcessStatusFrame(state, frame.data(), hooks_);
    EXPECT_EQ(state.status.Byte(kDioSwitches.At(element)), 0x01) << element;
    EXPECT_EQ(state.switches_changed.load(), element == kSwitchByte179 ? 1 : 0) << element;
  }
}

TEST_F(FrameProcessingTest, DefaultsSwitchRaisesThePromptUntilDismissed) {
  Set(188, {0x20});
  Process();
  EXPECT_TRUE(state_.TakeDefaultsPromptRequest());
  Set(188, {0x00});
  Process();
  EXPECT_FALSE(state_.TakeDefaultsPromptRequest());
  // Switched on and off again before the GUI thread took the request: the
  // request goes with the switch.
  Set(188, {0x20});
  Process();
  Set(188, {0x00});
  Process();
  EXPECT_FALSE(state_.TakeDefaultsPromptRequest());
  hooks_.prompt_dismissed = true;
  Set(188, {0x20});
  Process();
  EXPECT_FALSE(state_.TakeDefaultsPromptRequest());
}

TEST_F(FrameProcessingTest, LoadTimeIsPresetMinusTheSmallestCount) {
  Set(26, {8, 0});   // out-of-grain preset 8:00
  Set(179, {0x10});  // load switch on
  Process();
  Set(58, {0x80});  // load cycle starts: minimum = 481 s
  Process();
  Set(24, {6, 30});
  Process();
  Set(24, {5, 0});
  Process();
  Set(24, {7, 0});  // counting back up does not raise the minimum
  Process();
  hooks_.Reset();
  Set(58, {0x00});  // load cycle ends
  Process();
  EXPECT_EQ(state_.previous_load_time.load(), 8u * 60 - 5 * 60);
  EXPECT_TRUE(hooks_.Redrew(Screen::kOutOfGrainPane));
}

TEST_F(FrameProcessingTest, LoadTimeIsCapturedOnlyWhileTheLoadSwitchIsOn) {
  Set(26, {8, 0});
  Set(179, {0x00});  // load switch off
  Process();
  Set(58, {0x80});
  Process();
  Set(24, {5, 0});
  Process();
  Set(58, {0x00});
  Process();
  EXPECT_EQ(state_.previous_load_time.load(), 0u);
  EXPECT_EQ(Status(58), 0x00);  // the byte itself still follows the frame
}

TEST_F(FrameProcessingTest, SpeedResendRetiresOnlyWhenAllThreeSpeedsEcho) {
  Set(156, {30, 20, 10});
  Process();
  const struct {
    Bytes echo;  // frame bytes 160..162
    bool retired;
  } cases[] = {
      {{30, 20, 11}, false}, {{30, 21, 10}, false}, {{31, 20, 10}, false}, {{30, 20, 10}, true}};
  for (const auto& c : cases) {
    state_.pending.Raise(52);
    Set(160, c.echo);
    Process();
    EXPECT_EQ(!state_.pending.IsSet(52), c.retired)
        << int(c.echo[0]) << " " << int(c.echo[1]) << " " << int(c.echo[2]);
  }
}

TEST_F(FrameProcessingTest, LoadTimeNeverWrapsBelowZero) {
  // The preset lowered during a load cycle below the count the cycle started
  // from: the load time is 0, not a wrapped or clamped huge time.
  Set(26, {8, 0});
  Set(179, {0x10});
  Process();
  Set(58, {0x80});
  Process();
  Set(26, {1, 0});
  Set(58, {0x00});
  Process();
  EXPECT_EQ(state_.previous_load_time.load(), 0u);
}

}  // namespace
}  // namespace dryer_link
