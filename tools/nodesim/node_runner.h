// Runs a DisplayNode on the real clock: reads the line, hands the node its
// bytes and the time, writes its answers, and serves the control interface
// (lines on an input descriptor such as standard input, and a local Unix
// socket). One thread runs the loop; Control() and the counters may be used
// from other threads, as the in-process tests do.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "nodesim/display_node.h"

namespace nodesim {

class NodeRunner {
 public:
  // `line_fd` is the simulator's non-blocking end of the line; the caller
  // keeps it open while the runner runs.
  NodeRunner(DisplayNode& node, int line_fd);
  ~NodeRunner();
  NodeRunner(const NodeRunner&) = delete;
  NodeRunner& operator=(const NodeRunner&) = delete;

  // Control lines arrive on `in_fd`, replies go to `out_fd`.
  void AddControlStream(int in_fd, int out_fd);
  // Listens on a Unix stream socket at `path`; each connection sends
  // control lines and gets the replies. A stale socket file is replaced.
  bool ListenControlSocket(const std::string& path, std::string& error);

  // Runs until the "quit" command or Stop().
  void Run();
  // Ends Run() from any thread.
  void Stop();

  // Runs one control line on the loop's node, from any thread.
  std::string Control(const std::string& line);
  // Waits up to `timeout_ms` of real time until at least `count` answers
  // have been written to the line whole; true when they have.
  bool WaitAnswersWritten(std::uint64_t count, int timeout_ms);
  std::uint64_t AnswersWritten();
  // Calls `f` with the node while the loop is kept off it, from any thread.
  template <class F>
  auto WithNode(F f) {
    std::lock_guard<std::mutex> lock(mu_);
    return f(static_cast<const DisplayNode&>(node_));
  }

 private:
  struct ControlClient {
    int in_fd;
    int out_fd;
    std::string pending;  // bytes of an unfinished line
    bool owned;           // closed by the runner
  };
  void ServeClient(ControlClient& client, bool& closed);
  void WriteLine(int fd);

  DisplayNode& node_;
  int line_fd_;
  int wake_pipe_[2] = {-1, -1};
  int listen_fd_ = -1;
  std::string socket_path_;
  std::vector<ControlClient> clients_;
  std::vector<std::uint8_t> unsent_;  // answer bytes the line could not take yet

  std::mutex mu_;  // guards node_ and stop_
  std::condition_variable answered_cv_;
  bool stop_ = false;
  std::uint64_t written_ = 0;
};

}  // namespace nodesim
