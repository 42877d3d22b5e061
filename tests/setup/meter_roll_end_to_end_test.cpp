// The meter roll screen in the real `dryer` against `nodesim` over a real
// pseudo-terminal: the knob on the control panel opens it, turning the knob
// moves its working values, and ACCEPT hands the dryer the changed speed
// once. Real clock: the waits are conditions with generous limits.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "child_process.h"
#include "dryer_session.h"

namespace {

using namespace std::chrono_literals;
using test_support::Eventually;
using test_support::ReadTextFile;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

TEST(MeterRollEndToEndTest, TheKnobOpensTheScreenAndAcceptSendsTheChangeOnce) {
  test_support::DryerSession::Options options;
  // Basic scheme in automatic: the two-speed gauge, no learning question.
  options.simulator_settings = {"--seed=1", "--mc-state=129", "--speed-low=30"};
  test_support::DryerSession session(options);
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  test_support::AutomationClient& dryer = session.Simulator();
  const std::string log = session.Root().Path("nodesim.log");

  ASSERT_EQ(dryer.Ask("knob").rfind("ok", 0), 0u);
  ASSERT_TRUE(Eventually([&] { return panel.Ask("text 1043") == "ok ACCEPT"; }, 5s))
      << session.Logs();
  // The knob adjusts: the on-screen buttons are off.
  EXPECT_EQ(panel.Ask("state 1047"), "ok visible=1 enabled=0 checked=0 pressed=0");
  // The screen asked for the speed at the setpoint: it went out at 161.
  EXPECT_TRUE(Eventually([&] { return Count(ReadTextFile(log), " 161=") >= 1; }, 5s));

  // The operator turns the knob: the node reports the low speed 35 at 162.
  ASSERT_EQ(dryer.Ask("set 162 35").rfind("ok", 0), 0u);
  panel.Ask("wait 1500");
  ASSERT_EQ(panel.Ask("click 1043"), "ok");
  EXPECT_TRUE(Eventually([&] { return Count(ReadTextFile(log), " 158=23") >= 1; }, 5s));
  panel.Ask("wait 3000");
  const std::string sent = ReadTextFile(log);
  EXPECT_EQ(Count(sent, " 158="), 1) << "the change reaches the dryer once:\n" << sent;
  // No phantom knob press: the screen stays closed.
  EXPECT_NE(panel.Ask("text 1043"), "ok ACCEPT");

  // A second press opens it again.
  dryer.Ask("knob");
  EXPECT_TRUE(Eventually([&] { return panel.Ask("text 1043") == "ok ACCEPT"; }, 5s));
  EXPECT_TRUE(session.Quit());
}

}  // namespace
