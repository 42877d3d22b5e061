// The setup screens in the real program against the simulated dryer:
// what the operator sees, and one setpoint on its whole road from a touch
// to the command message, the dryer's echo and the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "child_process.h"
#include "dryer_session.h"
#include "reference_image.h"
#include "setup/drying_mode_dialog.h"
#include "setup/menu_targets.h"
#include "setup/temperature_keypad.h"
#include "setup/temperature_setup.h"
#include "setup/timer_keypad.h"
#include "setup/timer_setup.h"
#include "shell/main_window.h"

namespace {

using namespace std::chrono_literals;
using test_support::Eventually;
using test_support::ReadTextFile;

// As the shell's screen test: any changed text, colour or place shows;
// antialiasing from another FreeType build does not.
constexpr int kChannelTolerance = 16;
constexpr int kPlenum1Button = 34853;

std::string Click(int control_id) {
  return "click " + std::to_string(control_id);
}

// How many command messages the simulator logged with `item` ("69=B4 00").
int CountInLog(const std::string& log, const std::string& item) {
  int n = 0;
  for (std::size_t at = log.find(item); at != std::string::npos; at = log.find(item, at + 1)) {
    ++n;
  }
  return n;
}

// nodesim's status report (four lines).
std::string SimulatorStatus(test_support::AutomationClient& simulator) {
  return simulator.AskLines("status", 4);
}

// The simulator's count of answered messages, from its status report.
long Answers(test_support::AutomationClient& simulator) {
  const std::string status = SimulatorStatus(simulator);
  const std::size_t at = status.find("answers ");
  return at == std::string::npos ? -1 : std::stol(status.substr(at + 8));
}

bool Matches(test_support::DryerSession& session, const char* reference) {
  const std::optional<platform::draw::Surface> screen = session.Shot();
  return screen && test_support::MatchesReference(*screen, reference, kChannelTolerance);
}

// Every plenum at 170 F, so that 180 is a change the dryer must echo.
test_support::DryerSession::Options PlenumsAt170() {
  test_support::DryerSession::Options options;
  options.simulator_settings = {"--seed=1", "--plenum-sp=170"};
  return options;
}

TEST(SetupSessionTest, PlenumOneSetpointReachesTheDryerOnceAndShowsBack) {
  test_support::DryerSession session(PlenumsAt170());
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  test_support::AutomationClient& simulator = session.Simulator();
  const std::string sim_log = session.Root().Path("nodesim.log");

  // TEMPS, plenum 1, keys 1 8 0, ACCEPT.
  ASSERT_EQ(panel.Ask(Click(shell::kCmdTemps)), "ok");
  ASSERT_EQ(panel.Ask("visible TEMP_SELECT_WINDOW"), "ok 1");
  ASSERT_EQ(panel.Ask(Click(kPlenum1Button)), "ok");
  for (int digit : {1, 8, 0}) {
    ASSERT_EQ(panel.Ask(Click(setup::kTemperatureDigits[digit])), "ok");
  }
  EXPECT_TRUE(Matches(session, "setup/references/temperature_keypad.png"));
  ASSERT_EQ(panel.Ask(Click(setup::kTemperatureAccept)), "ok");

  // The command message carries offset 69 = 180, low byte first.
  EXPECT_TRUE(Eventually([&] { return CountInLog(ReadTextFile(sim_log), " 69=B4 00") >= 1; }, 5s))
      << session.Logs();
  EXPECT_TRUE(Eventually(
      [&] { return SimulatorStatus(simulator).find("(setpoint 180)") != std::string::npos; }, 5s));

  // The echo retires the item: further exchanges carry it no more.
  const int sent = CountInLog(ReadTextFile(sim_log), " 69=B4 00");
  const long answers = Answers(simulator);
  ASSERT_GT(answers, 0);
  ASSERT_TRUE(Eventually([&] { return Answers(simulator) >= answers + 4; }, 10s));
  EXPECT_EQ(CountInLog(ReadTextFile(sim_log), " 69=B4 00"), sent);
  EXPECT_LE(sent, 2) << "sent again after its echo";

  // The screen shows the echoed setpoint.
  EXPECT_TRUE(Matches(session, "setup/references/temps_after_entry.png"));
  EXPECT_TRUE(session.Quit());
}

TEST(SetupSessionTest, CelsiusEntryReachesTheDryerCorrected) {
  test_support::DryerSession session(PlenumsAt170());
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  const std::string sim_log = session.Root().Path("nodesim.log");
  // The dryer reports Celsius (bit 7 of panel_options).
  ASSERT_EQ(session.Simulator().Ask("set 266 128").rfind("ok", 0), 0u);
  ASSERT_EQ(panel.Ask(Click(shell::kCmdTemps)), "ok");
  panel.Ask("wait 2000");
  EXPECT_TRUE(Matches(session, "setup/references/temps_celsius.png"));

  // 82 C: 179 F checked, 181 F sent, which shows as 82 C again.
  ASSERT_EQ(panel.Ask(Click(kPlenum1Button)), "ok");
  for (int digit : {8, 2}) {
    ASSERT_EQ(panel.Ask(Click(setup::kTemperatureDigits[digit])), "ok");
  }
  ASSERT_EQ(panel.Ask(Click(setup::kTemperatureAccept)), "ok");
  EXPECT_TRUE(Eventually([&] { return CountInLog(ReadTextFile(sim_log), " 69=B5 00") >= 1; }, 5s))
      << session.Logs();
  EXPECT_TRUE(session.Quit());
}

TEST(SetupSessionTest, TimerScreenAndItsKeypad) {
  test_support::DryerSession session;
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  ASSERT_EQ(panel.Ask(Click(shell::kCmdTimers)), "ok");
  EXPECT_EQ(panel.Ask("visible TIMER_SELECT_WINDOW"), "ok 1");
  EXPECT_EQ(panel.Ask("visible DRYER_PIC_WINDOW"), "ok 0");
  panel.Ask("wait 2000");
  EXPECT_TRUE(Matches(session, "setup/references/timer_screen.png"));

  // The load delay's keypad, on 2:30 typed as 2, 3 0.
  ASSERT_EQ(panel.Ask(Click(setup::kTimers[0].control_id)), "ok");
  for (int id : {setup::kMinuteDigits[2], setup::kSecondDigits[3], setup::kSecondDigits[0]}) {
    ASSERT_EQ(panel.Ask(Click(id)), "ok");
  }
  EXPECT_TRUE(Matches(session, "setup/references/timer_keypad.png"));
  ASSERT_EQ(panel.Ask(Click(setup::kTimerAccept)), "ok");
  // Offsets 31 and 32: minutes, then seconds.
  const std::string sim_log = session.Root().Path("nodesim.log");
  EXPECT_TRUE(Eventually([&] { return CountInLog(ReadTextFile(sim_log), " 31=02 1E") >= 1; }, 5s))
      << session.Logs();
  ASSERT_EQ(panel.Ask(Click(setup::kTimerScreenExit)), "ok");
  EXPECT_EQ(panel.Ask("visible DRYER_PIC_WINDOW"), "ok 1");
  EXPECT_TRUE(session.Quit());
}

// STAGED BATCH sends its scheme at once; the mode itself reaches the dryer
// only after ACCEPT.
TEST(SetupSessionTest, StagedBatchChoiceSendsItsSchemeAtOnceAndTheModeOnAccept) {
  test_support::DryerSession session;
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  const std::string sim_log = session.Root().Path("nodesim.log");
  ASSERT_EQ(session.Simulator().Ask("set 8 0").rfind("ok", 0), 0u);  // continuous flow
  ASSERT_EQ(panel.Ask(Click(shell::kCmdSetup)), "ok");
  ASSERT_EQ(panel.Ask(Click(setup::kDryingModeButton)), "ok");
  ASSERT_EQ(panel.Ask(Click(1299)), "ok");  // STAGED BATCH
  EXPECT_TRUE(Eventually([&] { return CountInLog(ReadTextFile(sim_log), " 187=06") >= 1; }, 5s))
      << session.Logs();
  EXPECT_EQ(CountInLog(ReadTextFile(sim_log), " 8=01"), 0);
  ASSERT_EQ(panel.Ask(Click(1008)), "ok");  // ACCEPT
  EXPECT_TRUE(Eventually([&] { return CountInLog(ReadTextFile(sim_log), " 8=01") >= 1; }, 5s))
      << session.Logs();
  EXPECT_TRUE(session.Quit());
}

}  // namespace
