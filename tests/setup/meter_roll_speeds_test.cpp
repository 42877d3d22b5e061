/*
 * Runs the meter roll speed functions directly on a link state, with no dialog and no dryer behind
 * it. A test writes status bytes as the dryer would report them, calls a function, then reads the
 * requested bytes and the pending items. The working values live in requested bytes 159 to 162 as
 * selection, high, medium and low, apart from the speeds that ACCEPT sends in 156 to 158. Opening
 * fills the working bytes, selecting, stepping and tracking change them, and ACCEPT compares them
 * with the status. Byte 187 carries the scheme and its option bits, on which much of this depends.
 */
#include "setup/meter_roll_speeds.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/command_items.h"
#include "link/status_frame.h"

namespace setup {
namespace {

namespace f = dryer_link;

// GoogleTest builds a new fixture for each test, but the cases of a loop inside one test share
// state_. A case must therefore set every byte it depends on, or use a LinkState of its own.
class MeterRollSpeedsTest : public testing::Test {
 protected:
  void Status(int offset, std::uint8_t value) { state_.status.WriteByte(offset, value); }
  void Working(int selected, int high, int medium, int low) {
    state_.requested.Set(159, static_cast<std::uint8_t>(selected));
    state_.requested.Set(160, static_cast<std::uint8_t>(high));
    state_.requested.Set(161, static_cast<std::uint8_t>(medium));
    state_.requested.Set(162, static_cast<std::uint8_t>(low));
  }
  std::vector<int> Speeds() const {
    const MeterRollWorking w = ReadWorking(state_);
    return {w.selected, w.high, w.medium, w.low};
  }
  bool Pending(int item) const { return state_.pending.IsSet(item); }

  f::LinkState state_;
};

// Bytes 157 and 230 hold different values, 45 and 77, so the result shows which of them supplied
// the medium speed. Item 43 is raised beforehand to prove that opening withdraws a selection that
// has not gone out yet.
TEST_F(MeterRollSpeedsTest, OpeningTakesTheStatusCopyAndAsksForTheSpeedAtTheSetpoint) {
  const struct {
    const char* what;
    std::uint8_t mc_state;
    int medium;
  } cases[] = {{"basic scheme: mr_speed_med", 0x01, 45},
               {"moisture five-speed: mc_status 230", 0x04, 77},
               {"temperature five-speed: mc_status 230", 0x05, 77}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f::LinkState& s = state_;
    Status(187, c.mc_state);
    Status(155, 2);
    Status(156, 60);
    Status(157, 45);
    Status(158, 30);
    Status(230, 77);
    s.pending.Raise(43);
    OpenMeterRollSpeeds(s, false);
    EXPECT_EQ(Speeds(), (std::vector<int>{2, 60, c.medium, 30}));
    EXPECT_FALSE(Pending(43));
    EXPECT_TRUE(Pending(f::kSpeedAtSetpointItem));
  }
}

// Selections are 0 for low, 1 for medium and 2 for high. In byte 187, bit 0x40 asks for high only,
// but bit 0x02 of the switch byte 179 takes precedence: 0xC1 then gives medium. With two speeds, a
// selection of medium is not part of the alternation and stays at 1.
TEST_F(MeterRollSpeedsTest, SelectNextSpeedFollowsTheSchemeAndTheUnloadSwitch) {
  const struct {
    const char* what;
    std::uint8_t mc_state;
    std::uint8_t switches;
    std::vector<int> from;  // selected speed before each press
    std::vector<int> to;
  } cases[] = {
      {"high only: always high", 0xC1, 0x00, {0, 1, 2}, {2, 2, 2}},
      {"two speeds: high, low alternate", 0x81, 0x00, {0, 2, 1}, {2, 0, 1}},
      {"one-speed switch: medium", 0xC1, 0x02, {0, 2}, {1, 1}},
      {"bit 3 set: unchanged", 0x89, 0x00, {0, 2}, {0, 2}},
      {"three-speed scheme: unchanged", 0x02, 0x00, {0, 2}, {0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Status(187, c.mc_state);
    Status(179, c.switches);
    for (std::size_t i = 0; i < c.from.size(); ++i) {
      Working(c.from[i], 10, 20, 30);
      SelectNextSpeed(state_);
      EXPECT_EQ(ReadWorking(state_).selected, c.to[i]) << "from " << c.from[i];
    }
  }
}

// A step past either end is dropped and does not wrap. The first number in before decides which
// speed moves; the separate selected field only labels a failure.
TEST_F(MeterRollSpeedsTest, StepsChangeOnlyTheSelectedSpeedWithinZeroToHundred) {
  const struct {
    int selected;
    int delta;
    std::vector<int> before, after;
  } cases[] = {{2, +1, {2, 99, 50, 0}, {2, 100, 50, 0}},
               {2, +1, {2, 100, 50, 0}, {2, 100, 50, 0}},
               {0, -1, {0, 99, 50, 0}, {0, 99, 50, 0}},
               {0, +1, {0, 99, 50, 0}, {0, 99, 50, 1}},
               {1, -1, {1, 99, 50, 0}, {1, 99, 49, 0}}};
  for (const auto& c : cases) {
    Working(c.before[0], c.before[1], c.before[2], c.before[3]);
    StepSelectedSpeed(state_, c.delta);
    EXPECT_EQ(Speeds(), c.after) << "selected " << c.selected << " delta " << c.delta;
  }
}

TEST_F(MeterRollSpeedsTest, SelectSendsTheSelectionWithItem43) {
  Status(187, 0x81);
  Working(0, 10, 20, 30);
  PressSelect(state_);
  EXPECT_EQ(ReadWorking(state_).selected, 2);
  EXPECT_TRUE(Pending(43));
}

// High 61 against 60 raises item 44 and low 29 against 30 raises item 46, while the equal medium
// speed stays quiet. Outside knob mode the block is not sent again, and item 62 stays down because
// tracking is off.
TEST_F(MeterRollSpeedsTest, AcceptSendsOnlyTheSpeedsThatDiffer) {
  Status(187, 0x81);
  Status(156, 60);
  Status(157, 45);
  Status(158, 30);
  Working(2, 61, 45, 29);
  AcceptMeterRollSpeeds(state_, false);
  EXPECT_TRUE(Pending(44));
  EXPECT_FALSE(Pending(45));
  EXPECT_TRUE(Pending(46));
  EXPECT_EQ(state_.requested.Get(156), 61);
  EXPECT_EQ(state_.requested.Get(158), 29);
  EXPECT_FALSE(Pending(f::kMeterRollResendItem));
  EXPECT_FALSE(Pending(62));
}

// The selection is merged into the status byte itself: the marker 0x80 and selection 2 give 0x82.
// Writing the bare selection would lose the marker.
TEST_F(MeterRollSpeedsTest, AcceptInKnobModeKeepsTheKnobMarkerAndResendsTheBlock) {
  Status(187, 0x81);
  Status(159, 0x80);
  Working(2, 0, 0, 0);
  AcceptMeterRollSpeeds(state_, true);
  EXPECT_EQ(state_.status.Byte(159), 0x82);
  EXPECT_TRUE(Pending(f::kMeterRollResendItem));
}

// High and low lie 15 percent either side of medium: 60 gives 69 and 51. Fractions are dropped and
// the top is capped at 100, so 90 gives 100 instead of 103.5, and 76 from 76.5.
TEST_F(MeterRollSpeedsTest, ThreeSpeedTrackingFollowsTheMediumSpeed) {
  const struct { int medium, high, low; } cases[] = {{60, 69, 51}, {90, 100, 76}, {80, 92, 68}};
  Status(187, 0x22);
  for (const auto& c : cases) {
    Working(1, 0, c.medium, 0);
    ApplyTracking(state_);
    EXPECT_EQ(Speeds(), (std::vector<int>{1, c.high, c.medium, c.low})) << c.medium;
  }
  // ACCEPT sends the tracked speeds that differ, and marks the scheme.
  Status(156, 92);
  Status(157, 80);
  Status(158, 0);
  // The working values are still those of the last case: 92, 80 and 68. Only low differs from the
  // reported 0, so only item 46 goes out for a speed.
  AcceptMeterRollSpeeds(state_, false);
  EXPECT_FALSE(Pending(44));
  EXPECT_FALSE(Pending(45));
  EXPECT_TRUE(Pending(46));
  EXPECT_EQ(state_.requested.Get(158), 68);
  EXPECT_TRUE(Pending(62));
  EXPECT_EQ(state_.requested.Get(224) & 0x02, 0x02);

  // Tracking off: nothing is recomputed.
  Status(187, 0x02);
  Working(1, 5, 80, 5);
  ApplyTracking(state_);
  EXPECT_EQ(Speeds(), (std::vector<int>{1, 5, 80, 5}));
}

// The button flips bit 0x40 in the basic scheme and bit 0x20 in the three-speed one. Only
// switching tracking on asks first. Item 51 is raised even after a no, with the byte unchanged at
// 0x02. Switching tracking off also raises the control item. Each case has its own state, so the
// change counter must read exactly 1.
TEST_F(MeterRollSpeedsTest, ModeButtonTogglesTheSchemeBits) {
  const struct {
    const char* what;
    std::uint8_t mc_state;
    bool asks;
    bool yes;
    std::uint8_t request;
    bool control_item;
  } cases[] = {
      {"basic: high only on", 0x81, false, false, 0xC1, false},
      {"basic: high only off", 0xC1, false, false, 0x81, false},
      {"three-speed, answered yes: tracking on", 0x02, true, true, 0x22, false},
      {"three-speed, answered no: unchanged", 0x02, true, false, 0x02, false},
      {"three-speed tracking: off, speeds re-sent", 0x22, false, false, 0x02, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f::LinkState state;
    state.status.WriteByte(187, c.mc_state);
    EXPECT_EQ(ModeButtonAsks(state.status.Snapshot()), c.asks);
    PressModeButton(state, c.yes);
    EXPECT_EQ(state.requested.Get(187), c.request);
    EXPECT_TRUE(state.pending.IsSet(51));
    EXPECT_EQ(state.pending.IsSet(f::kMeterRollControlItem), c.control_item);
    EXPECT_EQ(state.switches_changed.load(), 1);
  }
}

TEST_F(MeterRollSpeedsTest, CancelGivesTheDryerItsSpeedsBack) {
  CancelMeterRollSpeeds(state_);
  EXPECT_TRUE(Pending(f::kMeterRollSpeedsItem));
}

// Bit 0x80 separates automatic from manual: 0x83 shows the advanced gauge, while 0x03 falls back
// to a single speed. A learning byte of 0 greys only the advanced gauge, and tracking greys the
// three-speed one. The mode controls belong to the basic scheme in automatic alone. Batch drying
// shows one speed even with scheme 0, which otherwise shows no gauge.
TEST_F(MeterRollSpeedsTest, GaugesFollowTheSchemeAndItsBits) {
  const struct {
    const char* what;
    std::uint8_t mc_state, drying_mode, learning;
    GaugeKind kind;
    bool greyed, mode_controls;
    int mode_text;
    bool mark_1221, mark_1222;
  } cases[] = {
      {"advanced, automatic", 0x83, 0, 5, GaugeKind::kAdvanced, false, false, 347, false, false},
      {"advanced, learning", 0x83, 0, 0, GaugeKind::kAdvanced, true, false, 347, false, false},
      {"advanced, manual", 0x03, 0, 0, GaugeKind::kOneSpeed, false, false, 347, false, false},
      {"basic, two speeds", 0x81, 0, 0, GaugeKind::kTwoSpeed, false, true, 354, false, true},
      {"basic, high only", 0xC1, 0, 0, GaugeKind::kHighOnly, false, true, 347, true, false},
      {"basic, manual", 0x01, 0, 0, GaugeKind::kOneSpeed, false, false, 347, false, false},
      {"three-speed", 0x02, 0, 0, GaugeKind::kThreeSpeed, false, false, 347, false, true},
      {"three-speed tracking", 0x22, 0, 0, GaugeKind::kThreeSpeed, true, false, 347, true, false},
      {"five-speed", 0x04, 0, 0, GaugeKind::kOneSpeed, false, false, 347, false, false},
      {"batch", 0x00, 1, 0, GaugeKind::kOneSpeed, false, false, 347, false, false},
      {"nothing", 0x00, 0, 0, GaugeKind::kNone, false, false, 347, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f::LinkState state;
    state.status.WriteByte(187, c.mc_state);
    state.status.WriteByte(8, c.drying_mode);
    state.status.WriteByte(52, c.learning);
    const GaugePlan plan = PlanGauges(state.status.Snapshot());
    EXPECT_EQ(plan.kind, c.kind);
    EXPECT_EQ(plan.greyed, c.greyed);
    EXPECT_EQ(plan.mode_controls, c.mode_controls);
    EXPECT_EQ(plan.mode_button_text, c.mode_text);
    EXPECT_EQ(plan.mark_1221, c.mark_1221);
    EXPECT_EQ(plan.mark_1222, c.mark_1222);
  }
}

}  // namespace
}  // namespace setup
