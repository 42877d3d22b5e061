// Screens as the operator meets them: the real panel, headless, against the
// simulated dryer, touched through its automation channel and compared with
// reference pictures (tests/shell/references; scripts/update-references
// writes them anew when a screen changes on purpose).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "dryer_session.h"
#include "reference_image.h"
#include "shell/main_window.h"

namespace {

// Small enough that any changed text, colour or place shows (they change
// whole pixels by far more), large enough for antialiased edges rounded a
// little differently by another FreeType build.
constexpr int kChannelTolerance = 16;

std::string Click(int control_id) {
  return "click " + std::to_string(control_id);
}

TEST(TempsScreenTest, TempsOnTheMainWindowShowsTheTemperatureSelection) {
  test_support::DryerSession session;
  ASSERT_TRUE(session.Start());
  test_support::AutomationClient& panel = session.Panel();
  ASSERT_EQ(panel.Ask("visible BUTTON_BAR_WINDOW"), "ok 1");

  // The operator taps TEMPS on the button bar.
  ASSERT_EQ(panel.Ask(Click(shell::kCmdTemps)), "ok");

  // The temperature selection covers the screen; the main display is gone.
  EXPECT_EQ(panel.Ask("visible TEMP_SELECT_WINDOW"), "ok 1");
  EXPECT_EQ(panel.Ask("text TEMP_SELECT_WINDOW"), "ok  SELECT TEMPERATURE SETPOINT TO MODIFY - 02");
  EXPECT_EQ(panel.Ask("visible DRYER_PIC_WINDOW"), "ok 0");
  EXPECT_EQ(panel.Ask("visible BUTTON_BAR_WINDOW"), "ok 0");

  // The temperature selection as the simulated dryer configures it: its
  // plenum buttons, the setpoints beside them and the Exit picture.
  // Nothing on it reads the clock, so the picture is the same at every run
  // once the dryer's frames have arrived.
  panel.Ask("wait 2000");
  const std::optional<platform::draw::Surface> screen = session.Shot();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(test_support::MatchesReference(*screen, "shell/references/temps_screen.png",
                                             kChannelTolerance));
  EXPECT_TRUE(session.Quit());
}

}  // namespace
