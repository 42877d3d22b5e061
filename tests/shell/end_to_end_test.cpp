// The real `dryer` program, headless, driven through its automation channel:
// alone (one instance per panel root) and against `nodesim` over a real
// pseudo-terminal. These run on the real clock, so they are kept short.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "automation_client.h"
#include "child_process.h"
#include "dryer_session.h"
#include "temp_panel_root.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::AutomationClient;
using test_support::ChildProcess;
using test_support::Eventually;
using test_support::ReadTextFile;

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(root_.Ok()); }

  std::vector<std::string> DryerArgs(const std::string& automation, const std::string& port) {
    std::vector<std::string> args = {test_support::DryerProgram()};
    for (const std::string& a : root_.ProgramArgs()) args.push_back(a);
    for (const std::string& a : {std::string("--port"), port, std::string("--headless"),
                                 std::string("--automation"), automation}) {
      args.push_back(a);
    }
    return args;
  }
  std::string Path(const std::string& name) const { return root_.Path(name); }

  test_support::TempPanelRoot root_{"shell_e2e"};
};

TEST_F(EndToEndTest, ASecondStartOnTheSameRootExitsAndLeavesTheFirstRunning) {
  ChildProcess first(DryerArgs(Path("first.sock"), Path("no-such-port")), {}, Path("first.log"));
  ASSERT_TRUE(first.Started());
  AutomationClient panel;
  ASSERT_TRUE(panel.Connect(Path("first.sock"), 10s)) << ReadTextFile(Path("first.log"));
  ASSERT_EQ(panel.Ask("visible DRYER_PIC_WINDOW"), "ok 1");

  ChildProcess second(DryerArgs(Path("second.sock"), Path("no-such-port")), {}, Path("second.log"));
  EXPECT_EQ(second.Wait(10s), std::optional<int>(0));
  EXPECT_FALSE(std::filesystem::exists(Path("second.sock")));

  EXPECT_EQ(panel.Ask("visible TELLAN_DRYER_MAIN"), "ok 1");
  EXPECT_EQ(panel.Ask("quit"), "ok");
  EXPECT_EQ(first.Wait(10s), std::optional<int>(0));
}

TEST(EndToEndSimulatorTest, PanelTalksToTheSimulatorShowsItsShutdownAndResyncsAfterSilence) {
  test_support::DryerSession session;
  ASSERT_TRUE(session.Start());
  AutomationClient& panel = session.Panel();
  AutomationClient& control = session.Simulator();
  EXPECT_EQ(panel.Ask("visible DRYER_PIC_WINDOW"), "ok 1");
  EXPECT_EQ(panel.Ask("visible AVERAGE_VALUES_WINDOW"), "ok 1");
  EXPECT_EQ(panel.Ask("visible WARNING_WINDOW"), "ok 0");

  // A shutdown reaches the panel only through accepted frames.
  EXPECT_EQ(control.Ask("shutdown 14 5").rfind("ok", 0), 0u);
  EXPECT_TRUE(Eventually([&] { return panel.Ask("visible WARNING_WINDOW") == "ok 1"; }, 3s));
  EXPECT_NE(panel.Ask("text WARNING_WINDOW"), "ok  CONNECTION TO DRYER LOST!");
  control.Ask("clear");
  EXPECT_TRUE(Eventually([&] { return panel.Ask("visible WARNING_WINDOW") == "ok 0"; }, 3s));

  // Silence: about ten seconds later the connection is lost, and the panel
  // asks the node to resynchronise.
  const auto silent_at = Clock::now();
  control.Ask("silent");
  EXPECT_TRUE(Eventually([&] { return panel.Ask("visible WARNING_WINDOW") == "ok 1"; }, 14s));
  const auto lost_after = Clock::now() - silent_at;
  EXPECT_GE(lost_after, 8s);
  EXPECT_EQ(panel.Ask("text WARNING_WINDOW"), "ok  CONNECTION TO DRYER LOST!");
  const std::string sim_log = session.Root().Path("nodesim.log");
  EXPECT_TRUE(Eventually(
      [&] { return ReadTextFile(sim_log).find("resync message") != std::string::npos; }, 3s));

  // The node answers again: the panel takes its frames and the window goes.
  control.Ask("normal");
  EXPECT_TRUE(Eventually([&] { return panel.Ask("visible WARNING_WINDOW") == "ok 0"; }, 3s));
  EXPECT_TRUE(session.Shot());
  EXPECT_TRUE(session.Quit());
}

}  // namespace
