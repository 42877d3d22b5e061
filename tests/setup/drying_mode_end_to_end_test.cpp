// The drying mode chosen and set up through the setup menu of the real
// `dryer`, against `nodesim` over a real pseudo-terminal: the dryer's frame
// carries the bytes the dialogs sent, the panel shows them back, and a
// staged batch runs its stages. Real clock: the waits are conditions with
// generous limits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "child_process.h"
#include "dryer_session.h"

namespace {

using namespace std::chrono_literals;
using test_support::Eventually;

std::string Click(int control_id) {
  return "click " + std::to_string(control_id);
}

// Controls pressed on the way.
constexpr int kSetup = 34819;
constexpr int kDryingModeButton = 34865;
constexpr int kContinuousFlow = 1298;
constexpr int kStagedBatch = 1299;
constexpr int kBatchMark = 1046;
constexpr int kMoistureControlSetup = 1300;
constexpr int kFlowMoisture = 1309;
constexpr int kFlowAutoCentering = 1316;
constexpr int kBatchTime = 1311;
constexpr int kAccept = 1008;

TEST(DryingModeEndToEndTest, ModesChosenInTheSetupMenuRunInTheDryer) {
  test_support::DryerSession::Options options;
  // A running continuous-flow dryer on two-speed temperature control, with
  // batch stages short enough to watch.
  options.simulator_settings = {"--seed=1",      "--mode=0",         "--mc-state=1",
                                "--dry-timer=4", "--cool-timer=300", "--unload-timer=60"};
  test_support::DryerSession session(options);
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  test_support::AutomationClient& dryer = session.Simulator();
  const auto dryer_shows = [&](const std::string& part) {
    return Eventually([&] { return dryer.Ask("mode").find(part) != std::string::npos; }, 10s);
  };

  // Continuous flow, moisture based with five speeds and auto centering.
  ASSERT_EQ(panel.Ask(Click(kSetup)), "ok");
  ASSERT_EQ(panel.Ask(Click(kDryingModeButton)), "ok");
  ASSERT_EQ(panel.Ask(Click(kContinuousFlow)), "ok");
  ASSERT_EQ(panel.Ask(Click(kMoistureControlSetup)), "ok");
  ASSERT_EQ(panel.Ask(Click(kFlowMoisture)), "ok");
  ASSERT_EQ(panel.Ask(Click(kFlowAutoCentering)), "ok");
  ASSERT_EQ(panel.Ask(Click(kAccept)), "ok");  // ends the setup and the selection
  EXPECT_TRUE(dryer_shows("drying_mode 0 mc_state 0x04 mc_config 0x80")) << dryer.Ask("mode");

  // Staged batch ending by time.
  ASSERT_EQ(panel.Ask(Click(kDryingModeButton)), "ok");
  ASSERT_EQ(panel.Ask(Click(kStagedBatch)), "ok");
  ASSERT_EQ(panel.Ask(Click(kMoistureControlSetup)), "ok");
  ASSERT_EQ(panel.Ask(Click(kBatchTime)), "ok");
  ASSERT_EQ(panel.Ask(Click(kAccept)), "ok");
  // TIME clears bits 1, 2 and 7 of the batch scheme 6.
  EXPECT_TRUE(dryer_shows("drying_mode 1 mc_state 0x00 mc_config 0x80 mc_mode_flags 0x10"))
      << dryer.Ask("mode");

  // The selection opened again marks staged batch.
  ASSERT_EQ(panel.Ask(Click(kDryingModeButton)), "ok");
  EXPECT_EQ(panel.Ask("state " + std::to_string(kBatchMark)),
            "ok visible=1 enabled=1 checked=1 pressed=0");
  ASSERT_EQ(panel.Ask(Click(kAccept)), "ok");

  // The 4 s dry timer runs out and the batch cools.
  EXPECT_TRUE(dryer_shows("stage cool")) << dryer.Ask("mode");
  EXPECT_TRUE(session.Quit());
}

}  // namespace
