// One connection to the fleet's broker, kept up on a thread of the
// session's own: it connects, reconnects with a growing pause after a loss,
// and hands messages on. The telemetry talks to the broker only through
// this, so its queue and thread can be tried without a network.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "remote/mqtt/mqtt_options.h"

namespace remote_mqtt {

struct Publication {
  std::string topic;
  std::string payload;
  int qos = 0;
  bool retain = false;

  friend bool operator==(const Publication&, const Publication&) = default;
};

enum class PublishResult {
  kSent,          // handed to the connection
  kNoConnection,  // try again after the next connection
  kRefused,       // will never go (too large, a bad topic): dropped
};

class BrokerSession {
 public:
  virtual ~BrokerSession() = default;
  // Starts connecting; `on_connection` is called on the session's thread at
  // every connection (true) and every loss (false). `will` is what the
  // broker publishes when the connection is lost without a goodbye.
  virtual void Start(const Publication& will, std::function<void(bool)> on_connection) = 0;
  virtual PublishResult Publish(const Publication& message) = 0;
  // Publishes `last` (if connected, waiting a moment for the broker to take
  // it), disconnects cleanly and ends the session's thread.
  virtual void Stop(const Publication& last) = 0;
};

// The session on libmosquitto (MQTT 3.1.1), with the options' credentials
// and TLS files.
std::unique_ptr<BrokerSession> MakeMosquittoSession(const MqttOptions& options);

}  // namespace remote_mqtt
