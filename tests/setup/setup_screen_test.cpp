// The setup menus of the real panel, headless, against the simulated dryer,
// touched through the automation channel: settings made in the setup
// screens reach the dryer and show back, and every screen is compared with
// its reference picture (tests/setup/references; scripts/update-references
// writes them anew when a screen changes on purpose).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dryer_session.h"
#include "reference_image.h"

namespace {

// As the shell's screen tests: any changed text, colour or place shows,
// antialiased edges of another FreeType build do not.
constexpr int kChannelTolerance = 16;

std::string Click(int control_id) {
  return "click " + std::to_string(control_id);
}

class SetupScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Start()); }
  void TearDown() override { EXPECT_TRUE(session_.Quit()); }

  test_support::AutomationClient& Panel() { return session_.Panel(); }

  // Waits (on the panel's clock) until the simulator's "hardware" line holds
  // `part`; the line as last read.
  std::string WaitForDryer(const std::string& part) {
    std::string line;
    for (int i = 0; i < 40; ++i) {
      line = session_.Simulator().Ask("hardware");
      if (line.find(part) != std::string::npos) return line;
      Panel().Ask("wait 250");
    }
    return line;
  }

  void ExpectScreen(const std::string& reference) {
    const std::optional<platform::draw::Surface> screen = session_.Shot();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(test_support::MatchesReference(*screen, "setup/references/" + reference,
                                               kChannelTolerance));
  }

  test_support::DryerSession session_{test_support::DryerSession::StoppedDryer()};
};

TEST_F(SetupScreenTest, HardwareSetupReachesTheDryerAndShowsBack) {
  ASSERT_EQ(Panel().Ask(Click(34819)), "ok");  // SETUP
  EXPECT_EQ(Panel().Ask("visible SETUP_SELECTION_WINDOW"), "ok 1");
  EXPECT_EQ(Panel().Ask("visible DRYER_PIC_WINDOW"), "ok 0");
  Panel().Ask("wait 1500");  // the 1 s tick shows the burner mode button
  EXPECT_EQ(Panel().Ask("state 34867"), "ok visible=1 enabled=1 checked=0 pressed=0");
  ExpectScreen("setup_menu.png");

  ASSERT_EQ(Panel().Ask(Click(36977)), "ok");  // extended setup
  Panel().Ask("wait 1500");                    // the 1 s tick shows the dryer model button
  EXPECT_EQ(Panel().Ask("state 36982"), "ok visible=1 enabled=1 checked=0 pressed=0");
  ExpectScreen("extended_setup_menu.png");

  ASSERT_EQ(Panel().Ask(Click(36982)), "ok");
  EXPECT_EQ(Panel().Ask("state 1069"), "ok visible=1 enabled=1 checked=1 pressed=0");  // 24 ft
  ExpectScreen("hardware_setup.png");
  ASSERT_EQ(Panel().Ask(Click(1012)), "ok");  // length SELECT: 26 ft
  ASSERT_EQ(Panel().Ask(Click(1013)), "ok");  // ACCEPT/EXIT
  EXPECT_NE(WaitForDryer("length=9").find("length=9"), std::string::npos);

  // Opened again, the dialog shows what the dryer now reports.
  ASSERT_EQ(Panel().Ask(Click(36982)), "ok");
  EXPECT_EQ(Panel().Ask("state 1073"), "ok visible=1 enabled=1 checked=1 pressed=0");
  ASSERT_EQ(Panel().Ask(Click(1013)), "ok");

  // The hardware setup switch turned off: the button goes within a second
  // (the channel finds no hidden control).
  session_.Simulator().Ask("hardware switches 0");
  Panel().Ask("wait 1500");
  EXPECT_EQ(Panel().Ask("state 36982"), "err no control 36982");
}

TEST_F(SetupScreenTest, UnloadLimitsAndPlenumManagerReachTheDryer) {
  ASSERT_EQ(Panel().Ask(Click(34819)), "ok");
  // The dialog starts from what the dryer reports: until the first frames
  // arrive that is nothing, so it is opened again until they have.
  std::string maximum;
  for (int i = 0; i < 40 && maximum != "ok 100"; ++i) {
    ASSERT_EQ(Panel().Ask(Click(36974)), "ok");  // unload parameters
    maximum = Panel().Ask("text 1147");
    if (maximum != "ok 100") {
      ASSERT_EQ(Panel().Ask(Click(1010)), "ok");  // CANCEL
      Panel().Ask("wait 250");
    }
  }
  ASSERT_EQ(maximum, "ok 100");
  ExpectScreen("unload_parameters.png");
  ASSERT_EQ(Panel().Ask(Click(1301)), "ok");  // maximum DECREASE
  ASSERT_EQ(Panel().Ask(Click(1008)), "ok");  // ACCEPT
  EXPECT_NE(WaitForDryer("unload=99/10").find("unload=99/10"), std::string::npos);

  ASSERT_EQ(Panel().Ask(Click(36975)), "ok");  // plenum temperature manager
  ExpectScreen("plenum_manager.png");
  ASSERT_EQ(Panel().Ask(Click(1307)), "ok");  // time INCREASE: 90 -> 120 minutes
  ASSERT_EQ(Panel().Ask(Click(1008)), "ok");
  EXPECT_NE(WaitForDryer("manager=0xAC").find("manager=0xAC"), std::string::npos);

  ASSERT_EQ(Panel().Ask(Click(34879)), "ok");  // EXIT
  EXPECT_EQ(Panel().Ask("visible SETUP_SELECTION_WINDOW"), "ok 0");
  EXPECT_EQ(Panel().Ask("visible DRYER_PIC_WINDOW"), "ok 1");
}

TEST_F(SetupScreenTest, MenuDialogsAsTheOperatorSeesThem) {
  // Staged batch drying (the batch counter shows) with auto-start offered.
  session_.Simulator().Ask("force 8 1");
  session_.Simulator().Ask("force 280 64");
  ASSERT_EQ(Panel().Ask(Click(34819)), "ok");
  ASSERT_EQ(Panel().Ask(Click(36977)), "ok");
  std::string counter;
  for (int i = 0; i < 40 && counter.rfind("ok visible=1", 0) != 0; ++i) {
    Panel().Ask("wait 250");
    ASSERT_EQ(Panel().Ask(Click(36980)), "ok");  // the menus repaint with the frames
    ASSERT_EQ(Panel().Ask(Click(36977)), "ok");
    counter = Panel().Ask("state 36990");
  }
  ASSERT_EQ(counter, "ok visible=1 enabled=1 checked=0 pressed=0");

  session_.Simulator().Ask("set 221 0 7");
  // Let a frame bring the count to the panel first: a frame that still shows
  // 0,0 would retire the zeroing as echoed before it is sent.
  Panel().Ask("wait 2000");
  ASSERT_EQ(Panel().Ask(Click(36990)), "ok");
  ExpectScreen("batch_counter_reset.png");
  ASSERT_EQ(Panel().Ask(Click(1393)), "ok");  // Yes: the counter to zero
  EXPECT_NE(WaitForDryer("batches=0,0").find("batches=0,0"), std::string::npos);

  ASSERT_EQ(Panel().Ask(Click(37044)), "ok");
  EXPECT_EQ(Panel().Ask("state 1492"), "ok visible=1 enabled=1 checked=1 pressed=0");
  ExpectScreen("language_selection.png");
  ASSERT_EQ(Panel().Ask(Click(1505)), "ok");  // Accept, English kept

  ASSERT_EQ(Panel().Ask(Click(36980)), "ok");
  // Auto-start is offered in continuous flow only.
  session_.Simulator().Ask("force 8 0");
  std::string auto_start;
  for (int i = 0; i < 40 && auto_start.rfind("ok visible=1", 0) != 0; ++i) {
    Panel().Ask("wait 250");
    ASSERT_EQ(Panel().Ask(Click(36977)), "ok");
    ASSERT_EQ(Panel().Ask(Click(36980)), "ok");
    auto_start = Panel().Ask("state 36996");
  }
  ASSERT_EQ(auto_start, "ok visible=1 enabled=1 checked=0 pressed=0");
  ASSERT_EQ(Panel().Ask(Click(36996)), "ok");
  Panel().Ask("wait 100");  // the main window takes the posted command
  ExpectScreen("switch_notice.png");
  ASSERT_EQ(Panel().Ask(Click(1491)), "ok");
  EXPECT_EQ(Panel().Ask("visible AUTO_START_CONFIG_WINDOW"), "ok 1");
  EXPECT_EQ(Panel().Ask("visible SETUP_SELECTION_WINDOW"), "ok 0");
}

}  // namespace
