// The real `dryer` program, headless, driven through its automation channel:
// alone (one instance per panel root) and against `nodesim` over a real
// pseudo-terminal. These run on the real clock, so they are kept short.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A child process, killed and reaped when the object goes.
class Child {
 public:
  Child(std::vector<std::string> args, const std::string& log_file) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_file.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGTERM);
      Wait(5s);
      if (!exited_) {
        ::kill(pid_, SIGKILL);
        Wait(5s);
      }
    }
  }
  bool Started() const { return pid_ > 0; }
  // The exit code, or -1 when it has not exited within `timeout`.
  int Wait(Clock::duration timeout) {
    const auto end = Clock::now() + timeout;
    while (!exited_) {
      int status = 0;
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        exited_ = true;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (Clock::now() > end) return -1;
      std::this_thread::sleep_for(20ms);
    }
    return code_;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int code_ = -1;
};

// One line out, one line back, on a Unix stream socket.
class LineClient {
 public:
  bool Connect(const std::string& path, Clock::duration timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un addr{};
      addr.sun_family = AF_UNIX;
      std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
      if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return true;
      ::close(fd_);
      fd_ = -1;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  ~LineClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Ask(const std::string& line) {
    const std::string out = line + "\n";
    if (::write(fd_, out.data(), out.size()) != static_cast<ssize_t>(out.size())) return "";
    std::string answer;
    char c = 0;
    while (::read(fd_, &c, 1) == 1 && c != '\n') answer += c;
    return answer;
  }

 private:
  int fd_ = -1;
};

bool Eventually(const std::function<bool()>& condition, Clock::duration timeout) {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return condition();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/shell_e2e_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    dir_ = name;
    root_ = dir_ + "/panel";
    std::filesystem::create_directories(root_ + "/Hard Disk");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::vector<std::string> DryerArgs(const std::string& automation, const std::string& port) {
    return {DRYER_BINARY, "--root", root_,        "--usb",        dir_ + "/usb",
            "--port",     port,     "--headless", "--automation", automation};
  }

  std::string dir_;
  std::string root_;
};

TEST_F(EndToEndTest, ASecondStartOnTheSameRootExitsAndLeavesTheFirstRunning) {
  Child first(DryerArgs(dir_ + "/first.sock", dir_ + "/no-such-port"), dir_ + "/first.log");
  ASSERT_TRUE(first.Started());
  LineClient panel;
  ASSERT_TRUE(panel.Connect(dir_ + "/first.sock", 10s)) << ReadFile(dir_ + "/first.log");
  ASSERT_EQ(panel.Ask("visible DRYER_PIC_WINDOW"), "ok 1");

  Child second(DryerArgs(dir_ + "/second.sock", dir_ + "/no-such-port"), dir_ + "/second.log");
  EXPECT_EQ(second.Wait(10s), 0);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/second.sock"));

  EXPECT_EQ(panel.Ask("visible TELLAN_DRYER_MAIN"), "ok 1");
  EXPECT_EQ(panel.Ask("quit"), "ok");
  EXPECT_EQ(first.Wait(10s), 0);
}

TEST_F(EndToEndTest, PanelTalksToTheSimulatorShowsItsShutdownAndResyncsAfterSilence) {
  const std::string tty = dir_ + "/com1";
  const std::string sim_log = dir_ + "/nodesim.log";
  Child sim({NODESIM_BINARY, "--link", tty, "--control", dir_ + "/sim.sock", "--no-stdin"},
            sim_log);
  ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(tty); }, 5s));
  LineClient control;
  ASSERT_TRUE(control.Connect(dir_ + "/sim.sock", 5s));

  Child dryer(DryerArgs(dir_ + "/panel.sock", tty), dir_ + "/dryer.log");
  LineClient panel;
  ASSERT_TRUE(panel.Connect(dir_ + "/panel.sock", 10s)) << ReadFile(dir_ + "/dryer.log");
  EXPECT_EQ(panel.Ask("visible DRYER_PIC_WINDOW"), "ok 1");
  EXPECT_EQ(panel.Ask("visible AVERAGE_VALUES_WINDOW"), "ok 1");
  EXPECT_EQ(panel.Ask("visible WARNING_WINDOW"), "ok 0");

  // A shutdown reaches the panel only through accepted frames.
  EXPECT_EQ(control.Ask("shutdown 14 5").rfind("ok", 0), 0u);
  EXPECT_TRUE(Eventually([&] { return panel.Ask("visible WARNING_WINDOW") == "ok 1"; }, 3s));
  EXPECT_NE(panel.Ask("text WARNING_WINDOW"), "ok  CONNECTION TO DRYER LOST!");
  control.Ask("clear");
  EXPECT_TRUE(Eventually([&] { return panel.Ask("visible WARNING_WINDOW") == "ok 0"; }, 3s));

  // Silence: about ten seconds later the connection is lost, and the panel
  // asks the node to resynchronise.
  const auto silent_at = Clock::now();
  control.Ask("silent");
  EXPECT_TRUE(Eventually([&] { return panel.Ask("visible WARNING_WINDOW") == "ok 1"; }, 14s));
  const auto lost_after = Clock::now() - silent_at;
  EXPECT_GE(lost_after, 8s);
  EXPECT_EQ(panel.Ask("text WARNING_WINDOW"), "ok  CONNECTION TO DRYER LOST!");
  EXPECT_TRUE(Eventually(
      [&] { return ReadFile(sim_log).find("resync message") != std::string::npos; }, 3s));

  // The node answers again: the panel takes its frames and the window goes.
  control.Ask("normal");
  EXPECT_TRUE(Eventually([&] { return panel.Ask("visible WARNING_WINDOW") == "ok 0"; }, 3s));
  panel.Ask("shot " + dir_ + "/panel.png");
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/panel.png"));
  EXPECT_EQ(panel.Ask("quit"), "ok");
  EXPECT_EQ(dryer.Wait(10s), 0);
}

}  // namespace
