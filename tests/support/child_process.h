// Another program run by a test: started with posix_spawn, its output sent
// to a log file, ended and reaped when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class ChildProcess {
 public:
  // `argv[0]` is the program's path. `extra_env`: NAME=VALUE entries put in
  // front of this process's environment (so they win). `log_file`: standard
  // output and error are appended there; empty keeps this process's.
  explicit ChildProcess(const std::vector<std::string>& argv,
                        const std::vector<std::string>& extra_env = {},
                        const std::string& log_file = {});
  // Asks the program to end (SIGTERM), then forces it after five seconds.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // The exit code once the program has ended within `timeout` (128 plus the
  // signal number when a signal ended it), else nothing.
  std::optional<int> Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int code_ = -1;
};

// Polls `condition` every 50 ms until it holds or `timeout` has passed; for
// what another process does in its own time.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// The whole content of a (log) file, empty when it cannot be read.
std::string ReadTextFile(const std::string& path);

}  // namespace test_support
