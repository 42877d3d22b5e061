// The real dryer against the simulator, publishing to a broker the test
// starts: a shutdown injected in the simulator wakes a subscriber with an
// alarm and the state shows it; a silent dryer raises an alarm too.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "broker_fixture.h"
#include "dryer_session.h"
#include "temp_panel_root.h"

namespace remote_mqtt {
namespace {

// Main I/O warning 5 as the English warnings file words it.
constexpr char kMainIoWarning5[] = "0E05 UNLOAD MOTOR OVERLOAD";

TEST(TelemetryEndToEndTest, AnInjectedShutdownReachesTheBrokerAsAnAlarmAndInTheState) {
  if (!TestBroker::Installed()) GTEST_SKIP() << kBrokerProgram << " is not installed";
  test_support::TempPanelRoot dir("mqtt_end_to_end");
  TestBroker broker(dir.Path("broker"));
  ASSERT_TRUE(broker.Start()) << broker.Log();
  TestSubscriber watcher(broker.Port());

  test_support::DryerSession::Options options;
  options.panel_arguments = {"--mqtt", broker.Url(), "--panel-id", "north-bin"};
  test_support::DryerSession session(options);
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(watcher.WaitFor(On("tellan/north-bin/status", "online")))
      << watcher.Seen() << session.Logs();

  ASSERT_EQ(session.Simulator().Ask("shutdown 14 5"), "ok shutdown node 14 warning 5");
  const auto alarm = watcher.WaitFor([](const Received& m) {
    return m.topic == "tellan/north-bin/alarm" &&
           nlohmann::json::parse(m.payload).at("kind") == "shutdown";
  });
  ASSERT_TRUE(alarm) << watcher.Seen() << session.Logs();
  EXPECT_EQ(alarm->qos, 1);
  const nlohmann::json event = nlohmann::json::parse(alarm->payload);
  EXPECT_EQ(event.at("node"), 14);
  EXPECT_EQ(event.at("node_name"), "MAIN I/O");
  EXPECT_EQ(event.at("warning"), 5);
  EXPECT_EQ(event.at("text"), kMainIoWarning5);

  const auto state = watcher.WaitFor([](const Received& m) {
    if (m.topic != "tellan/north-bin/state") return false;
    const nlohmann::json json = nlohmann::json::parse(m.payload);
    return json.at("warning").is_object() && json.at("warning").at("node") == 14;
  });
  ASSERT_TRUE(state) << watcher.Seen();
  const nlohmann::json figures = nlohmann::json::parse(state->payload);
  EXPECT_EQ(figures.at("panel_id"), "north-bin");
  EXPECT_EQ(figures.at("warning").at("text"), kMainIoWarning5);

  // The dryer falls silent: about ten seconds later the panel has lost it,
  // and that wakes the operator too.
  session.Simulator().Ask("silent");
  const auto lost = watcher.WaitFor([](const Received& m) {
    return m.topic == "tellan/north-bin/alarm" &&
           nlohmann::json::parse(m.payload).at("kind") == "link_lost";
  });
  ASSERT_TRUE(lost) << watcher.Seen() << session.Logs();
  EXPECT_EQ(lost->qos, 1);

  // A clean end says so itself (the will is for a lost connection).
  EXPECT_TRUE(session.Quit());
  EXPECT_TRUE(watcher.WaitFor(On("tellan/north-bin/status", "offline"))) << watcher.Seen();
}

}  // namespace
}  // namespace remote_mqtt
