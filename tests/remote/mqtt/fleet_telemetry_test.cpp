// The telemetry's queue and thread against a broker session the test
// drives: what is published, in which order, and what waits or is dropped
// while there is no connection.
#include "remote/mqtt/fleet_telemetry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>

namespace remote_mqtt {
namespace {

using namespace std::chrono_literals;

class FakeSession final : public BrokerSession {
 public:
  void Start(const Publication& will, std::function<void(bool)> on_connection) override {
    bool connected = false;
    {
      std::lock_guard lock(mutex_);
      will_ = will;
      on_connection_ = on_connection;
      connected = connected_;
      changed_.notify_all();
    }
    // A broker that is up answers at once.
    if (connected) on_connection(true);
  }
  PublishResult Publish(const Publication& message) override {
    std::lock_guard lock(mutex_);
    if (!connected_) return PublishResult::kNoConnection;
    published_.push_back(message);
    changed_.notify_all();
    return PublishResult::kSent;
  }
  void Stop(const Publication& last) override {
    std::lock_guard lock(mutex_);
    stopped_with_ = last;
  }

  // As the session's own thread would tell it.
  void SetConnected(bool connected) {
    std::function<void(bool)> tell;
    {
      std::lock_guard lock(mutex_);
      connected_ = connected;
      tell = on_connection_;
    }
    if (tell) tell(connected);
  }
  // The publications once there are `count` of them (a failure after a
  // generous bound, so a hang shows as a failed test).
  std::vector<Publication> WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    const bool enough = changed_.wait_for(lock, 10s, [&] { return published_.size() >= count; });
    EXPECT_TRUE(enough) << "only " << published_.size() << " of " << count << " published";
    return published_;
  }
  // Waits until the session was started (the telemetry's first message).
  void WaitStarted() {
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(changed_.wait_for(lock, 10s, [&] { return bool(on_connection_); }));
  }
  std::vector<Publication> Published() {
    std::lock_guard lock(mutex_);
    return published_;
  }
  Publication Will() {
    std::lock_guard lock(mutex_);
    return will_;
  }
  Publication StoppedWith() {
    std::lock_guard lock(mutex_);
    return stopped_with_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool connected_ = false;
  std::function<void(bool)> on_connection_;
  std::vector<Publication> published_;
  Publication will_;
  Publication stopped_with_;
};

remote::PanelSnapshot State(std::int64_t at, int plenum_temperature = 180) {
  remote::PanelSnapshot snapshot;
  snapshot.taken_at_unix = at;
  snapshot.link_ok = true;
  snapshot.plenums = {{1, plenum_temperature, 180, true}};
  return snapshot;
}

remote::RemoteAlarm Shutdown(std::int64_t at) {
  return {remote::AlarmKind::kShutdown, at, 14, "Main I/O", 5, "HIGH LIMIT"};
}

const Publication kOnline{"tellan/bin-3/status", "online", 1, true};

struct FleetTelemetryTest : ::testing::Test {
  FleetTelemetryTest() {
    auto owned = std::make_unique<FakeSession>();
    session = owned.get();
    telemetry = std::make_unique<FleetTelemetry>("bin-3", std::move(owned), 4);
    telemetry->Start();
  }
  FakeSession* session;
  std::unique_ptr<FleetTelemetry> telemetry;
};

TEST_F(FleetTelemetryTest, OnlineThenRetainedStateAndQosOneAlarmWithThePanelId) {
  session->SetConnected(true);
  telemetry->OnSnapshot(State(100));
  telemetry->OnAlarm(Shutdown(101));
  const std::vector<Publication> sent = session->WaitFor(3);
  EXPECT_EQ(session->Will(), (Publication{"tellan/bin-3/status", "offline", 1, true}));
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], kOnline);

  EXPECT_EQ(sent[1].topic, "tellan/bin-3/state");
  EXPECT_TRUE(sent[1].retain);
  EXPECT_EQ(sent[1].qos, 0);
  EXPECT_EQ(nlohmann::json::parse(sent[1].payload).at("panel_id"), "bin-3");

  EXPECT_EQ(sent[2].topic, "tellan/bin-3/alarm");
  EXPECT_FALSE(sent[2].retain);
  EXPECT_EQ(sent[2].qos, 1);
  const nlohmann::json alarm = nlohmann::json::parse(sent[2].payload);
  EXPECT_EQ(alarm.at("kind"), "shutdown");
  EXPECT_EQ(alarm.at("node_name"), "Main I/O");
  EXPECT_EQ(alarm.at("text"), "HIGH LIMIT");

  telemetry->Stop();
  EXPECT_EQ(session->StoppedWith(), (Publication{"tellan/bin-3/status", "offline", 1, true}));
}

// The feed offers a snapshot every second; the broker hears of it when it
// changed, and at least once a minute when it did not.
TEST_F(FleetTelemetryTest, StateGoesOnChangeAndOncePerMinute) {
  session->SetConnected(true);
  telemetry->OnSnapshot(State(100));
  telemetry->OnSnapshot(State(101));       // the same figures
  telemetry->OnSnapshot(State(159));       // still within the minute
  telemetry->OnSnapshot(State(160, 181));  // changed
  telemetry->OnSnapshot(State(219, 181));  // 59 s later, unchanged
  telemetry->OnSnapshot(State(220, 181));  // a minute after the last one sent
  const std::vector<Publication> sent = session->WaitFor(4);
  std::vector<std::int64_t> times;
  for (std::size_t i = 1; i < sent.size(); ++i) {
    times.push_back(nlohmann::json::parse(sent[i].payload).at("taken_at"));
  }
  EXPECT_EQ(times, (std::vector<std::int64_t>{100, 160, 220}));
}

// Nothing to say, nothing said: a panel that ends before its first figures
// (a second instance) never tells the broker it went offline.
TEST_F(FleetTelemetryTest, APanelThatNeverHadFiguresNeverConnects) {
  session->SetConnected(true);
  telemetry->Stop();
  EXPECT_TRUE(session->Published().empty());
  EXPECT_EQ(session->Will(), Publication{});
  EXPECT_EQ(session->StoppedWith(), Publication{});
}

TEST_F(FleetTelemetryTest, WithoutABrokerItemsWaitAndTheQueueDropsStatesFirst) {
  telemetry->OnAlarm(Shutdown(1));
  for (int at = 2; at <= 7; ++at) telemetry->OnSnapshot(State(at * 100, at));
  telemetry->OnAlarm(Shutdown(800));
  // Four places: the alarms and the newest states stay.
  EXPECT_EQ(telemetry->DroppedMessages(), 4u);
  EXPECT_TRUE(session->Published().empty());

  session->SetConnected(true);
  const std::vector<Publication> sent = session->WaitFor(5);
  std::vector<std::string> topics;
  for (const Publication& p : sent) topics.push_back(p.topic.substr(p.topic.rfind('/') + 1));
  EXPECT_EQ(topics, (std::vector<std::string>{"status", "alarm", "state", "state", "alarm"}));
  EXPECT_EQ(nlohmann::json::parse(sent[3].payload).at("taken_at"), 700);
}

// After a reconnect the broker may have lost its retained messages (a
// restart without a store): "online" and the last state go again.
TEST_F(FleetTelemetryTest, AReconnectRepeatsOnlineAndTheLastState) {
  session->SetConnected(true);
  telemetry->OnSnapshot(State(100));
  session->WaitFor(2);
  session->SetConnected(false);
  telemetry->OnAlarm(Shutdown(130));
  session->SetConnected(true);
  const std::vector<Publication> sent = session->WaitFor(5);
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[2], kOnline);
  EXPECT_EQ(sent[3], sent[1]);
  EXPECT_EQ(sent[4].topic, "tellan/bin-3/alarm");
  EXPECT_EQ(telemetry->DroppedMessages(), 0u);
}

// The GUI thread keeps offering while the connection comes and goes.
TEST_F(FleetTelemetryTest, OfferingWhileTheConnectionFlapsLosesNoAlarm) {
  constexpr int kAlarms = 200;
  std::thread flapping([this] {
    for (int i = 0; i < 50; ++i) session->SetConnected(i % 2 == 0);
  });
  for (int at = 1; at <= kAlarms; ++at) {
    telemetry->OnAlarm(Shutdown(at));
    telemetry->OnSnapshot(State(at, at));
  }
  flapping.join();
  session->WaitStarted();
  session->SetConnected(true);
  telemetry->Stop();
  int alarms = 0;
  std::int64_t last_at = 0;
  for (const Publication& p : session->Published()) {
    if (p.topic != "tellan/bin-3/alarm") continue;
    const std::int64_t at = nlohmann::json::parse(p.payload).at("at");
    EXPECT_GT(at, last_at) << "alarms out of order";
    last_at = at;
    ++alarms;
  }
  // What the queue of four could not keep was counted; the newest alarm
  // always stays.
  EXPECT_LE(kAlarms - alarms, static_cast<int>(telemetry->DroppedMessages()));
  EXPECT_EQ(last_at, kAlarms);
}

}  // namespace
}  // namespace remote_mqtt

namespace remote_mqtt {
namespace {

// The system information dialog shows the count of the telemetry that runs,
// and stops showing it when it goes.
TEST(StartFleetTelemetryTest, TheDialogSeesTheRunningTelemetryOnly) {
  EXPECT_EQ(StartFleetTelemetry(MqttOptions{}), nullptr);
  EXPECT_EQ(shell::GetTelemetryStatus(), nullptr);

  MqttOptions options;
  options.enabled = true;
  options.host = "127.0.0.1";
  options.panel_id = "bin-3";
  std::shared_ptr<FleetTelemetry> telemetry = StartFleetTelemetry(options);
  ASSERT_NE(telemetry, nullptr);
  EXPECT_EQ(shell::GetTelemetryStatus(), telemetry.get());
  telemetry.reset();
  EXPECT_EQ(shell::GetTelemetryStatus(), nullptr);
}

}  // namespace
}  // namespace remote_mqtt
