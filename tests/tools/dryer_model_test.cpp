/*
 * Runs the simulated dryer behind a display node through minutes of simulated time and checks the
 * readings in its frames. Each test builds its own node from a Scenario and keeps its own clock,
 * which RunFor advances before asking for a frame with an idle message. Nothing waits in real
 * time, so the durations passed to RunFor must be chosen to fall on the intended side of the
 * scenario's timers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/crc16.h"
#include "link/status_frame.h"
#include "nodesim/display_node.h"

namespace nodesim {
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace f = dryer_link;

const Bytes kIdle = {0x07, 0x00, 0x00, 0x00, 0x00, 0x91, 0xC0};

Bytes WithCrc(Bytes b) {
  b.resize(b.size() + 2);
  common::Crc16Append(b.data(), b.size() - 2);
  return b;
}

// Runs the dryer for `seconds` of simulated time and returns the frame that
// answers an idle message then.
Bytes RunFor(DisplayNode& node, platform::Millis& now, int seconds) {
  // The first TakeOutput result is dropped on purpose: it clears an answer still pending from a
  // message the test sent itself. Without it, two frames would come back joined together.
  now += seconds * 1000;
  node.TakeOutput(now);
  node.Receive(kIdle, now);
  return node.TakeOutput(now);
}

// For kFhStateA the index runs backwards from fan/heater 6, so index 5 is fan/heater 1 and index 0
// is fan/heater 6.
std::int64_t Field(const Bytes& frame, f::Field field, int index = 0) {
  return f::DecodeField(frame.data(), field, index);
}

TEST(DryerModelTest, SameSeedSameFramesOtherSeedOtherFrames) {
  auto run = [](std::uint32_t seed) {
    Scenario s;
    s.seed = seed;
    DisplayNode node(s, nullptr, 0);
    platform::Millis now = 0;
    std::vector<Bytes> frames;
    // Twenty frames, 7 s apart, cover 140 s, so the comparison takes in the course of the run and
    // not just its start.
    for (int i = 0; i < 20; ++i) frames.push_back(RunFor(node, now, 7));
    return frames;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST(DryerModelTest, ContinuousFlowDryerWarmsUpAndDischarges) {
  DisplayNode node(Scenario{}, nullptr, 0);
  platform::Millis now = 0;
  const Bytes cold = RunFor(node, now, 1);
  EXPECT_NEAR(Field(cold, f::kPlenumTemp1), 60, 3);
  EXPECT_EQ(Field(cold, f::kRunFlags) & 0x40, 0x40);

  const Bytes warm = RunFor(node, now, 600);
  for (const f::Field& t : {f::kPlenumTemp1, f::kPlenumTemp2, f::kPlenumTemp3, f::kPlenumTemp4}) {
    EXPECT_NEAR(Field(warm, t), 180, 30) << t.name;
  }
  EXPECT_EQ(Field(warm, f::kPlenumTemp6), 0) << "only four fan/heaters";
  EXPECT_EQ(Field(warm, f::kFhStateA, 5) & 0x03, 0x03) << "fan/heater 1 fan and burner on";
  EXPECT_EQ(Field(warm, f::kFhStateA, 0), 0) << "fan/heater 6 absent";
  EXPECT_EQ(Field(warm, f::kStatusFlagsB) & 1, 1);
  EXPECT_GT(Field(warm, f::kBushelsPerHour), 0);
  EXPECT_GT(Field(warm, f::kBushelSeconds), 0);
  EXPECT_LT(Field(warm, f::kMoistureOut), Field(warm, f::kMoistureIn));
  EXPECT_GT(Field(warm, f::kMcAux4), 0);
  // One value is in whole percent and the other in tenths, so rounding may part them by up to 5
  // tenths: 47 against 473 gives 470 and 473.
  EXPECT_NEAR(Field(warm, f::kMcAux4) * 10, Field(warm, f::kMrSpeed), 5) << "percent, tenths";

  // A higher setpoint from the panel drives the plenum up.
  node.Receive(WithCrc({0x09, 0x01, 0x00, 0x45, 0x02, 0xD2, 0x00}), now);  // 210
  // RunFor discards the answer to the setpoint message and returns the later idle answer, which
  // shows the new setpoint together with its effect on the temperature.
  const Bytes hotter = RunFor(node, now, 300);
  EXPECT_EQ(Field(hotter, f::kPlenumSp1), 210);
  EXPECT_NEAR(Field(hotter, f::kPlenumTemp1), 210, 12);
}

TEST(DryerModelTest, StopEndsTheBurnersAndTheCleanOutEndsTheUnload) {
  Scenario s;
  // The two times differ so that the samples separate the phases. At 5 s after the stop the unload
  // is still running, at 45 s it is past its 30 s while the fans have 15 s left, and at 105 s both
  // are over.
  s.unload_delay = 30;
  s.cool_down = 60;
  DisplayNode node(s, nullptr, 0);
  platform::Millis now = 0;
  RunFor(node, now, 120);
  node.Control("stop", now);
  const Bytes stopping = RunFor(node, now, 5);
  EXPECT_EQ(Field(stopping, f::kRunFlags) & 0x40, 0);
  EXPECT_EQ(Field(stopping, f::kFhStateA, 5) & 0x02, 0) << "burner off";
  EXPECT_EQ(Field(stopping, f::kUnloadDelayFlags) & 1, 1);
  const Bytes cleaned = RunFor(node, now, 40);
  EXPECT_EQ(Field(cleaned, f::kUnloadDelayFlags) & 1, 0);
  EXPECT_EQ(Field(cleaned, f::kStatusFlagsB) & 1, 0);
  EXPECT_EQ(Field(cleaned, f::kFhStateA, 5) & 0x01, 1) << "fans still cooling";
  EXPECT_EQ(Field(RunFor(node, now, 60), f::kFhStateA, 5), 0);
}

TEST(DryerModelTest, BatchDryTimerCountsDown) {
  Scenario s;
  s.drying_mode = 1;
  s.dry_timer = 45 * 60;
  DisplayNode node(s, nullptr, 0);
  platform::Millis now = 0;
  const std::int64_t first = Field(RunFor(node, now, 10), f::kDryTimerLeft);
  const std::int64_t later = Field(RunFor(node, now, 60), f::kDryTimerLeft);
  EXPECT_LT(first, 45 * 60);
  // Comparing two readings 60 s apart tests the rate without relying on the exact moment the
  // countdown began.
  EXPECT_EQ(first - later, 60);
}

TEST(DryerModelTest, BushelZeroingRequestZeroesTheCounterOnce) {
  DisplayNode node(Scenario{}, nullptr, 0);
  platform::Millis now = 0;
  const std::int64_t before = Field(RunFor(node, now, 60), f::kBushelSeconds);
  ASSERT_GT(before, 0);
  // mr_adjust_mode: bit 3 zeroes, bit 1 (the minimum being adjusted) stays.
  node.Receive(WithCrc({0x08, 0x01, 0x00, 0xEE, 0x01, 0x0A}), now);
  const Bytes frame = RunFor(node, now, 1);
  // The counter may already hold the grain of the second that passed after zeroing, so it is
  // compared with a tenth of the old value, not with zero.
  EXPECT_LT(Field(frame, f::kBushelSeconds), before / 10);
  // Of the 0x0A that was sent, only 0x02 is left: the zeroing bit is dropped once served,
  // otherwise the counter could not climb again below.
  EXPECT_EQ(Field(frame, f::kMrAdjustMode), 0x02);
  // The grain flows on and the counter counts again.
  EXPECT_GT(Field(RunFor(node, now, 30), f::kBushelSeconds), Field(frame, f::kBushelSeconds));
}

TEST(DryerModelTest, OutOfGrainRaisesTheScenarioShutdown) {
  Scenario s;
  s.oog_timer = 60;
  DisplayNode node(s, nullptr, 0);
  platform::Millis now = 0;
  node.Control("grain off", now);
  // An all-zero frame reads as no warning, so the loop can test the field before the first real
  // frame arrives.
  Bytes frame(f::kFrameSize, 0);
  // Stops at the first warning and gives up after 60 simulated minutes, in which case the checks
  // below fail instead of the test hanging.
  for (int i = 0; i < 60 && Field(frame, f::kShutdownWarningId) == 0; ++i) {
    frame = RunFor(node, now, 60);
    ASSERT_EQ(frame.size(), f::kFrameSize);
  }
  EXPECT_EQ(Field(frame, f::kShutdownNodeId), s.oog_node);
  EXPECT_EQ(Field(frame, f::kShutdownWarningId), s.oog_warning);
  EXPECT_EQ(Field(frame, f::kRunFlags) & 0x40, 0);
}

}  // namespace
}  // namespace nodesim
