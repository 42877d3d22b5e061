/*
 * Holds one Unix stream socket in fd_, where -1 means no connection, and exchanges text lines over
 * it. Connect has to succeed before Ask or AskLines can get anything; without a connection both
 * return an empty string at once. Ask is simply AskLines for one line.
 */
#include "automation_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>

namespace test_support {

AutomationClient::~AutomationClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool AutomationClient::Connect(const std::string& socket_path, std::chrono::milliseconds timeout) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The time is checked after the attempt, so even a zero timeout tries once.
  do {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    socket_path.copy(addr.sun_path, sizeof(addr.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
      fd_ = fd;
      return true;
    }
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

std::string AutomationClient::Ask(const std::string& command) {
  return AskLines(command, 1);
}

std::string AutomationClient::AskLines(const std::string& command, int lines) {
  if (fd_ < 0) return "";
  const std::string line = command + "\n";
  // A program that has ended must fail the test, not end it by SIGPIPE.
  if (::send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
    return "";
  std::string answer;
  char c = 0;
  // Reading byte by byte stops right at the line break, so a later answer stays in the socket.
  for (int i = 0; i < lines; ++i) {
    if (i > 0) answer += '\n';
    while (::read(fd_, &c, 1) == 1 && c != '\n') answer += c;
  }
  return answer;
}

}  // namespace test_support
