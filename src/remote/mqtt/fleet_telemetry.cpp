#include "remote/mqtt/fleet_telemetry.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "remote/panel_snapshot.h"

namespace remote_mqtt {

namespace {

constexpr char kOnline[] = "online";
constexpr char kOffline[] = "offline";

std::string Topic(const std::string& panel_id, const char* leaf) {
  return "tellan/" + panel_id + "/" + leaf;
}

// The snapshot without its time: two snapshots that differ only in when
// they were taken say the same.
remote::PanelSnapshot Timeless(remote::PanelSnapshot snapshot) {
  snapshot.taken_at_unix = 0;
  return snapshot;
}

}  // namespace

std::string StateTopic(const std::string& panel_id) {
  return Topic(panel_id, "state");
}
std::string AlarmTopic(const std::string& panel_id) {
  return Topic(panel_id, "alarm");
}
std::string StatusTopic(const std::string& panel_id) {
  return Topic(panel_id, "status");
}

Publication StatePublication(const std::string& panel_id, remote::PanelSnapshot snapshot) {
  snapshot.panel_id = panel_id;
  return {StateTopic(panel_id), remote::SnapshotJson(snapshot), 0, true};
}

Publication AlarmPublication(const std::string& panel_id, const remote::RemoteAlarm& alarm) {
  // QoS 1: the broker confirms it, and the session sends it again after a
  // reconnect until it does. Not retained: an alarm is news once.
  return {AlarmTopic(panel_id), remote::AlarmJson(alarm), 1, false};
}

FleetTelemetry::FleetTelemetry(std::string panel_id, std::unique_ptr<BrokerSession> session,
                               std::size_t capacity)
    : panel_id_(std::move(panel_id)), session_(std::move(session)), backlog_(capacity) {}

FleetTelemetry::~FleetTelemetry() {
  if (shell::GetTelemetryStatus() == this) shell::SetTelemetryStatus(nullptr);
  Stop();
}

void FleetTelemetry::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Run(); });
}

void FleetTelemetry::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // The will only fires on a lost connection: a clean stop says it itself.
  if (session_started_) session_->Stop({StatusTopic(panel_id_), kOffline, 1, true});
}

void FleetTelemetry::OnSnapshot(const remote::PanelSnapshot& snapshot) {
  const bool news = !have_sent_ || Timeless(snapshot) != Timeless(last_queued_) ||
                    snapshot.taken_at_unix - last_queued_.taken_at_unix >= kStateRefreshSeconds;
  if (!news) return;
  have_sent_ = true;
  last_queued_ = snapshot;
  Push(snapshot);
}

void FleetTelemetry::OnAlarm(const remote::RemoteAlarm& alarm) {
  Push(alarm);
}

void FleetTelemetry::Push(TelemetryItem item) {
  {
    std::lock_guard lock(mutex_);
    backlog_.Push(std::move(item));
  }
  wake_.notify_one();
}

std::uint64_t FleetTelemetry::DroppedMessages() const {
  std::lock_guard lock(mutex_);
  return backlog_.Dropped();
}

void FleetTelemetry::OnConnection(bool connected) {
  {
    std::lock_guard lock(mutex_);
    connected_ = connected;
    if (connected) {
      greet_ = true;
      ++connection_;
    }
  }
  wake_.notify_one();
}

void FleetTelemetry::Run() {
  // The last state the broker took, sent again after a reconnect: a broker
  // that restarted without its store has lost the retained one.
  std::optional<Publication> last_state;
  std::unique_lock lock(mutex_);
  // The broker hears of the panel once the feed has something to say: a
  // second instance on the same panel root, which ends at once, never
  // connects under the same name and knocks the running one off.
  wake_.wait(lock, [this] { return stopping_ || !backlog_.Empty(); });
  if (stopping_) return;
  lock.unlock();
  // On this thread: finding the broker's address may take a while.
  session_->Start({StatusTopic(panel_id_), kOffline, 1, true},
                  [this](bool connected) { OnConnection(connected); });
  session_started_ = true;
  lock.lock();
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || (connected_ && (greet_ || !backlog_.Empty())); });
    // At a stop, what is queued still goes out while the connection holds.
    if (stopping_ && (!connected_ || backlog_.Empty())) return;
    const std::uint64_t connection = connection_;
    // Only a failure on the connection it was tried on says it is gone.
    const auto lost = [&](PublishResult result) {
      if (result == PublishResult::kNoConnection && connection == connection_) connected_ = false;
    };
    if (greet_) {
      greet_ = false;
      lock.unlock();
      const PublishResult greeted = session_->Publish({StatusTopic(panel_id_), kOnline, 1, true});
      if (greeted == PublishResult::kSent && last_state) session_->Publish(*last_state);
      lock.lock();
      lost(greeted);
      continue;
    }
    TelemetryItem item = backlog_.Pop();
    lock.unlock();
    const Publication message =
        std::holds_alternative<remote::PanelSnapshot>(item)
            ? StatePublication(panel_id_, std::get<remote::PanelSnapshot>(item))
            : AlarmPublication(panel_id_, std::get<remote::RemoteAlarm>(item));
    const PublishResult result = session_->Publish(message);
    if (result == PublishResult::kSent && message.retain) last_state = message;
    lock.lock();
    if (result == PublishResult::kRefused) backlog_.CountDropped();
    // The connection went between the wait and the publish: the item waits
    // in its place for the next connection, which the session announces.
    if (result == PublishResult::kNoConnection) {
      backlog_.PushFront(std::move(item));
      lost(result);
    }
  }
}

}  // namespace remote_mqtt

namespace remote_mqtt {

std::shared_ptr<FleetTelemetry> StartFleetTelemetry(const MqttOptions& options) {
  if (!options.enabled) return nullptr;
  std::fprintf(stderr, "dryer mqtt: publishing to %s:%d as %s (mosquitto_sub -t '%s/#')\n",
               options.host.c_str(), options.port, options.panel_id.c_str(),
               ("tellan/" + options.panel_id).c_str());
  auto telemetry =
      std::make_shared<FleetTelemetry>(options.panel_id, MakeMosquittoSession(options));
  telemetry->Start();
  shell::SetTelemetryStatus(telemetry.get());
  return telemetry;
}

}  // namespace remote_mqtt
