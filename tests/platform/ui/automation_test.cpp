// The automation channel, driven over its socket as a script would.
#include "platform/ui/automation.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "automation_client.h"
#include "platform/ui/headless_display.h"
#include "platform/ui/headless_harness.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/timers.h"
#include "platform/ui/ui_options.h"
#include "test_windows.h"

namespace platform::ui {
namespace {

using testing::MakeWindow;
using testing::ProbeOf;

// One command on a connection of its own ("" when none could be made).
std::string AskOnce(const std::string& path, const std::string& command) {
  test_support::AutomationClient c;
  return c.Connect(path, std::chrono::seconds(5)) ? c.Ask(command) : "";
}

class AutomationTest : public ::testing::Test {
 protected:
  AutomationTest()
      : dir_(MakeDir()),
        h_([this] {
          testing::RegisterTestClass();
          main_ = MakeWindow({0, 0, 640, 480}, {0, 0, 0}, kStyleVisible, {}, 0, u"MAIN");
          button_ = MakeWindow({100, 100, 200, 150}, {0, 0, 255}, kStyleVisible, main_, 1048,
                               u"SELECT | ONE\nTWO");
          // Buttons known only by their labels, as in a confirmation.
          yes_ = MakeWindow({300, 300, 360, 330}, {0, 255, 0}, kStyleVisible, main_, 0, u"Yes");
          no_ = MakeWindow({380, 300, 440, 330}, {255, 0, 0}, kStyleVisible, main_, 0, u"No");
          off_ = MakeWindow({460, 300, 520, 330}, {9, 9, 9}, kStyleVisible | kStyleDisabled, main_,
                            0, u"Off");
          ProbeOf(button_).on_message = [this](Window, const Message& m) {
            if (m.id == MessageId::kTouchDown) held_ = true;
            if (m.id == MessageId::kTouchUp) held_ = false;
          };
          // A 100 ms tick that counts while the button is held, as the
          // panel's hold-to-repeat does.
          ProbeOf(main_).on_message = [this](Window, const Message& m) {
            if (m.id == MessageId::kTimer && held_) ++held_ticks_;
          };
          SetTimer(main_, 0x901E, 100);
        }),
        server_(h_.GetDesktop(), dir_ + "/panel.sock") {}
  ~AutomationTest() override { std::filesystem::remove_all(dir_); }

  static std::string MakeDir() {
    char pattern[] = "/tmp/ui_automation_XXXXXX";
    return mkdtemp(pattern);
  }

  std::string dir_;
  Window main_, button_, yes_, no_, off_;
  bool held_ = false;
  int held_ticks_ = 0;
  HeadlessHarness h_;
  AutomationServer server_;
};

TEST_F(AutomationTest, ReadsWindowsAndDrivesTouchesAndTime) {
  ASSERT_TRUE(server_.Listening()) << server_.Error();
  test_support::AutomationClient c;
  ASSERT_TRUE(c.Connect(dir_ + "/panel.sock", std::chrono::seconds(5)));
  EXPECT_EQ(c.Ask("visible TEST_WINDOW"), "ok 1");
  EXPECT_EQ(c.Ask("visible NO_SUCH_WINDOW"), "ok 0");
  EXPECT_EQ(c.Ask("text TEST_WINDOW"), "ok MAIN");
  EXPECT_EQ(c.Ask("text 1048"), "ok SELECT \\| ONE\\nTWO");
  EXPECT_EQ(c.Ask("state 1048"), "ok visible=1 enabled=1 checked=0 pressed=0");
  EXPECT_EQ(c.Ask("where 1048"), "ok 150 125");
  EXPECT_EQ(c.Ask("where 77"), "err no control 77");
  EXPECT_EQ(c.Ask("text 9999"), "err no window 9999");
  EXPECT_EQ(c.Ask("bogus"), "err unknown command bogus");
  EXPECT_EQ(c.Ask("tap 10"), "err usage: tap X Y");

  // Holding across two seconds of the virtual clock: every tick on the way.
  EXPECT_EQ(c.Ask("down 150 120"), "ok");
  EXPECT_EQ(c.Ask("wait 2000"), "ok");
  EXPECT_EQ(h_.Gui([&] { return held_ticks_; }), 20);
  EXPECT_EQ(c.Ask("up"), "ok");
  EXPECT_EQ(c.Ask("wait 500"), "ok");
  EXPECT_EQ(h_.Gui([&] { return held_ticks_; }), 20);

  EXPECT_EQ(c.Ask("click 1048"), "ok");
  EXPECT_EQ(h_.Gui([&] { return ProbeOf(button_).Count(MessageId::kTouchDown); }), 2);
  EXPECT_EQ(c.Ask("click 77"), "err no control 77");

  const std::string shot = dir_ + "/screen.png";
  EXPECT_EQ(c.Ask("shot " + shot), "ok");
  std::ifstream png(shot, std::ios::binary);
  char magic[4] = {};
  png.read(magic, 4);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(AutomationTest, ReadsAndAnswersTheOpenMessageBox) {
  test_support::AutomationClient c;
  ASSERT_TRUE(c.Connect(dir_ + "/panel.sock", std::chrono::seconds(5)));
  EXPECT_EQ(c.Ask("box"), "err no message box");
  int answer = 0;
  h_.Start([&] {
    answer = MessageBox(main_, u"Delete the old files?\nAll of them.", u" REMOVE OLD FILES",
                        {MessageBoxButtons::kYesNo, MessageBoxIcon::kExclamation});
  });
  EXPECT_EQ(c.Ask("box"), "ok  REMOVE OLD FILES|Delete the old files?\\nAll of them.|Yes,No");
  EXPECT_EQ(c.Ask("answer Maybe"), "err no such button");
  EXPECT_EQ(c.Ask("answer no"), "ok");
  EXPECT_EQ(h_.Gui([&] { return answer; }), kIdNo);
  EXPECT_EQ(c.Ask("quit"), "ok");
  EXPECT_EQ(h_.ExitCode(), 0);
}

TEST_F(AutomationTest, ACommandThatEndsTheProgramAnswersAsSoonAsTheLoopEnds) {
  h_.Gui([&] {
    ProbeOf(button_).on_message = [](Window, const Message& m) {
      if (m.id == MessageId::kTouchUp) PostQuitMessage(3);
    };
  });
  test_support::AutomationClient c;
  ASSERT_TRUE(c.Connect(dir_ + "/panel.sock", std::chrono::seconds(5)));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(c.Ask("click 1048"), "ok");
  EXPECT_EQ(c.Ask("text 1048"), "err program has ended");
  EXPECT_EQ(c.Ask("click 1048"), "err program has ended");
  EXPECT_EQ(c.Ask("wait 500"), "ok");
  // Waiting for an idle loop that will never come back took ten seconds a
  // command; none of these may wait at all.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(h_.ExitCode(), 3);
}

TEST_F(AutomationTest, PressClicksTheControlShowingTheLabel) {
  test_support::AutomationClient c;
  ASSERT_TRUE(c.Connect(dir_ + "/panel.sock", std::chrono::seconds(5)));
  auto downs = [&](Window w) {
    return h_.Gui([&] { return ProbeOf(w).Count(MessageId::kTouchDown); });
  };
  EXPECT_EQ(c.Ask("press no"), "ok");
  EXPECT_EQ(downs(no_), 1);
  EXPECT_EQ(downs(yes_), 0);
  EXPECT_EQ(c.Ask("press Yes"), "ok");
  EXPECT_EQ(downs(yes_), 1);
  EXPECT_EQ(c.Ask("press Off"), "err no control Off");  // disabled
  EXPECT_EQ(c.Ask("press Maybe"), "err no control Maybe");
  EXPECT_EQ(c.Ask("press"), "err usage: press LABEL");
}

// A client that ends its lines with CR LF, separates words with tabs, or
// sends a line far too long: every command reads alike, and no piece of
// the long line is ever taken for a command (its tail here would quit).
TEST_F(AutomationTest, LinesAreFramedAndTrimmedAlikeForEveryCommand) {
  test_support::AutomationClient c;
  ASSERT_TRUE(c.Connect(dir_ + "/panel.sock", std::chrono::seconds(5)));
  EXPECT_EQ(c.Ask(std::string(5000, 'x') + " quit"), "err line too long");
  const struct {
    const char* line;
    const char* answer;
  } cases[] = {
      {"text TEST_WINDOW\r", "ok MAIN"},
      {"\tstate\t1048 \r", "ok visible=1 enabled=1 checked=0 pressed=0"},
      {"tap 150\t120\r", "ok"},
      {"visible TEST_WINDOW\r", "ok 1"},
      {"wait 100\r", "ok"},
      {"up\r", "ok"},
      {"up now", "err usage: up"},
      {"click 1048 1049", "err usage: click ID"},
      {" \r", "err empty command"},
  };
  for (const auto& k : cases) EXPECT_EQ(c.Ask(k.line), k.answer) << k.line;
  EXPECT_EQ(h_.Gui([&] { return ProbeOf(button_).Count(MessageId::kTouchDown); }), 1);
}

TEST_F(AutomationTest, ShotWritesANewFileAndLeavesAloneWhatItCannotReplace) {
  namespace fs = std::filesystem;
  test_support::AutomationClient c;
  ASSERT_TRUE(c.Connect(dir_ + "/panel.sock", std::chrono::seconds(5)));
  auto png_at = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return std::string(magic + 1, 3) == "PNG";
  };
  // A folder at the path: an error, and the folder stays.
  fs::create_directory(dir_ + "/folder");
  EXPECT_EQ(c.Ask("shot " + dir_ + "/folder").rfind("err ", 0), 0u);
  EXPECT_TRUE(fs::is_directory(dir_ + "/folder"));
  // A link at the path is replaced; the file it pointed to is untouched.
  { std::ofstream(dir_ + "/victim") << "keep"; }
  fs::create_symlink(dir_ + "/victim", dir_ + "/link.png");
  EXPECT_EQ(c.Ask("shot " + dir_ + "/link.png"), "ok");
  EXPECT_FALSE(fs::is_symlink(dir_ + "/link.png"));
  EXPECT_TRUE(png_at(dir_ + "/link.png"));
  std::string kept;
  std::ifstream(dir_ + "/victim") >> kept;
  EXPECT_EQ(kept, "keep");
  // An existing picture is replaced; a missing folder is an error.
  EXPECT_EQ(c.Ask("shot " + dir_ + "/link.png"), "ok");
  EXPECT_EQ(c.Ask("shot " + dir_ + "/missing/s.png").rfind("err ", 0), 0u);
  // Nothing else was left behind (no temporary files).
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
  EXPECT_EQ(names, (std::set<std::string>{"folder", "link.png", "panel.sock", "victim"}));
}

// The GUI thread is held in a handler past the channel's time-out. The
// command is answered "not responding" and must never run afterwards: it
// refers to the caller's data, long gone by then.
TEST_F(AutomationTest, ACommandTheStalledGuiThreadGaveUpOnNeverRunsLater) {
  std::mutex mu;
  std::condition_variable cv;
  bool release = false;
  h_.GetDesktop().PostToGui([&] {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait(lock, [&] { return release; });
  });
  AutomationSession session(h_.GetDesktop(), {.gui_timeout_ms = 20});
  EXPECT_EQ(session.Execute("text TEST_WINDOW"), "err program not responding");
  EXPECT_EQ(session.Execute("click 1048"), "err program not responding");
  bool ran = false;
  EXPECT_FALSE(h_.GetDesktop().RunOnGui([&] { ran = true; }, 20));
  {
    std::lock_guard<std::mutex> lock(mu);
    release = true;
  }
  cv.notify_all();
  h_.Settle();
  EXPECT_FALSE(ran);
  EXPECT_EQ(h_.Gui([&] { return ProbeOf(button_).Count(MessageId::kTouchDown); }), 0);
  EXPECT_EQ(session.Execute("text TEST_WINDOW"), "ok MAIN");
}

std::string MakeTempDir() {
  char pattern[] = "/tmp/ui_automation_XXXXXX";
  return mkdtemp(pattern);
}

TEST(AutomationSocketTest, OnlyTheProgramsUserMayConnect) {
  const std::string dir = MakeTempDir();
  const std::string path = dir + "/panel.sock";
  HeadlessHarness h;
  const mode_t old_mask = umask(0);
  AutomationServer server(h.GetDesktop(), path);
  umask(old_mask);
  ASSERT_TRUE(server.Listening()) << server.Error();
  struct stat st {};
  ASSERT_EQ(lstat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(AskOnce(path, "visible TEST_WINDOW"), "ok 0");

  if (geteuid() == 0) {
    // As if the file's mode had been opened up: the user check still holds.
    chmod(dir.c_str(), 0755);
    chmod(path.c_str(), 0666);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setuid(65534) != 0) _exit(2);
      test_support::AutomationClient other;
      if (!other.Connect(path, std::chrono::seconds(5))) _exit(3);
      // The server may have answered and closed before the command went out
      // (then the answer is ""): either way the command must not run.
      const std::string answer = other.Ask("visible TEST_WINDOW");
      _exit(answer.empty() || answer.starts_with("err not allowed") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  std::filesystem::remove_all(dir);
}

// What lies at the path before the channel starts: only a socket nobody
// listens on any more is replaced.
TEST(AutomationSocketTest, OnlyAStaleSocketAtThePathIsReplaced) {
  namespace fs = std::filesystem;
  const std::string dir = MakeTempDir();
  HeadlessHarness h;
  auto bound_socket = [](const std::string& path, bool keep_listening) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof(addr.sun_path) - 1);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    EXPECT_EQ(listen(fd, 1), 0);
    if (keep_listening) return fd;
    close(fd);
    return -1;
  };
  { std::ofstream(dir + "/file") << "data"; }
  fs::create_symlink(dir + "/file", dir + "/link");
  fs::create_directory(dir + "/folder");
  bound_socket(dir + "/stale", false);
  const int live = bound_socket(dir + "/live", true);

  const struct {
    const char* name;
    bool replaced;
  } cases[] = {{"file", false}, {"link", false}, {"folder", false},
               {"stale", true}, {"live", false}, {"new", true}};
  for (const auto& k : cases) {
    const std::string path = dir + "/" + k.name;
    {
      AutomationServer server(h.GetDesktop(), path);
      EXPECT_EQ(server.Listening(), k.replaced) << k.name << ": " << server.Error();
      if (k.replaced) {
        EXPECT_EQ(AskOnce(path, "visible X"), "ok 0") << k.name;
      }
    }
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), !k.replaced) << k.name;
  }
  std::string data;
  std::ifstream(dir + "/file") >> data;
  EXPECT_EQ(data, "data");
  EXPECT_TRUE(fs::is_symlink(dir + "/link"));
  test_support::AutomationClient still_live;
  EXPECT_TRUE(still_live.Connect(dir + "/live", std::chrono::seconds(1)));
  close(live);
  // No private folder is left beside the paths.
  for (const auto& e : fs::directory_iterator(dir)) {
    EXPECT_FALSE(e.path().filename().string().starts_with(".automation")) << e.path();
  }
  fs::remove_all(dir);
}

// A program on the real clock: a long "wait" is refused, and one under
// way ends with the message loop instead of holding up the program's exit.
TEST(AutomationWaitTest, ARealClockWaitIsCappedAndEndsWithTheProgram) {
  HeadlessDisplay display;
  std::promise<Desktop*> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::thread gui([&] {
    Desktop desktop(display, ProgramClock());
    started.set_value(&desktop);
    RunMessageLoop();
    released.wait();
  });
  Desktop& desktop = *started.get_future().get();
  const Millis before = desktop.GetClock().NowMs();
  auto wait_until = [&](AutomationSession& session, const std::function<void()>& end) {
    std::string answer;
    std::thread waiter([&] { answer = session.Execute("wait 59000"); });
    end();
    waiter.join();
    return answer;
  };
  {
    AutomationSession session(desktop);
    EXPECT_EQ(session.Execute("wait 3600000"), "err wait on the real clock is limited to 60000 ms");
    // The channel closing.
    EXPECT_EQ(wait_until(session, [&] { session.Interrupt(); }), "ok");
  }
  {
    AutomationSession session(desktop);
    EXPECT_EQ(wait_until(session, [] { PostQuitMessage(0); }), "ok");
  }
  EXPECT_LT(desktop.GetClock().NowMs() - before, 30000);
  release.set_value();
  gui.join();
}

TEST(UiOptionsTest, ChildProgramsFindTheirChannelByTheNamingRule) {
  unsetenv("PANEL_AUTOMATION");
  unsetenv("PANEL_HEADLESS");
  const std::string_view parent_args[] = {"--headless", "--automation", "/tmp/p.sock", "SCAN"};
  const UiOptions parent = ParseUiOptions(parent_args, "CopyTellanFiles");
  EXPECT_TRUE(parent.headless);
  EXPECT_EQ(parent.automation_path, "/tmp/p.sock");
  ExportUiOptions(parent);

  const UiOptions child = ParseUiOptions({}, "Nodeflash");
  EXPECT_TRUE(child.headless);
  EXPECT_EQ(child.automation_path, "/tmp/p.sock.nodeflash");
  // An explicit switch wins over the inherited name.
  const std::string_view own[] = {"--automation", "/tmp/own.sock"};
  EXPECT_EQ(ParseUiOptions(own, "Nodeflash").automation_path, "/tmp/own.sock");
  unsetenv("PANEL_AUTOMATION");
  unsetenv("PANEL_HEADLESS");
  EXPECT_TRUE(ParseUiOptions({}, "dryer").automation_path.empty());
}

// The window layer reads the shared settings with the programs' parser.
TEST(UiOptionsTest, HeadlessVariableReadsAsInTheProgramsSettings) {
  const struct {
    const char* value;
    bool headless;
  } cases[] = {{"1", true},  {"yes", true}, {"true", true},
               {"on", true}, {"0", false},  {"no", false}};
  for (const auto& c : cases) {
    setenv("PANEL_HEADLESS", c.value, 1);
    EXPECT_EQ(ParseUiOptions({}, "gallery").headless, c.headless) << c.value;
  }
  unsetenv("PANEL_HEADLESS");
}

}  // namespace
}  // namespace platform::ui
