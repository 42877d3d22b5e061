#include "nodesim/plant_model.h"

#include <gtest/gtest.h>

#include <vector>

#include "link/status_frame.h"
#include "nodesim/display_node.h"

namespace nodesim {
namespace {

namespace f = dryer_link;

constexpr double kDt = 0.1;
constexpr double kAmbient = 60.0;
constexpr PlantModel::Air kHeating{true, true};
constexpr PlantModel::Air kFanOnly{true, false};
constexpr PlantModel::Air kStill{false, false};

// Steps one plenum for `seconds` and returns its readings, one a second.
std::vector<double> RunPlenum(PlantModel& plant, PlantModel::Air air, double seconds) {
  std::vector<double> readings;
  double reading = 0;
  for (int tick = 1; tick <= static_cast<int>(seconds / kDt); ++tick) {
    reading = plant.StepPlenum(0, 180.0, air, kDt);
    if (tick % 10 == 0) readings.push_back(reading);
  }
  return readings;
}

// Steps the grain for `seconds` behind plenums at 180 F.
void RunGrain(PlantModel& plant, double speed, double air, bool discharging, double seconds) {
  for (int tick = 0; tick < static_cast<int>(seconds / kDt); ++tick) {
    plant.StepGrain(180.0, air, speed, discharging, kDt);
  }
}

TEST(PlantModelTest, PlenumSettlesOnItsSetpointAsAFirstOrderLagWithNoise) {
  PlantModel plant(kAmbient, 22.0, 1);
  const std::vector<double> warming = RunPlenum(plant, kHeating, 15 * 60);
  // One time constant in: about 63 % of the way from 60 to 180, not a jump.
  EXPECT_NEAR(warming[static_cast<std::size_t>(PlantModel::kHeatTau) - 1], 60 + 120 * 0.632, 6);
  // Settled: near the setpoint, never far from it, and not a flat line.
  double lowest = 1e9, highest = -1e9, sum = 0;
  for (std::size_t s = warming.size() - 300; s < warming.size(); ++s) {
    lowest = std::min(lowest, warming[s]);
    highest = std::max(highest, warming[s]);
    sum += warming[s];
  }
  EXPECT_NEAR(sum / 300, 180.0, 1.0);
  EXPECT_GT(lowest, 175.0);
  EXPECT_LT(highest, 185.0);
  EXPECT_GT(highest - lowest, 0.5);
}

TEST(PlantModelTest, FasterRollsGiveWetterAndCoolerGrain) {
  struct Case {
    double slow, fast;
  };
  for (const Case c : {Case{0.3, 0.5}, Case{0.5, 0.8}, Case{0.2, 1.0}}) {
    PlantModel slow(kAmbient, 22.0, 3);
    PlantModel fast(kAmbient, 22.0, 3);
    RunGrain(slow, c.slow, 1.0, true, 2 * 3600);
    RunGrain(fast, c.fast, 1.0, true, 2 * 3600);
    SCOPED_TRACE(testing::Message() << c.slow << " vs " << c.fast);
    EXPECT_GT(fast.MoistureOut(), slow.MoistureOut() + 1.0);
    EXPECT_LT(fast.GrainTempOut(), slow.GrainTempOut() - 3.0);
    // Both are dried and warmed at all, and neither below the floor.
    EXPECT_LT(fast.MoistureOut(), fast.MoistureIn());
    EXPECT_GT(slow.MoistureOut(), 10.0);
    EXPECT_GT(fast.GrainTempOut(), fast.Ambient() + 10.0);
  }
}

TEST(PlantModelTest, ShutdownStopsTheHeatAndTheGrainStands) {
  PlantModel plant(kAmbient, 22.0, 5);
  RunPlenum(plant, kHeating, 30 * 60);
  RunGrain(plant, 0.5, 1.0, true, 30 * 60);
  const double moisture = plant.MoistureOut();
  const double grain_temp = plant.GrainTempOut();

  // Burners out, fans cooling the plenum: down to the outside air.
  const std::vector<double> cooling = RunPlenum(plant, kFanOnly, 10 * 60);
  EXPECT_LT(cooling.back(), kAmbient + 2.0);
  for (std::size_t s = 1; s < cooling.size(); ++s) ASSERT_LE(cooling[s], cooling[s - 1] + 1e-9);
  // Without a fan the plenum stands warm much longer.
  PlantModel still(kAmbient, 22.0, 5);
  RunPlenum(still, kHeating, 30 * 60);
  EXPECT_GT(RunPlenum(still, kStill, 10 * 60).back(), kAmbient + 40.0);

  // No air, no discharge: the grain at the sensor keeps its moisture and cools.
  RunGrain(plant, 0.5, 0.0, false, 30 * 60);
  EXPECT_DOUBLE_EQ(plant.MoistureOut(), moisture);
  EXPECT_LT(plant.GrainTempOut(), grain_temp - 10.0);
  EXPECT_GT(plant.GrainTempOut(), plant.Ambient());
}

TEST(PlantModelTest, TheNightCoolsAndWarmsAgainAndTheScriptRunsOnce) {
  PlantModel plant(kAmbient, 22.0, 9);
  std::vector<std::pair<double, PlantModel::Event>> events;
  // The outside air's mean per hour of the night.
  std::vector<double> hourly(static_cast<std::size_t>(PlantModel::kNightSeconds / 3600));
  for (int tick = 0; tick < static_cast<int>(PlantModel::kNightSeconds / kDt); ++tick) {
    const PlantModel::Event e = plant.Advance(kDt);
    if (e != PlantModel::Event::kNone) events.emplace_back(plant.Seconds(), e);
    hourly[static_cast<std::size_t>(tick * kDt / 3600)] += plant.Ambient() / (3600 / kDt);
  }
  EXPECT_NEAR(hourly.front(), kAmbient - 1.0, 1.5);
  EXPECT_NEAR(hourly[5], kAmbient - PlantModel::kAmbientSwing, 1.5);
  EXPECT_NEAR(hourly.back(), kAmbient - 1.0, 1.5);
  for (std::size_t h = 1; h < 5; ++h) EXPECT_LT(hourly[h], hourly[h - 1]) << h;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].second, PlantModel::Event::kGrainSupplyOff);
  EXPECT_NEAR(events[0].first, PlantModel::kGrainSupplyOffAt, kDt);
  EXPECT_EQ(events[1].second, PlantModel::Event::kRestart);
  EXPECT_NEAR(events[1].first, PlantModel::kRestartAt, kDt);
}

TEST(PlantModelTest, SameSeedSameCurvesOtherSeedOther) {
  auto run = [](std::uint32_t seed) {
    PlantModel plant(kAmbient, 22.0, seed);
    std::vector<double> curve;
    for (int s = 0; s < 600; ++s) {
      plant.Advance(1.0);
      const double plenum = plant.StepPlenum(0, 180.0, kHeating, 1.0);
      plant.StepGrain(plenum, 1.0, 0.5, true, 1.0);
      curve.push_back(plenum + plant.MoistureOut() + plant.GrainTempOut() + plant.Ambient());
    }
    return curve;
  };
  EXPECT_EQ(run(4), run(4));
  EXPECT_NE(run(4), run(5));
}

// The whole dryer on a night's run: warm and discharging, stopped by the
// out-of-grain shutdown after the supply fails, running again after the
// restart.
TEST(PlantModelTest, TheDryerRunsTheNightsShutdownAndRestart) {
  Scenario s;
  s.night = true;
  DisplayNode node(s, nullptr, 0);
  auto at = [&node](double seconds) {
    node.TakeOutput(static_cast<platform::Millis>(seconds * 1000));
    return node.Image();
  };
  auto plenum = [](const auto& image) { return f::DecodeField(image.data(), f::kPlenumTemp1); };

  const auto before = at(PlantModel::kGrainSupplyOffAt - 60);
  EXPECT_NEAR(plenum(before), 180, 4);
  EXPECT_EQ(f::DecodeField(before.data(), f::kShutdownWarningId), 0);
  EXPECT_GT(f::DecodeField(before.data(), f::kMrSpeed), 0);

  const auto stopped = at(PlantModel::kRestartAt - 60);
  EXPECT_EQ(f::DecodeField(stopped.data(), f::kShutdownWarningId), s.oog_warning);
  EXPECT_EQ(f::DecodeField(stopped.data(), f::kShutdownNodeId), s.oog_node);
  EXPECT_EQ(f::DecodeField(stopped.data(), f::kRunFlags) & 0x40, 0);
  EXPECT_LT(plenum(stopped), 120);
  EXPECT_EQ(f::DecodeField(stopped.data(), f::kMrSpeed), 0);

  const auto again = at(PlantModel::kRestartAt + 20 * 60);
  EXPECT_EQ(f::DecodeField(again.data(), f::kShutdownWarningId), 0);
  EXPECT_EQ(f::DecodeField(again.data(), f::kRunFlags) & 0x40, 0x40);
  EXPECT_NEAR(plenum(again), 180, 4);
  EXPECT_GT(f::DecodeField(again.data(), f::kMrSpeed), 0);
}

}  // namespace
}  // namespace nodesim
