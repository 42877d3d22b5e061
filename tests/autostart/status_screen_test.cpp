// The auto-start status window of the real panel, headless, against the
// simulator playing an auto-start sequence: opened from the setup menu while
// the dryer reports auto-start active, followed to its end, cancelled, and
// photographed at three points (tests/autostart/references;
// scripts/update-references writes them anew when the window changes on
// purpose).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dryer_session.h"
#include "reference_image.h"

namespace {

// As the other screen tests: any changed text, colour or place shows,
// antialiased edges of another FreeType build do not.
constexpr int kChannelTolerance = 16;

constexpr int kSetupButton = 34819;
constexpr int kAutoStartButton = 36996;
constexpr int kCancelAutoStart = 1360;
constexpr int kMinimize = 1361;

class AutoStartScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Start()); }
  void TearDown() override { EXPECT_TRUE(session_.Quit()); }

  test_support::AutomationClient& Panel() { return session_.Panel(); }
  std::string Sim(const std::string& line) { return session_.Simulator().Ask(line); }

  // Polls `ask` on the panel (on its clock) until it answers `want`.
  std::string WaitFor(const std::string& ask, const std::string& want) {
    std::string answer;
    for (int i = 0; i < 40; ++i) {
      answer = Panel().Ask(ask);
      if (answer == want) return answer;
      Panel().Ask("wait 250");
    }
    return answer;
  }

  // The setup menu's auto-start button with the sequence under way opens
  // the status window.
  void OpenStatusWindow() {
    // The menu shows the button when it paints with the offer in the status
    // copy: let a few frames bring it first.
    Panel().Ask("wait 1500");
    ASSERT_EQ(Panel().Ask("click " + std::to_string(kSetupButton)), "ok");
    ASSERT_EQ(WaitFor("state " + std::to_string(kAutoStartButton),
                      "ok visible=1 enabled=1 checked=0 pressed=0"),
              "ok visible=1 enabled=1 checked=0 pressed=0");
    ASSERT_EQ(Panel().Ask("click " + std::to_string(kAutoStartButton)), "ok");
    ASSERT_EQ(WaitFor("text " + std::to_string(kMinimize), "ok Minimize"), "ok Minimize");
  }

  // The simulator's view of the sequence holds `part`.
  std::string WaitForDryer(const std::string& part) {
    std::string line;
    for (int i = 0; i < 40; ++i) {
      line = Sim("autostart");
      if (line.find(part) != std::string::npos) return line;
      Panel().Ask("wait 250");
    }
    return line;
  }

  void ExpectScreen(const std::string& reference) {
    Panel().Ask("wait 1500");  // a frame or more with the new bytes
    const std::optional<platform::draw::Surface> screen = session_.Shot();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(test_support::MatchesReference(*screen, "autostart/references/" + reference,
                                               kChannelTolerance));
  }

  test_support::DryerSession session_{test_support::DryerSession::StoppedDryer()};
};

TEST_F(AutoStartScreenTest, SequenceFollowedToItsEndThenCancelled) {
  ASSERT_EQ(Sim("autostart offer on").rfind("ok", 0), 0u);
  ASSERT_EQ(Sim("autostart start").rfind("ok autostart running", 0), 0u);
  // Held still for the pictures: the simulator's clock would move the
  // marker between two shots.
  ASSERT_EQ(Sim("autostart pause").rfind("ok", 0), 0u);
  ASSERT_EQ(Sim("autostart at 45").rfind("ok", 0), 0u);
  OpenStatusWindow();

  // Early, the first fan turning and no burner lit; shown as counting (the
  // pause only keeps the picture still).
  ASSERT_EQ(Sim("force 280 66").rfind("ok", 0), 0u);
  ExpectScreen("autostart_status_early.png");
  ASSERT_EQ(Sim("release 280").rfind("ok", 0), 0u);

  // Half-way, paused: three burners lit, the fourth and the unload to come.
  ASSERT_EQ(Sim("autostart at 200").rfind("ok autostart paused", 0), 0u);
  ExpectScreen("autostart_status_middle.png");

  // Finished: the top fan/heater still heating, the unload running.
  ASSERT_EQ(Sim("autostart at 600").rfind("ok autostart finished", 0), 0u);
  ExpectScreen("autostart_status_finished.png");

  // Cancel: the dryer hears bit 0 of the flags cleared and stops the sequence.
  ASSERT_EQ(Panel().Ask("click " + std::to_string(kCancelAutoStart)), "ok");
  EXPECT_EQ(Panel().Ask("box"),
            "ok  AUTO-START IS IN PROGRESS...|Do you wish to cancel Auto-Start?|Yes,No,Cancel");
  ASSERT_EQ(Panel().Ask("answer Yes"), "ok");
  EXPECT_EQ(Panel().Ask("text " + std::to_string(kMinimize)).rfind("err", 0), 0u);
  EXPECT_NE(WaitForDryer("ok autostart idle").find("idle"), std::string::npos);
}

}  // namespace
