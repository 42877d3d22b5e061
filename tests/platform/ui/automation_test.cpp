// The automation channel, driven over its socket as a script would.
#include "platform/ui/automation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "automation_client.h"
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

class AutomationTest : public ::testing::Test {
 protected:
  AutomationTest()
      : dir_(MakeDir()),
        h_([this] {
          testing::RegisterTestClass();
          main_ = MakeWindow({0, 0, 640, 480}, {0, 0, 0}, kStyleVisible, {}, 0, u"MAIN");
          button_ = MakeWindow({100, 100, 200, 150}, {0, 0, 255}, kStyleVisible, main_, 1048,
                               u"SELECT | ONE\nTWO");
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
  Window main_, button_;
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

}  // namespace
}  // namespace platform::ui
