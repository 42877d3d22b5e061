// The drying mode as the simulated dryer runs it: the mode bytes the panel
// sends come back in the frame, a staged batch goes through its stages and
// ends, and a moisture-controlled dryer moves its meter roll.
#include "nodesim/mode_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/crc16.h"
#include "link/status_frame.h"
#include "nodesim/display_node.h"

namespace nodesim {
namespace {

namespace f = dryer_link;
using Bytes = std::vector<std::uint8_t>;
using Stage = ModeModel::Stage;

int Get(const std::uint8_t* image, f::Field field, int index = 0) {
  return static_cast<int>(f::DecodeField(image, field, index));
}
void Put(std::uint8_t* image, f::Field field, int value, int index = 0) {
  f::EncodeField(image, field, value, index);
}

// A staged batch dryer's memory with short stage presets (seconds).
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Put(image_.data(), f::kDryingMode, 1);
    Put(image_.data(), f::kDryTimerPreset, 3);
    Put(image_.data(), f::kLoHeatTimerPreset, 2);
    Put(image_.data(), f::kCoolTimerPreset, 2);
    Put(image_.data(), f::kUnloadTimerPreset, 2);
    Put(image_.data(), f::kTempSp, 110);
    Put(image_.data(), f::kMoistureSp, 155);
  }
  void Flags(int mc_mode_flags, int panel_options = 0) {
    Put(image_.data(), f::kMcModeFlags, mc_mode_flags);
    Put(image_.data(), f::kPanelOptions, panel_options);
  }
  // Seconds of a running batch until it is done (at most `limit`), with the
  // stage seen after each.
  std::vector<Stage> Run(const BatchInputs& in, int limit = 60) {
    std::vector<Stage> seen;
    model_.StartBatch(image_.data());
    for (int s = 0; s < limit; ++s) {
      const bool done = model_.StepBatch(image_.data(), in);
      seen.push_back(model_.BatchStage());
      if (done) break;
    }
    return seen;
  }
  std::array<std::uint8_t, f::kFrameSize> image_{};
  ModeModel model_;
};

constexpr BatchInputs kFull{true, false, 20.0, 80.0};

TEST_F(BatchTest, DualPlenumRunsEveryStageWithItsTimerAndHeatThenEnds) {
  Flags(f::kCriterionTime | f::kMcModeDualPlenum);
  model_.StartBatch(image_.data());
  EXPECT_EQ(model_.BatchStage(), Stage::kFill);
  EXPECT_EQ(model_.HeatLevel(image_.data()), 0.0) << "no heat while filling";
  EXPECT_FALSE(model_.StepBatch(image_.data(), {false, false, 20.0, 80.0}));
  EXPECT_EQ(model_.BatchStage(), Stage::kFill) << "the column is not full yet";

  struct Second {
    Stage stage;
    int dry, low, cool, unload;  // timers left after the second
    double heat;
  };
  const Second expected[] = {
      {Stage::kHighHeat, 3, 2, 2, 2, 1.0}, {Stage::kHighHeat, 2, 2, 2, 2, 1.0},
      {Stage::kHighHeat, 1, 2, 2, 2, 1.0}, {Stage::kLowHeat, 0, 2, 2, 2, 0.5},
      {Stage::kLowHeat, 0, 1, 2, 2, 0.5},  {Stage::kCool, 0, 0, 2, 2, 0.0},
      {Stage::kCool, 0, 0, 1, 2, 0.0},     {Stage::kUnload, 0, 0, 0, 2, 0.0},
      {Stage::kUnload, 0, 0, 0, 1, 0.0},
  };
  for (std::size_t s = 0; s < std::size(expected); ++s) {
    const Second& e = expected[s];
    EXPECT_FALSE(model_.StepBatch(image_.data(), kFull)) << "second " << s;
    EXPECT_EQ(model_.BatchStage(), e.stage) << "second " << s;
    EXPECT_EQ(Get(image_.data(), f::kDryTimerLeft), e.dry) << "second " << s;
    EXPECT_EQ(Get(image_.data(), f::kLoHeatTimerLeft), e.low) << "second " << s;
    EXPECT_EQ(Get(image_.data(), f::kCoolTimerLeft), e.cool) << "second " << s;
    EXPECT_EQ(Get(image_.data(), f::kUnloadTimerLeft), e.unload) << "second " << s;
    EXPECT_EQ(model_.HeatLevel(image_.data()), e.heat) << "second " << s;
    // The batch window marks the heat timer that runs.
    EXPECT_EQ(Get(image_.data(), f::kDryTimerFlags), e.stage == Stage::kHighHeat ? 1 : 0);
    EXPECT_EQ(Get(image_.data(), f::kLoHeatTimerFlags), e.stage == Stage::kLowHeat ? 1 : 0);
  }
  EXPECT_TRUE(model_.StepBatch(image_.data(), kFull)) << "the last stage ends the batch";
  EXPECT_EQ(model_.BatchStage(), Stage::kDone);
  EXPECT_EQ(image_[f::kMcValues.offset + 1], 1) << "the batch counter counts it";
  EXPECT_FALSE(model_.StepBatch(image_.data(), kFull)) << "done stays done";

  // The next batch starts from the presets again.
  model_.StartBatch(image_.data());
  EXPECT_EQ(Get(image_.data(), f::kDryTimerLeft), 3);
  EXPECT_EQ(Get(image_.data(), f::kUnloadTimerLeft), 2);
}

TEST_F(BatchTest, SinglePlenumGoesFromDryingToCooling) {
  Flags(f::kCriterionTime);
  const std::vector<Stage> seen = Run(kFull);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), Stage::kLowHeat), 0);
  EXPECT_EQ(seen.back(), Stage::kDone);
}

TEST_F(BatchTest, AnEmptyColumnEndsTheUnloadEarly) {
  Flags(f::kCriterionTime);
  Put(image_.data(), f::kUnloadTimerPreset, 50);
  std::vector<Stage> seen = Run(kFull, 7);  // fill, dry 3, cool 2, unload 1
  ASSERT_EQ(seen.back(), Stage::kUnload);
  EXPECT_TRUE(model_.StepBatch(image_.data(), {true, true, 20.0, 80.0}));
}

// How long drying lasts by the criteria and the safety limits, with the
// dry timer at 3 s; `in` holds the grain all along.
struct CriteriaCase {
  std::string name;
  int mc_mode_flags;
  int panel_options;
  BatchInputs in;
  int drying_seconds;  // -1: still drying after a minute
};

class CriteriaTest : public BatchTest, public ::testing::WithParamInterface<CriteriaCase> {};

TEST_P(CriteriaTest, DryingEndsByItsCriteria) {
  const CriteriaCase& c = GetParam();
  Flags(c.mc_mode_flags, c.panel_options);
  Put(image_.data(), f::kDryingSetup, 10);  // maximum time, seconds
  Put(image_.data(), f::kDryingSetup2, 100);
  const std::vector<Stage> seen = Run(c.in);
  // The fill ends in the first second; the second that ends the drying
  // already shows the next stage.
  const auto drying = std::count(seen.begin(), seen.end(), Stage::kHighHeat);
  EXPECT_EQ(c.drying_seconds, seen.back() == Stage::kHighHeat ? -1 : drying);
}

constexpr int kTime = f::kCriterionTime;
constexpr int kTemp = f::kCriterionTemperature;
constexpr int kMoist = f::kCriterionMoisture;
constexpr int kSafety = 0x20, kTimeLimit = 0x08, kGrainLimit = 0x10;

INSTANTIATE_TEST_SUITE_P(
    Criteria, CriteriaTest,
    ::testing::Values(
        CriteriaCase{"time", kTime, 0, {true, false, 20.0, 80.0}, 3},
        CriteriaCase{"no_criterion_counts_as_time", 0, 0, {true, false, 20.0, 80.0}, 3},
        CriteriaCase{"temperature_not_reached", kTemp, 0, {true, false, 20.0, 109.0}, -1},
        CriteriaCase{"temperature_reached", kTemp, 0, {true, false, 20.0, 110.0}, 1},
        CriteriaCase{
            "time_and_temperature_wait_for_both", kTime | kTemp, 0, {true, false, 20.0, 120.0}, 3},
        CriteriaCase{"moisture_still_wet", kMoist, 0, {true, false, 15.6, 80.0}, -1},
        CriteriaCase{"moisture_dry_enough", kMoist, 0, {true, false, 15.5, 80.0}, 1},
        CriteriaCase{
            "maximum_time_ends_it", kTemp, kSafety | kTimeLimit, {true, false, 20.0, 80.0}, 10},
        CriteriaCase{"limits_off_without_the_safety",
                     kTemp,
                     kTimeLimit | kGrainLimit,
                     {true, false, 20.0, 105.0},
                     -1},
        CriteriaCase{"grain_temperature_limit_ends_it",
                     kMoist,
                     kSafety | kGrainLimit,
                     {true, false, 20.0, 100.0},
                     1}),
    [](const auto& info) { return info.param.name; });

struct HeatCase {
  std::string name;
  int mc_mode_flags;
  int mc_config;
  double heat;
};

class HeatSplitTest : public BatchTest, public ::testing::WithParamInterface<HeatCase> {};

TEST_P(HeatSplitTest, DryingHeatFollowsTheSplitUnderMoistureControl) {
  const HeatCase& c = GetParam();
  Flags(c.mc_mode_flags);
  Put(image_.data(), f::kMcConfig, c.mc_config);
  model_.StartBatch(image_.data());
  model_.StepBatch(image_.data(), kFull);
  ASSERT_EQ(model_.BatchStage(), Stage::kHighHeat);
  EXPECT_DOUBLE_EQ(model_.HeatLevel(image_.data()), c.heat);
}

INSTANTIATE_TEST_SUITE_P(Splits, HeatSplitTest,
                         ::testing::Values(HeatCase{"full", kMoist, 0x91, 1.0},
                                           HeatCase{"two_thirds", kMoist, 0xA1, 2.0 / 3.0},
                                           HeatCase{"half", kMoist, 0xC1, 0.5},
                                           HeatCase{"time_ignores_the_split", kTime, 0xC1, 1.0}),
                         [](const auto& info) { return info.param.name; });

// The five-speed band: outer 0.6 %, inner 0.3 %, outer speed 6, inner 3,
// 25 at the setpoint (or 3 and 1 degrees in the temperature scheme).
struct StepCase {
  std::string name;
  bool moisture;
  int error;
  int speed;
};

class FiveSpeedTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(FiveSpeedTest, TheSpeedStepsByTheBand) {
  const StepCase& c = GetParam();
  std::array<std::uint8_t, f::kFrameSize> image{};
  const std::array<int, 5> band =
      c.moisture ? std::array{6, 3, 6, 3, 25} : std::array{3, 1, 6, 3, 25};
  for (int i = 0; i < 5; ++i) Put(image.data(), f::kMcStatus, band[i], i);
  EXPECT_EQ(FiveSpeedStep(image.data(), c.moisture, c.error), c.speed);
}

INSTANTIATE_TEST_SUITE_P(Bands, FiveSpeedTest,
                         ::testing::Values(
                             // Wetter grain slows the dryer, drier grain speeds it up.
                             StepCase{"moisture_on_setpoint", true, 0, 25},
                             StepCase{"moisture_inner_edge", true, 3, 25},
                             StepCase{"moisture_above_inner", true, 4, 22},
                             StepCase{"moisture_outer_edge", true, 6, 22},
                             StepCase{"moisture_above_outer", true, 7, 19},
                             StepCase{"moisture_below_inner", true, -4, 28},
                             StepCase{"moisture_below_outer", true, -7, 31},
                             // Hotter grain speeds it up: the signs turn round.
                             StepCase{"temperature_above_inner", false, 2, 28},
                             StepCase{"temperature_above_outer", false, 4, 31},
                             StepCase{"temperature_below_inner", false, -2, 22},
                             StepCase{"temperature_below_outer", false, -4, 19}),
                         [](const auto& info) { return info.param.name; });

TEST(SteerSpeedTest, WhichSchemesSteerTheMeterRoll) {
  std::array<std::uint8_t, f::kFrameSize> image{};
  ModeModel model;
  Put(image.data(), f::kMoistureSp, 155);
  Put(image.data(), f::kMrSpeedMed, 50);
  Put(image.data(), f::kMcState, 4);

  // Five-speed moisture with a band never set up (the setup's defaults,
  // around the medium speed), 2 % too wet: towards 50 - 6 = 44 %, two
  // percent a second at most.
  const auto wet = model.SteerSpeed(image.data(), 0.5, 17.5, 80.0, true, 1.0);
  ASSERT_TRUE(wet.has_value());
  EXPECT_NEAR(*wet, 0.48, 1e-9);
  EXPECT_NEAR(*model.SteerSpeed(image.data(), 0.45, 17.5, 80.0, true, 1.0), 0.44, 1e-9);
  EXPECT_EQ(model.SteerSpeed(image.data(), 0.5, 17.5, 80.0, false, 1.0).value_or(-1), 0.5)
      << "the rolls stand still: the speed waits";

  // Variable speed steers only in automatic; two speeds without it is the
  // operator's selected speed.
  Put(image.data(), f::kMcState, 3);
  EXPECT_FALSE(model.SteerSpeed(image.data(), 0.5, 17.5, 80.0, true, 1.0).has_value());
  Put(image.data(), f::kMcState, 0x83);
  EXPECT_LT(*model.SteerSpeed(image.data(), 0.5, 17.5, 80.0, true, 1.0), 0.5);
  Put(image.data(), f::kMcState, 1);
  EXPECT_FALSE(model.SteerSpeed(image.data(), 0.5, 17.5, 80.0, true, 1.0).has_value());
}

// Through the node, as the panel meets it.
Bytes WithCrc(Bytes b) {
  b.resize(b.size() + 2);
  common::Crc16Append(b.data(), b.size() - 2);
  return b;
}
// A command message with one-byte items at these offsets.
Bytes Command(const std::vector<std::pair<int, std::uint8_t>>& items) {
  Bytes b = {0, static_cast<std::uint8_t>(items.size())};
  for (const auto& [offset, value] : items) {
    b.insert(b.end(),
             {static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset), 1, value});
  }
  b[0] = static_cast<std::uint8_t>(b.size() + 2);
  return WithCrc(b);
}
const Bytes kIdle = {0x07, 0x00, 0x00, 0x00, 0x00, 0x91, 0xC0};
Bytes RunFor(DisplayNode& node, platform::Millis& now, int seconds) {
  now += seconds * 1000;
  node.TakeOutput(now);
  node.Receive(kIdle, now);
  return node.TakeOutput(now);
}

TEST(ModeNodeTest, TheFrameEchoesTheModeBytesAndTheBatchRunsToItsEnd) {
  Scenario s;
  s.drying_mode = 1;
  s.mc_mode_flags = 0x12;  // time criterion, dual plenum
  s.dry_timer = 300;
  s.lo_heat_timer = 300;
  s.cool_timer = 30;
  s.unload_timer = 30;
  DisplayNode node(s, nullptr, 0);
  platform::Millis now = 0;
  // What the setup sends for a staged batch dryer.
  node.Receive(Command({{8, 1}, {187, 0x06}, {257, 0x12}, {224, 0x81}}), now);
  Bytes frame = node.TakeOutput(now);
  ASSERT_EQ(frame.size(), f::kFrameSize);
  EXPECT_EQ(frame[8], 1);
  EXPECT_EQ(frame[187], 0x06);
  EXPECT_EQ(frame[257], 0x12);
  EXPECT_EQ(frame[224], 0x81);

  frame = RunFor(node, now, 290);
  EXPECT_EQ(frame[f::kDryTimerFlags.offset], 1);
  const auto high = f::DecodeField(frame.data(), f::kPlenumTemp1);
  EXPECT_NEAR(high, s.plenum_sp, 15);
  frame = RunFor(node, now, 290);
  EXPECT_EQ(frame[f::kLoHeatTimerFlags.offset], 1);
  EXPECT_LT(f::DecodeField(frame.data(), f::kPlenumTemp1), high - 30) << "low heat";
  EXPECT_EQ(node.Control("mode", now).rfind("ok drying_mode 1 mc_state 0x06", 0), 0u);
  frame = RunFor(node, now, 120);
  EXPECT_EQ(frame[f::kRunFlags.offset] & 0x40, 0) << "the batch is done, the dryer stops";
  EXPECT_EQ(frame[f::kMcValues.offset + 1], 1);
  EXPECT_NE(node.Control("mode", now).find("stage done"), std::string::npos);
}

TEST(ModeNodeTest, AFiveSpeedDryerStepsItsMeterRollByTheBand) {
  Scenario s;
  s.moisture_sp = 50;  // far below the grain: always beyond the outer band
  s.temp_sp = 20;      // far below the grain: hotter than the outer band
  DisplayNode node(s, nullptr, 0);
  platform::Millis now = 0;
  node.Receive(Command({{187, 4}}), now);
  Bytes frame = RunFor(node, now, 120);
  EXPECT_NEAR(f::DecodeField(frame.data(), f::kMrSpeed), (s.speed_med - 6) * 10, 2);
  // The temperature scheme with the band the five-speed setup sent, the
  // outer speed step 8: faster.
  node.Receive(Command({{187, 5}, {226, 3}, {227, 1}, {228, 8}, {229, 3}}), now);
  frame = RunFor(node, now, 120);
  EXPECT_NEAR(f::DecodeField(frame.data(), f::kMrSpeed), (s.speed_med + 8) * 10, 2);
}

}  // namespace
}  // namespace nodesim
