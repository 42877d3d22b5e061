// The broker session on libmosquitto: the library's network thread
// (mosquitto_loop_start) keeps the connection, answers the broker's pings
// and reconnects after 1, 2, 4 ... up to 60 seconds.
#include <mosquitto.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

#include "remote/mqtt/broker_session.h"

namespace remote_mqtt {

namespace {

// MQTT lets a broker drop a client that stays silent for one and a half times this, here 45
// seconds. A panel that loses power is therefore reported by its will only after about that long.
constexpr int kKeepAliveSeconds = 30;
constexpr unsigned kFirstRetrySeconds = 1;
constexpr unsigned kLongestRetrySeconds = 60;
// How long a clean stop waits for the broker to take the last message.
constexpr auto kGoodbyeWait = std::chrono::seconds(2);
// Where Debian keeps the trusted authorities, for mqtts:// without --mqtt-ca.
constexpr char kSystemAuthorities[] = "/etc/ssl/certs";

// `line` goes in as an argument and not as the format, so a '%' in a host name or topic prints as
// it stands.
void Log(const std::string& line) {
  std::fprintf(stderr, "dryer mqtt: %s\n", line.c_str());
}

// Two threads meet here: the owner's, which calls Start, Publish and Stop, and the library's,
// which runs the three static callbacks. `mutex_` guards only `goodbye_mid_`; `on_connection_`
// needs no lock because it is set before the network thread exists.
class MosquittoSession final : public BrokerSession {
 public:
  explicit MosquittoSession(const MqttOptions& options) : options_(options) {
    static std::once_flag library_ready;
    std::call_once(library_ready, [] { mosquitto_lib_init(); });
    const std::string client_id = "tellan-" + options.panel_id;
    // `true` asks for a clean session, so the broker keeps nothing for this client between
    // connections. `this` comes back to the callbacks as `self`, so the object must outlive the
    // network thread.
    mosq_ = mosquitto_new(client_id.c_str(), true, this);
  }

  ~MosquittoSession() override {
    if (mosq_ == nullptr) return;
    // An empty topic skips the goodbye but still ends the network thread, which must be gone
    // before the client it works on is destroyed.
    if (started_) Stop({});
    mosquitto_destroy(mosq_);
  }

  // The order matters: the will and user name travel in the connect packet and TLS must be set
  // before the connection opens, so all of them come before mosquitto_connect_async. The callbacks
  // are set before the loop starts, or the first connection could go unreported.
  void Start(const Publication& will, std::function<void(bool)> on_connection) override {
    if (mosq_ == nullptr) {
      Log("cannot create the client: out of memory");
      return;
    }
    on_connection_ = std::move(on_connection);
    mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    Check(mosquitto_will_set(mosq_, will.topic.c_str(), static_cast<int>(will.payload.size()),
                             will.payload.data(), will.qos, will.retain),
          "last will");
    if (!options_.username.empty() || !options_.password.empty()) {
      Check(mosquitto_username_pw_set(
                mosq_, options_.username.empty() ? nullptr : options_.username.c_str(),
                options_.password.empty() ? nullptr : options_.password.c_str()),
            "user name");
    }
    if (options_.tls) {
      const auto file = [](const std::string& path) {
        return path.empty() ? nullptr : path.c_str();
      };
      // The library needs an authority file or a directory, so exactly one of the two is given:
      // the directory steps in when no file is named. The certificate and key are both set or both
      // null, which TakeMqttOptions checks.
      Check(mosquitto_tls_set(mosq_, file(options_.ca_file),
                              options_.ca_file.empty() ? kSystemAuthorities : nullptr,
                              file(options_.cert_file), file(options_.key_file), nullptr),
            "TLS files");
    }
    mosquitto_reconnect_delay_set(mosq_, kFirstRetrySeconds, kLongestRetrySeconds, true);
    mosquitto_connect_callback_set(mosq_, &MosquittoSession::OnConnect);
    mosquitto_disconnect_callback_set(mosq_, &MosquittoSession::OnDisconnect);
    mosquitto_publish_callback_set(mosq_, &MosquittoSession::OnPublish);
    // A broker that is not there yet is tried again by the loop below.
    if (const int rc =
            mosquitto_connect_async(mosq_, options_.host.c_str(), options_.port, kKeepAliveSeconds);
        rc != MOSQ_ERR_SUCCESS) {
      Log(Where() + ": " + Reason(rc) + "; trying again");
    }
    if (!Check(mosquitto_loop_start(mosq_), "network thread")) return;
    started_ = true;
  }

  // kSent means the library took the message. For QoS 1 the broker's confirmation comes later,
  // through OnPublish.
  PublishResult Publish(const Publication& message) override {
    if (mosq_ == nullptr) return PublishResult::kRefused;
    const int rc = mosquitto_publish(mosq_, nullptr, message.topic.c_str(),
                                     static_cast<int>(message.payload.size()),
                                     message.payload.data(), message.qos, message.retain);
    // FleetTelemetry::Run puts an item back in front on kNoConnection and counts it as dropped on
    // kRefused. A code belongs with the first three cases only if the same message can succeed on
    // a later connection.
    switch (rc) {
      case MOSQ_ERR_SUCCESS:
        return PublishResult::kSent;
      case MOSQ_ERR_NO_CONN:
      case MOSQ_ERR_CONN_LOST:
      case MOSQ_ERR_ERRNO:
        return PublishResult::kNoConnection;
      default:
        Log("cannot publish on " + message.topic + ": " + Reason(rc));
        return PublishResult::kRefused;
    }
  }

  void Stop(const Publication& last) override {
    if (!started_) return;
    // Cleared first, so that a second Stop, or the destructor's, returns at once.
    started_ = false;
    if (!last.topic.empty()) {
      int mid = 0;
      // Held from before the publish until the wait: the confirmation may arrive before `mid` is
      // stored, and OnPublish must not compare it until then. With mid 7, OnPublish(7) turns
      // `goodbye_mid_` from 7 to 0 and ends the wait. MQTT never uses 0 as a message id, so it can
      // mean "taken".
      std::unique_lock lock(mutex_);
      goodbye_mid_ = -1;
      if (mosquitto_publish(mosq_, &mid, last.topic.c_str(), static_cast<int>(last.payload.size()),
                            last.payload.data(), last.qos, last.retain) == MOSQ_ERR_SUCCESS) {
        goodbye_mid_ = mid;
        goodbye_sent_.wait_for(lock, kGoodbyeWait, [this] { return goodbye_mid_ == 0; });
      }
    }
    // A clean disconnect: the broker drops the will.
    mosquitto_disconnect(mosq_);
    // Without force this joins the network thread, which ends only after the disconnect above.
    // OnDisconnect still runs meanwhile, so the caller must not hold a lock that its
    // `on_connection` takes.
    mosquitto_loop_stop(mosq_, false);
  }

 private:
  static void OnConnect(mosquitto*, void* self, int rc) {
    auto* session = static_cast<MosquittoSession*>(self);
    if (rc != 0) {
      Log(session->Where() + " refused the connection: " + mosquitto_connack_string(rc));
      return;
    }
    Log("connected to " + session->Where());
    // This runs on the network thread, so a callback that blocks also holds up the pings and the
    // confirmations.
    if (session->on_connection_) session->on_connection_(true);
  }

  static void OnDisconnect(mosquitto*, void* self, int rc) {
    auto* session = static_cast<MosquittoSession*>(self);
    // `rc` is 0 when Stop asked for the disconnect: that is no loss to log, but the owner is told
    // in both cases.
    if (rc != 0) Log("lost " + session->Where() + ": " + Reason(rc) + "; reconnecting");
    if (session->on_connection_) session->on_connection_(false);
  }

  static void OnPublish(mosquitto*, void* self, int mid) {
    auto* session = static_cast<MosquittoSession*>(self);
    std::lock_guard lock(session->mutex_);
    // Called for each message that is done, telemetry included; while no goodbye is waiting the
    // field is -1 or 0, which matches no message id.
    if (mid == session->goodbye_mid_) {
      session->goodbye_mid_ = 0;
      session->goodbye_sent_.notify_all();
    }
  }

  // The library's text without its full stop, to go inside a log line.
  static std::string Reason(int rc) {
    // For this code the library's text is built from errno, which another call may have changed
    // since, so fixed words are used.
    std::string text = rc == MOSQ_ERR_ERRNO ? "the network failed" : mosquitto_strerror(rc);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }

  std::string Where() const {
    return "broker " + options_.host + ":" + std::to_string(options_.port);
  }

  bool Check(int rc, const char* what) {
    if (rc == MOSQ_ERR_SUCCESS) return true;
    Log(std::string(what) + ": " + Reason(rc));
    return false;
  }

  MqttOptions options_;
  mosquitto* mosq_ = nullptr;
  bool started_ = false;
  std::function<void(bool)> on_connection_;
  std::mutex mutex_;
  std::condition_variable goodbye_sent_;
  int goodbye_mid_ = -1;  // 0 once the broker took the last message
};

}  // namespace

std::unique_ptr<BrokerSession> MakeMosquittoSession(const MqttOptions& options) {
  return std::make_unique<MosquittoSession>(options);
}

}  // namespace remote_mqtt
