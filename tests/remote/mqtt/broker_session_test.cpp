// The telemetry against a real Mosquitto broker the test starts: what a
// subscriber sees when the panel publishes, dies, stops, and when the
// broker restarts.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "broker_fixture.h"
#include "remote/mqtt/fleet_telemetry.h"
#include "temp_panel_root.h"

namespace remote_mqtt {
namespace {

// Only the time differs from call to call, so a test recognises its own snapshot by "taken_at" in
// the payload.
remote::PanelSnapshot State(std::int64_t at) {
  remote::PanelSnapshot snapshot;
  snapshot.taken_at_unix = at;
  snapshot.link_ok = true;
  snapshot.plenums = {{1, 180, 185, true}};
  return snapshot;
}

// Gives each test a running broker of its own in a temporary directory. A skip or a failed start
// in SetUp keeps the test body from running, so the bodies may take a live broker_ for granted.
class BrokerSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TestBroker::Installed()) GTEST_SKIP() << kBrokerProgram << " is not installed";
    ASSERT_TRUE(broker_.Start()) << broker_.Log();
  }

  // Connects without TLS to the fixture's broker, so broker_ has to be started first. The caller
  // owns the result and so decides when the panel stops.
  std::unique_ptr<FleetTelemetry> Telemetry() {
    MqttOptions options;
    options.enabled = true;
    options.host = "127.0.0.1";
    options.port = broker_.Port();
    options.panel_id = "bin-7";
    auto telemetry = std::make_unique<FleetTelemetry>("bin-7", MakeMosquittoSession(options));
    telemetry->Start();
    return telemetry;
  }

  // Has to stay declared before broker_, whose initialiser takes its path from it. Destruction
  // runs the other way round, so the broker goes before its directory does.
  test_support::TempPanelRoot dir_{"mqtt_broker"};
  TestBroker broker_{dir_.Path("broker")};
};

TEST_F(BrokerSessionTest, StateIsRetainedForLaterSubscribersAndACleanStopSaysOffline) {
  TestSubscriber watcher(broker_.Port());
  std::unique_ptr<FleetTelemetry> telemetry = Telemetry();
  telemetry->OnSnapshot(State(500));
  // Waiting here proves that the broker has the state before the next subscriber joins; without
  // it, that one might be sent the live message, which does not carry the retain flag.
  ASSERT_TRUE(watcher.WaitFor(On("tellan/bin-7/state"))) << watcher.Seen() << broker_.Log();

  TestSubscriber later(broker_.Port(), "later-watcher");
  const auto state = later.WaitFor(On("tellan/bin-7/state"));
  ASSERT_TRUE(state) << later.Seen();
  EXPECT_TRUE(state->retain);
  const nlohmann::json json = nlohmann::json::parse(state->payload);
  EXPECT_EQ(json.at("panel_id"), "bin-7");
  EXPECT_EQ(json.at("taken_at"), 500);
  const auto status = later.WaitFor(On("tellan/bin-7/status"));
  ASSERT_TRUE(status) << later.Seen();
  EXPECT_EQ(status->payload, "online");
  EXPECT_TRUE(status->retain);

  // The second subscriber is still listening, so it sees "offline" arrive as a change after the
  // retained "online".
  telemetry->Stop();
  EXPECT_TRUE(later.WaitFor(On("tellan/bin-7/status", "offline"))) << later.Seen();
}

// A broker beyond the yard: TLS, checked against the authority given, and
// the panel known by its client certificate.
TEST_F(BrokerSessionTest, ReachesATlsBrokerWithItsClientCertificate) {
  // A second broker with its own directory, beside the one SetUp started. The watcher uses its
  // plain port and the telemetry its TLS port, so a state that arrives has crossed the TLS
  // listener.
  TestBroker tls_broker(dir_.Path("tls-broker"));
  std::string error;
  ASSERT_TRUE(tls_broker.AddTlsListener(&error)) << error;
  ASSERT_TRUE(tls_broker.Start()) << tls_broker.Log();
  TestSubscriber watcher(tls_broker.Port());

  // The settings go through the real argument parser rather than straight into MqttOptions, so the
  // mqtts URL and the certificate options are tested along the way.
  std::vector<std::string> args = {
      "--mqtt",      "mqtts://127.0.0.1:" + std::to_string(tls_broker.TlsPort()),
      "--panel-id",  "bin-7",
      "--mqtt-ca",   tls_broker.CaFile(),
      "--mqtt-cert", tls_broker.ClientCert(),
      "--mqtt-key",  tls_broker.ClientKey()};
  // The lookup answers null for each name, so no variable set on the test machine can change the
  // outcome.
  const auto options = TakeMqttOptions(
      args, [](const char*) -> const char* { return nullptr; }, "host");
  ASSERT_TRUE(options.ok()) << options.status();
  FleetTelemetry telemetry("bin-7", MakeMosquittoSession(*options));
  telemetry.Start();
  telemetry.OnSnapshot(State(600));
  const auto state = watcher.WaitFor(On("tellan/bin-7/state"));
  ASSERT_TRUE(state) << watcher.Seen() << tls_broker.Log();
  EXPECT_EQ(nlohmann::json::parse(state->payload).at("taken_at"), 600);
}

// A panel that dies (power cut, crash) cannot say goodbye: the broker
// publishes its last will.
TEST_F(BrokerSessionTest, TheBrokerSaysOfflineWhenThePanelDies) {
  // The telemetry is made in the child, after the fork: fork copies only the calling thread, so a
  // telemetry started earlier would have no running thread there.
  const pid_t panel = fork();
  ASSERT_GE(panel, 0);
  if (panel == 0) {
    std::unique_ptr<FleetTelemetry> telemetry = Telemetry();
    // A telemetry that never had a snapshot does not connect, and then the broker would hold no
    // will to publish.
    telemetry->OnSnapshot(State(1));
    // The child must not fall through into the parent's checks. The loop is there because pause
    // returns after a handled signal.
    for (;;) pause();
  }
  TestSubscriber watcher(broker_.Port());
  // Kept in a variable and asserted only after the kill: a failing ASSERT returns at once and
  // would leave the child running.
  const bool online = watcher.WaitFor(On("tellan/bin-7/status", "online")).has_value();
  // SIGKILL cannot be caught, so neither Stop nor a destructor runs in the child, and the
  // "offline" awaited below can only be the will.
  kill(panel, SIGKILL);
  waitpid(panel, nullptr, 0);
  ASSERT_TRUE(online) << watcher.Seen() << broker_.Log();
  ASSERT_TRUE(watcher.WaitFor(On("tellan/bin-7/status", "offline")))
      << watcher.Seen() << broker_.Log();
  // Retained: a phone that looks later learns it too.
  TestSubscriber later(broker_.Port(), "later-watcher");
  const auto status = later.WaitFor(On("tellan/bin-7/status"));
  ASSERT_TRUE(status) << later.Seen();
  EXPECT_EQ(status->payload, "offline");
  EXPECT_TRUE(status->retain);
}

// An alarm raised while the broker is away is not lost: it waits in the
// queue and goes once the panel has reconnected.
TEST_F(BrokerSessionTest, AnAlarmWaitsForTheRestartedBroker) {
  TestSubscriber watcher(broker_.Port());
  std::unique_ptr<FleetTelemetry> telemetry = Telemetry();
  telemetry->OnSnapshot(State(800));
  // The panel has to be connected before the broker stops, or the test would show a late first
  // connection instead of a reconnect.
  ASSERT_TRUE(watcher.WaitFor(On("tellan/bin-7/status", "online"))) << watcher.Seen();

  broker_.Stop();
  telemetry->OnAlarm({remote::AlarmKind::kLinkLost, 900, 0, "", 0, "NO COMMUNICATION"});
  // Taken while the broker is down, so nothing that arrives after the restart is counted in it.
  const std::size_t before = watcher.Count();
  ASSERT_TRUE(broker_.Start()) << broker_.Log();

  const auto alarm = watcher.WaitFor(On("tellan/bin-7/alarm"), before);
  ASSERT_TRUE(alarm) << watcher.Seen() << broker_.Log();
  EXPECT_EQ(alarm->qos, 1);
  // Unlike state and status, an alarm is an event: retained, it would be handed to later
  // subscribers as if it were new.
  EXPECT_FALSE(alarm->retain);
  const nlohmann::json json = nlohmann::json::parse(alarm->payload);
  EXPECT_EQ(json.at("kind"), "link_lost");
  EXPECT_EQ(json.at("at"), 900);
  EXPECT_EQ(telemetry->DroppedMessages(), 0u);
}

}  // namespace
}  // namespace remote_mqtt
