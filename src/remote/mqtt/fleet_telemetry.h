// The panel's figures and alarms to the fleet's broker:
//   tellan/<panel-id>/state   retained JSON snapshot, on change and every minute
//   tellan/<panel-id>/alarm   QoS 1 JSON alarm, at once
//   tellan/<panel-id>/status  retained "online", "offline" as the last will
// The feed's calls (GUI thread) only queue and return; a thread of the
// telemetry's own waits for the broker and publishes, so a slow or absent
// broker never delays the screens or the link. What the bounded queue had
// to drop is counted for the system information dialog.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "remote/mqtt/broker_session.h"
#include "remote/mqtt/telemetry_backlog.h"
#include "remote/remote_feed.h"
#include "shell/telemetry_status.h"

namespace remote_mqtt {

inline constexpr std::size_t kBacklogCapacity = 64;
// A retained state older than this says the panel's figures are stale.
inline constexpr std::int64_t kStateRefreshSeconds = 60;

std::string StateTopic(const std::string& panel_id);
std::string AlarmTopic(const std::string& panel_id);
std::string StatusTopic(const std::string& panel_id);

// What goes to the broker for one queued item.
Publication StatePublication(const std::string& panel_id, remote::PanelSnapshot snapshot);
Publication AlarmPublication(const std::string& panel_id, const remote::RemoteAlarm& alarm);

class FleetTelemetry final : public remote::RemoteListener, public shell::TelemetryStatus {
 public:
  FleetTelemetry(std::string panel_id, std::unique_ptr<BrokerSession> session,
                 std::size_t capacity = kBacklogCapacity);
  // Stops first, and leaves the system information dialog.
  ~FleetTelemetry() override;

  // Starts the publishing thread; it starts the session with the first
  // message.
  void Start();
  // Publishes "offline", disconnects and ends the thread; what is still
  // queued is left. Idempotent.
  void Stop();

  // GUI thread: queue and return.
  void OnSnapshot(const remote::PanelSnapshot& snapshot) override;
  void OnAlarm(const remote::RemoteAlarm& alarm) override;

  std::uint64_t DroppedMessages() const override;

 private:
  void Push(TelemetryItem item);
  void OnConnection(bool connected);
  void Run();

  const std::string panel_id_;
  std::unique_ptr<BrokerSession> session_;

  // GUI thread only: what decides whether a snapshot is news.
  bool have_sent_ = false;
  remote::PanelSnapshot last_queued_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  TelemetryBacklog backlog_;
  bool connected_ = false;
  std::uint64_t connection_ = 0;  // counts the connections
  bool greet_ = false;            // a new connection: "online" and the last state again
  bool stopping_ = false;
  bool session_started_ = false;  // the thread's until it ends, then Stop's
  std::thread thread_;
};

}  // namespace remote_mqtt

namespace remote_mqtt {

// The program's telemetry: started on the options' broker, its dropped
// count shown on the system information dialog until it goes; null when
// the options leave it off.
std::shared_ptr<FleetTelemetry> StartFleetTelemetry(const MqttOptions& options);

}  // namespace remote_mqtt
