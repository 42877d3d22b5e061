// A Mosquitto broker of the test's own on a free loopback port (no system
// service), and a subscriber that collects what arrives on tellan/#.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

struct mosquitto;
struct mosquitto_message;

namespace remote_mqtt {

inline constexpr char kBrokerProgram[] = "/usr/sbin/mosquitto";

class TestBroker {
 public:
  // `dir`: its configuration, log and store (the store keeps retained
  // messages and the subscriber's session over a restart).
  explicit TestBroker(std::string dir);
  ~TestBroker();

  static bool Installed();
  // Adds a second listener with TLS that wants a client certificate: an
  // authority, the broker's certificate for 127.0.0.1 and a client's, all
  // made with the openssl tool. Before Start; false (with `error`) when
  // they could not be made.
  bool AddTlsListener(std::string* error);
  int TlsPort() const { return tls_port_; }
  std::string CaFile() const { return dir_ + "/ca.crt"; }
  std::string ClientCert() const { return dir_ + "/client.crt"; }
  std::string ClientKey() const { return dir_ + "/client.key"; }
  // Starts it (again, on the same port) and waits until it takes connections.
  bool Start();
  // Ends it as a service stop would (it writes its store).
  void Stop();
  int Port() const { return port_; }
  std::string Url() const { return "mqtt://127.0.0.1:" + std::to_string(port_); }
  std::string Log() const;

 private:
  std::string dir_;
  int port_ = 0;
  int tls_port_ = 0;
  std::unique_ptr<test_support::ChildProcess> process_;
};

struct Received {
  std::string topic;
  std::string payload;
  int qos = 0;
  bool retain = false;
};

class TestSubscriber {
 public:
  // Subscribes to tellan/# with QoS 1 on a session the broker keeps under
  // `id` (so QoS 1 messages wait for it while it reconnects).
  TestSubscriber(int port, const std::string& id = "test-watcher");
  ~TestSubscriber();

  // The first message from `from` on that satisfies `match`, waiting for it
  // up to a generous bound; nothing (and the messages seen) when none came.
  std::optional<Received> WaitFor(const std::function<bool(const Received&)>& match,
                                  std::size_t from = 0);
  // How many messages arrived so far.
  std::size_t Count();
  std::string Seen();

 private:
  static void OnConnect(mosquitto* mosq, void* self, int rc);
  static void OnMessage(mosquitto* mosq, void* self, const mosquitto_message* message);

  mosquitto* mosq_ = nullptr;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<Received> messages_;
};

// A matcher for WaitFor: this topic with this payload (any when empty).
std::function<bool(const Received&)> On(const std::string& topic, const std::string& payload = {});

}  // namespace remote_mqtt
