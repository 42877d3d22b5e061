/*
 * Runs a private Mosquitto broker as a child process and records what it delivers. The constructor
 * picks a port and writes the configuration, AddTlsListener may extend that file, and Start
 * launches the broker with it and polls until its ports answer. The subscriber works on
 * libmosquitto's own network thread: its callbacks append to a list under a mutex, and test
 * threads wait on a condition variable for a match.
 */
#include "broker_fixture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace remote_mqtt {

namespace {

using namespace std::chrono_literals;

// The longest WaitFor waits. A match ends the wait at once, so only a missing message costs the
// full time.
constexpr auto kArrivalBound = 30s;

// A port nothing listens on now (the kernel's pick for a socket bound to 0).
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Stays 0 when the bind or the lookup fails.
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  // The socket never listened; closing it releases the port for the broker to bind.
  close(fd);
  return port;
}

// A completed TCP connect is the whole test: nothing is sent, so it serves the plain and the TLS
// port alike.
bool Listening(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

}  // namespace

// The body must use dir_, since dir has been moved from. The configuration is written afresh each
// time, while a store already in the folder is left in place.
TestBroker::TestBroker(std::string dir) : dir_(std::move(dir)), port_(FreePort()) {
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ + "/mosquitto.conf")
      << "listener " << port_ << " 127.0.0.1\n"
      << "allow_anonymous true\n"
      << "persistence true\n"
      << "persistence_location " << dir_ << "/\n"
      << "log_dest stderr\n"
      << "log_type all\n"
      // Started by root, the broker would become the "mosquitto" user, who
      // cannot write into the test's private folder: it stays who we are.
      << "user " << getpwuid(getuid())->pw_name << "\n";
}

TestBroker::~TestBroker() {
  Stop();
}

bool TestBroker::Installed() {
  return access(kBrokerProgram, X_OK) == 0;
}

// Makes a self-signed authority, then for broker and client a key with a request that the
// authority signs. The order matters, as each signing step reads files from earlier ones; the
// first failure ends the run before the configuration is touched.
bool TestBroker::AddTlsListener(std::string* error) {
  // The names the broker's certificate must carry for a client that dials
  // 127.0.0.1.
  std::ofstream(dir_ + "/server.ext") << "subjectAltName=IP:127.0.0.1,DNS:127.0.0.1\n";
  // With -nodes the keys are stored without a passphrase, so no one is prompted for one when they
  // are used.
  const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  // The steps name their files relative to this folder; the quotes let its path contain spaces.
  const std::string cd = "cd '" + dir_ + "' && ";
  const std::vector<std::string> steps = {
      "openssl req -x509" + key + " -keyout ca.key -out ca.crt -days 2 -subj /CN=test-authority",
      "openssl req" + key + " -keyout server.key -out server.csr -subj /CN=127.0.0.1",
      "openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2"
      " -extfile server.ext -out server.crt",
      "openssl req" + key + " -keyout client.key -out client.csr -subj /CN=bin-7",
      "openssl x509 -req -in client.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2"
      " -out client.crt",
  };
  for (const std::string& step : steps) {
    if (std::system((cd + step + " >>openssl.log 2>&1").c_str()) != 0) {
      *error = step + " failed:\n" + test_support::ReadTextFile(dir_ + "/openssl.log");
      return false;
    }
  }
  // Set only once the certificates exist. Until then it is 0, which Start takes to mean that there
  // is no TLS port to wait for.
  tls_port_ = FreePort();
  // Appended, so the first listener stays. Mosquitto applies the certificate settings to the
  // listener named before them, which leaves the plain port without TLS.
  std::ofstream(dir_ + "/mosquitto.conf", std::ios::app)
      << "listener " << tls_port_ << " 127.0.0.1\n"
      << "cafile " << dir_ << "/ca.crt\n"
      << "certfile " << dir_ << "/server.crt\n"
      << "keyfile " << dir_ << "/server.key\n"
      << "require_certificate true\n";
  return true;
}

// For a restart call Stop first: the new child is created before the assignment releases the old
// one, which would still hold the port.
bool TestBroker::Start() {
  process_ = std::make_unique<test_support::ChildProcess>(
      std::vector<std::string>{kBrokerProgram, "-c", dir_ + "/mosquitto.conf"},
      std::vector<std::string>{}, dir_ + "/broker.log");
  return process_->Started() &&
         test_support::Eventually(
             [this] { return Listening(port_) && (tls_port_ == 0 || Listening(tls_port_)); }, 10s);
}

// Does nothing when no broker is running. Port numbers and files stay, so a later Start continues
// with them.
void TestBroker::Stop() {
  process_.reset();
}

std::string TestBroker::Log() const {
  return test_support::ReadTextFile(dir_ + "/broker.log");
}

// Returns before the connection is made. The callbacks are set before the network thread starts,
// so the first connect cannot slip past them; false asks for a session that is kept.
TestSubscriber::TestSubscriber(int port, const std::string& id) {
  mosquitto_lib_init();
  mosq_ = mosquitto_new(id.c_str(), false, this);
  mosquitto_connect_callback_set(mosq_, &TestSubscriber::OnConnect);
  mosquitto_message_callback_set(mosq_, &TestSubscriber::OnMessage);
  mosquitto_reconnect_delay_set(mosq_, 1, 1, false);
  mosquitto_connect_async(mosq_, "127.0.0.1", port, 30);
  mosquitto_loop_start(mosq_);
}

// Disconnecting lets the network thread finish, and stopping the loop waits for it. Only then can
// the client be freed, with no callback left that could use this object.
TestSubscriber::~TestSubscriber() {
  mosquitto_disconnect(mosq_);
  mosquitto_loop_stop(mosq_, false);
  mosquitto_destroy(mosq_);
}

// Subscribing here and not in the constructor repeats it after every reconnect.
void TestSubscriber::OnConnect(mosquitto* mosq, void*, int rc) {
  if (rc == 0) mosquitto_subscribe(mosq, nullptr, "tellan/#", 1);
}

// Runs on the network thread. Topic and payload are copied because the library frees the message
// after the callback; the payload has no terminating zero, so its length is passed along.
void TestSubscriber::OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
  auto* subscriber = static_cast<TestSubscriber*>(self);
  std::lock_guard lock(subscriber->mutex_);
  subscriber->messages_.push_back({message->topic,
                                   std::string(static_cast<const char*>(message->payload),
                                               static_cast<std::size_t>(message->payloadlen)),
                                   message->qos, message->retain});
  subscriber->arrived_.notify_all();
}

// Looks at stored messages before it sleeps, so one that came earlier is found too. The matcher
// runs with the mutex held and must not call Count or Seen on this subscriber, which would
// deadlock.
std::optional<Received> TestSubscriber::WaitFor(const std::function<bool(const Received&)>& match,
                                                std::size_t from) {
  std::unique_lock lock(mutex_);
  std::optional<Received> found;
  arrived_.wait_for(lock, kArrivalBound, [&] {
    for (std::size_t i = from; i < messages_.size(); ++i) {
      if (match(messages_[i])) {
        found = messages_[i];
        return true;
      }
    }
    return false;
  });
  return found;
}

// Taken before an action, the result serves as WaitFor's start: with 3 messages at indexes 0 to 2,
// starting from 3 skips them all.
std::size_t TestSubscriber::Count() {
  std::lock_guard lock(mutex_);
  return messages_.size();
}

std::string TestSubscriber::Seen() {
  std::lock_guard lock(mutex_);
  std::string out = "seen:\n";
  for (const Received& m : messages_) {
    out += "  " + m.topic + " qos=" + std::to_string(m.qos) +
           " retain=" + std::to_string(m.retain) + " " + m.payload + "\n";
  }
  return out;
}

// The strings are captured by value, since the matcher may outlive the arguments. As an empty
// payload matches everything, it cannot single out an empty message.
std::function<bool(const Received&)> On(const std::string& topic, const std::string& payload) {
  return [topic, payload](const Received& m) {
    return m.topic == topic && (payload.empty() || m.payload == payload);
  };
}

}  // namespace remote_mqtt
