// The test's side of a program's automation channel (platform/ui/
// automation.h): one command line out, one answer line back, on a Unix
// stream socket.
#pragma once

#include <chrono>
#include <string>

namespace test_support {

class AutomationClient {
 public:
  AutomationClient() = default;
  ~AutomationClient();
  AutomationClient(const AutomationClient&) = delete;
  AutomationClient& operator=(const AutomationClient&) = delete;

  // Connects, retrying while the program starts, up to `timeout`.
  bool Connect(const std::string& socket_path, std::chrono::milliseconds timeout);
  bool Connected() const { return fd_ >= 0; }
  // Sends one command and returns the answer line without its line break
  // ("" when the connection broke).
  std::string Ask(const std::string& command);
  // The same for a command answered with `lines` lines (nodesim's
  // "status"): all of them, joined by line breaks.
  std::string AskLines(const std::string& command, int lines);

 private:
  int fd_ = -1;
};

}  // namespace test_support
