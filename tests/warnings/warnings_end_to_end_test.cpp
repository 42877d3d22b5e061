// A shutdown from the simulated dryer through the real panel, driven as an
// operator and a service technician would through the automation channel:
// the warning window with its English text and help, then, after the panel
// was restarted, the history and its copy on the flash drive.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "child_process.h"
#include "dryer_session.h"

namespace {

using namespace std::chrono_literals;
using test_support::AutomationClient;
using test_support::Eventually;

std::string Click(int id) {
  return "click " + std::to_string(id);
}

// The panel's answer to `ask` becomes `expected` within a few exchanges.
::testing::AssertionResult Shows(AutomationClient& panel, const std::string& ask,
                                 const std::string& expected) {
  std::string last;
  if (Eventually([&] { return (last = panel.Ask(ask)) == expected; }, 15s)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << ask << " answered \"" << last << "\"";
}

// The warning text of Main I/O warning 5 in the English warnings file.
constexpr char kMainIoWarning5[] = "0E05 UNLOAD MOTOR OVERLOAD";

// Starts the panel against the simulator, which then stops the dryer with
// Main I/O warning 5, and waits for the warning window.
::testing::AssertionResult StartAndShutDown(test_support::DryerSession& session) {
  if (::testing::AssertionResult started = session.Start(); !started) return started;
  const std::string injected = session.Simulator().Ask("shutdown 14 5");
  if (injected != "ok shutdown node 14 warning 5") {
    return ::testing::AssertionFailure() << "nodesim: " << injected;
  }
  if (::testing::AssertionResult shown = Shows(session.Panel(), "visible WARNING_WINDOW", "ok 1");
      !shown) {
    return shown << "\n" << session.Logs();
  }
  return ::testing::AssertionSuccess();
}

TEST(WarningsEndToEndTest, AnInjectedShutdownShowsItsWarningAndItsHelp) {
  test_support::DryerSession session;
  ASSERT_TRUE(StartAndShutDown(session));
  AutomationClient& panel = session.Panel();
  EXPECT_EQ(panel.Ask("text WARNING_WINDOW"), "ok  WARNING - DRYER SHUTTING DOWN! - 05");

  // HELP: the animation's picture (no failure box) and the steps.
  ASSERT_EQ(panel.Ask(Click(34884)), "ok");
  EXPECT_NE(panel.Ask("box").rfind("ok ", 0), 0u) << "a picture failed to load";
  const std::string help = panel.Ask("list 1225");
  EXPECT_EQ(help.rfind(std::string("ok -1|") + kMainIoWarning5 + "|", 0), 0u) << help;
  ASSERT_EQ(panel.Ask(Click(1224)), "ok");

  // The dryer restarts: the window goes.
  ASSERT_EQ(session.Simulator().Ask("clear"), "ok shutdown cleared");
  EXPECT_TRUE(Shows(panel, "visible WARNING_WINDOW", "ok 0"));
  EXPECT_TRUE(session.Quit());
}

// The history screen opens from the view selection's HISTORY button
// (36901).
TEST(WarningsEndToEndTest, AfterARestartTheHistoryListsTheShutdownAndCopiesItToUsb) {
  test_support::DryerSession session;
  ASSERT_TRUE(StartAndShutDown(session));
  AutomationClient& panel = session.Panel();
  ASSERT_EQ(session.Simulator().Ask("clear"), "ok shutdown cleared");
  ASSERT_TRUE(Shows(panel, "visible WARNING_WINDOW", "ok 0"));

  ASSERT_TRUE(session.RestartPanel());
  ASSERT_EQ(panel.Ask(Click(34820)), "ok");  // VIEW
  ASSERT_TRUE(Shows(panel, "visible VIEW_SELECTION_WINDOW", "ok 1"));
  ASSERT_EQ(panel.Ask(Click(36901)), "ok");  // HISTORY
  const std::string list = panel.Ask("list 1105");
  // The channel writes the tab between a row's cells as a backslash and a t.
  EXPECT_EQ(list.rfind(std::string("ok -1|") + kMainIoWarning5 + "\\tMAIN I/O\\t", 0), 0u) << list;
  EXPECT_EQ(list.find('|', 6), std::string::npos) << "one shutdown, one row: " << list;

  std::filesystem::create_directories(session.Root().Usb());
  ASSERT_EQ(panel.Ask(Click(1110)), "ok");  // COPY TO USB
  ASSERT_EQ(panel.Ask("press Yes"), "ok");
  std::ifstream file(session.Root().Usb() + "/DryerShutdownHistory.txt");
  std::string line;
  ASSERT_TRUE(std::getline(file, line));
  EXPECT_EQ(line.rfind(std::string(kMainIoWarning5) + ";MAIN I/O;", 0), 0u) << line;
  EXPECT_FALSE(std::getline(file, line));

  ASSERT_EQ(panel.Ask(Click(1107)), "ok");  // EXIT
  EXPECT_TRUE(session.Quit());
}

}  // namespace
