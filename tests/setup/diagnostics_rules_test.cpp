/*
 * Exercises the diagnostics rules directly on an in-memory link state. Each such test writes
 * reported bytes into `status`, calls a rule, then reads what the rule asked for: `requested`
 * holds the new byte by offset, while `pending` flags what is to be sent by item number. The two
 * scales differ, so the byte at offset 105 is checked through item 38. Where OpenDiagnostics is
 * called, it comes after the status bytes are in place and before the rule runs.
 */
#include "setup/diagnostics_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/command_items.h"

namespace setup {
namespace {

namespace f = dryer_link;

class DiagnosticsRulesTest : public testing::Test {
 protected:
  void Status(int offset, std::uint8_t value) { state_.status.WriteByte(offset, value); }
  std::vector<int> PendingFhConfig() const {
    std::vector<int> offsets;
    // Scanning upwards gives an ascending list, so comparing the whole vector also catches a
    // fan/heater that should not have been sent.
    for (int offset = 101; offset <= 106; ++offset) {
      if (state_.pending.IsSet(f::ItemAt(offset, 1))) offsets.push_back(offset);
    }
    return offsets;
  }

  // GoogleTest builds a new fixture for each test, so no request carries over. The table tests
  // declare their own LinkState inside the loop to get the same fresh start for each row.
  f::LinkState state_;
};

TEST(FanHeatersPresentTest, FollowTheCountCodeFromOffset106Down) {
  const struct {
    // The code is not the count itself: 3 means four fan/heaters and 4 jumps to six. Codes outside
    // 0 to 4 give an empty list.
    int code;
    std::vector<int> offsets;
  } cases[] = {{0, {106}},
               {1, {105, 106}},
               {2, {104, 105, 106}},
               {3, {103, 104, 105, 106}},
               {4, {101, 102, 103, 104, 105, 106}},
               {5, {}},
               {-1, {}}};
  for (const auto& c : cases) EXPECT_EQ(FanHeaterOffsetsPresent(c.code), c.offsets) << c.code;
}

TEST_F(DiagnosticsRulesTest, AirSwitchSecondYesDisablesTheFanHeatersPresentOnly) {
  Status(3, 3);  // four fan/heaters
  for (int offset = 101; offset <= 106; ++offset) Status(offset, 0x01);
  OpenDiagnostics(state_);
  bool confirmed = false;
  EXPECT_EQ(AirSwitchText(state_.status.Snapshot(), confirmed), 419);
  // The first Yes only records the confirmation and returns false with nothing pending; the prompt
  // then moves from 419 to 420.
  EXPECT_FALSE(AirSwitchYes(state_, confirmed));
  EXPECT_TRUE(PendingFhConfig().empty());
  EXPECT_EQ(AirSwitchText(state_.status.Snapshot(), confirmed), 420);
  EXPECT_TRUE(AirSwitchYes(state_, confirmed));
  EXPECT_EQ(PendingFhConfig(), (std::vector<int>{103, 104, 105, 106}));
  // Disabling sets bit 2 and keeps the rest: 0x01 | 0x04 = 0x05. Offset 102 is not among the four
  // present, so it stays 0x01.
  EXPECT_EQ(state_.requested.Get(103), 0x05);
  EXPECT_EQ(state_.requested.Get(102), 0x01);
}

TEST_F(DiagnosticsRulesTest, AirSwitchYesReenablesOrDoesNothingWhenLocked) {
  Status(3, 1);
  Status(105, 0x04);
  bool confirmed = false;
  EXPECT_EQ(AirSwitchText(state_.status.Snapshot(), confirmed), 418);
  EXPECT_TRUE(AirSwitchYes(state_, confirmed));
  // Re-enabling takes a single Yes and sends both fan/heaters present, although only 105 had bit 2
  // set.
  EXPECT_EQ(PendingFhConfig(), (std::vector<int>{105, 106}));
  EXPECT_EQ(state_.requested.Get(105), 0x00);

  f::LinkState locked;
  locked.status.WriteByte(148, 0x08);
  locked.status.WriteByte(105, 0x04);
  EXPECT_EQ(AirSwitchText(locked.status.Snapshot(), false), 416);
  EXPECT_TRUE(AirSwitchYes(locked, confirmed));
  EXPECT_FALSE(locked.pending.IsSet(38));
}

TEST_F(DiagnosticsRulesTest, PaintMarksAirSwitchAndFollowsTheDryersReenabling) {
  const struct {
    const char* what;
    // The mark needs bit 2 of `fh2`. Bit 3 of `byte148` makes painting clear that bit and drop the
    // mark, unless bit 5 of `aux` holds it.
    std::uint8_t fh2, byte148, aux;
    bool marked;
    int text;
    bool cleared;
  } cases[] = {{"none disabled", 0x00, 0x08, 0x00, false, 207, false},
               {"disabled", 0x04, 0x00, 0x00, true, 208, false},
               {"dryer re-enables", 0x04, 0x08, 0x00, false, 207, true},
               {"held by aux bit 5", 0x04, 0x08, 0x20, true, 208, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f::LinkState state;
    state.status.WriteByte(3, 1);
    state.status.WriteByte(105, c.fh2);
    state.status.WriteByte(148, c.byte148);
    state.status.WriteByte(118, c.aux);
    OpenDiagnostics(state);
    const AirSwitchMark mark = PaintAirSwitchMark(state);
    EXPECT_EQ(mark.disabled_marked, c.marked);
    EXPECT_EQ(mark.button_text, c.text);
    EXPECT_EQ(state.pending.IsSet(38), c.cleared);
    if (c.cleared) {
      EXPECT_EQ(state.requested.Get(105), 0x00);
    }
  }
}

TEST_F(DiagnosticsRulesTest, OutputLimitsStayInRangeAndResendAtTheLimit) {
  const struct {
    const char* what;
    // The rows pin the minimum to 0 to 64 and the maximum to 165 to 255; a step past either end
    // leaves the value as it was.
    int minimum, maximum;
    bool step_minimum;
    int delta;
    int expected;
    std::uint8_t mode;
  } cases[] = {{"minimum UP at 64", 64, 200, true, +1, 64, 2},
               {"minimum DOWN at 0", 0, 200, true, -1, 0, 2},
               {"minimum UP", 10, 200, true, +1, 11, 2},
               {"maximum DOWN at 165", 10, 165, false, -1, 165, 1},
               {"maximum UP at 255", 10, 255, false, +1, 255, 1},
               {"maximum DOWN", 10, 200, false, -1, 199, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f::LinkState state;
    state.status.WriteByte(236, static_cast<std::uint8_t>(c.maximum));
    state.status.WriteByte(237, static_cast<std::uint8_t>(c.minimum));
    state.status.WriteByte(238, 0x08);  // a bushel zeroing under way
    OutputLimits limits(state);
    if (c.step_minimum) {
      limits.StepMinimum(c.delta);
      EXPECT_EQ(limits.minimum(), c.expected);
    } else {
      limits.StepMaximum(c.delta);
      EXPECT_EQ(limits.maximum(), c.expected);
    }
    const int offset = c.step_minimum ? 237 : 236;
    // Holds at a limit too: the unchanged value is still requested and marked pending.
    EXPECT_EQ(state.requested.Get(offset), c.expected);
    EXPECT_TRUE(state.pending.IsSet(c.step_minimum ? 70 : 69));
    EXPECT_TRUE(state.pending.IsSet(71));
    // A minimum step gives 0x08 | 2 = 0x0A and a maximum step 0x09; Finish takes the mode bits off
    // again.
    EXPECT_EQ(state.requested.Get(238), 0x08 | c.mode) << "bit 3 must survive";
    limits.Finish();
    EXPECT_EQ(state.requested.Get(238), 0x08);
  }
}

TEST_F(DiagnosticsRulesTest, DefaultKeepsTheAdjustmentModeUntilAcceptOrCancel) {
  OutputLimits limits(state_);
  limits.StepMinimum(+1);
  limits.Default();
  EXPECT_EQ(state_.requested.Get(237), 32);
  EXPECT_EQ(state_.requested.Get(236), 190);
  // Mode 2 comes from the StepMinimum call; Default replaces both limits without ending the
  // adjustment.
  EXPECT_EQ(state_.requested.Get(238), 2);
  EXPECT_EQ(OutputPercentText(limits.maximum()), "74.51 %");
  limits.Finish();
  EXPECT_EQ(state_.requested.Get(238), 0);
}

TEST(OutputTextTest, PercentAndVoltsOfAnOutputValue) {
  const struct {
    // 255 is full scale: 32 / 255 is 12.549 %, shown as 12.55 %, and 1.2549 V, shown as ~1.3 V.
    int value;
    const char* percent;
    const char* volts;
  } cases[] = {{190, "74.51 %", "~7.5 V"},
               {0, "0.00 %", "~0.0 V"},
               {255, "100.00 %", "~10.0 V"},
               {32, "12.55 %", "~1.3 V"}};
  for (const auto& c : cases) {
    EXPECT_EQ(OutputPercentText(c.value), c.percent);
    EXPECT_EQ(OutputVoltText(c.value), c.volts);
  }
}

TEST_F(DiagnosticsRulesTest, SensorShutdownYesFlipsBit5OfTheStatusValue) {
  Status(49, 0x11);
  ToggleSensorShutdown(state_);
  // 0x11 ^ 0x20 = 0x31, so bits 0 and 4 survive the toggle.
  EXPECT_EQ(state_.requested.Get(49), 0x31);
  EXPECT_TRUE(state_.pending.IsSet(19));
  Status(49, 0x31);
  ToggleSensorShutdown(state_);
  EXPECT_EQ(state_.requested.Get(49), 0x11);
}

}  // namespace
}  // namespace setup
