/*
 * Checks which windows and stage buttons the panel shows for a drying mode and view, by two
 * routes. The table-driven test writes the status bytes itself and runs ApplyViewRule in the GUI,
 * which covers the rule alone. The frame test passes a whole frame to ProcessStatusFrame and then
 * advances the clock, so the change has to travel through the hooks and the main window's queue
 * before it shows.
 */
#include "shell/view_rule.h"

#include <gtest/gtest.h>

#include <ostream>

#include "link/frame_processing.h"
#include "panel_fixture.h"
#include "shell/link_hooks.h"

namespace shell_test {
namespace {

using shell::StageButton;
using shell::WindowId;

struct ViewCase {
  const char* name;
  int drying_mode;
  int panel_options;
  int mc_mode_flags;
  // Expected: graph and its plot, status chart, plenum view, batch window.
  bool graph, chart, plenum, batch;
  // Expected own visibility of the stage buttons.
  bool heat_pair, dry;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
  *os << c.name;
}

// Bit 6 of the panel options picks the graph, but only in mode 0; the other modes show the plenum
// view with the batch window. Bit 1 of mc_mode_flags selects the heat pair in mode 1, and mode 3
// has the pair without it.
const ViewCase kViewCases[] = {
    {"continuous, plenum view", 0, 0x00, 0x00, false, true, true, false, false, true},
    {"continuous, graph view", 0, 0x40, 0x00, true, false, false, false, false, true},
    {"batch ignores the graph view", 1, 0x40, 0x00, false, false, true, true, false, true},
    {"batch, dual heat by mc_mode_flags", 1, 0x00, 0x02, false, false, true, true, true, false},
    {"mode 3 always dual heat", 3, 0x00, 0x00, false, false, true, true, true, false},
    {"mode 2 single heat", 2, 0x80, 0x00, false, false, true, true, false, true},
    {"continuous ignores mc_mode_flags", 0, 0x00, 0x02, false, true, true, false, false, true},
};

class ViewRuleTest : public PanelFixture, public ::testing::WithParamInterface<ViewCase> {};

// The window's own style bit, whatever its parent does: in mode 0 the batch window is hidden, yet
// DRY is expected to keep its bit.
bool OwnVisible(ui::Window w) {
  return (ui::GetWindowStyle(w) & ui::kStyleVisible) != 0;
}

TEST_P(ViewRuleTest, ShowsTheWindowsAndStageButtonsOfTheModeAndView) {
  const ViewCase& c = GetParam();
  Start();
  SetStatus(dryer_link::kDryingMode, c.drying_mode);
  SetStatus(dryer_link::kPanelOptions, c.panel_options);
  SetStatus(dryer_link::kMcModeFlags, c.mc_mode_flags);
  H().Gui([] {
    // Disabled beforehand so that the check below proves the rule enables it again.
    ui::EnableWindow(shell::StageButtonOf(StageButton::kDry), false);
    shell::ApplyViewRule();
  });
  EXPECT_EQ(state_.view_flag, (c.panel_options >> 6) & 1);
  EXPECT_EQ(Visible(WindowId::kGraph), c.graph);
  EXPECT_EQ(Visible(shell::GraphPlot()), c.graph);
  EXPECT_EQ(Visible(WindowId::kAverageValues), c.chart);
  EXPECT_EQ(Visible(WindowId::kCustomView), c.plenum);
  EXPECT_EQ(Visible(WindowId::kBatchDrying), c.batch);
  H().Gui([&c] {
    EXPECT_EQ(OwnVisible(shell::StageButtonOf(StageButton::kHiHeat)), c.heat_pair);
    EXPECT_EQ(OwnVisible(shell::StageButtonOf(StageButton::kLoHeat)), c.heat_pair);
    EXPECT_EQ(OwnVisible(shell::StageButtonOf(StageButton::kDry)), c.dry);
    EXPECT_TRUE(ui::IsWindowEnabled(shell::StageButtonOf(StageButton::kDry)));
    // COOL and UNLOAD are left as they were created.
    EXPECT_TRUE(OwnVisible(shell::StageButtonOf(StageButton::kCool)));
    EXPECT_TRUE(OwnVisible(shell::StageButtonOf(StageButton::kUnload)));
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewRuleTest, ::testing::ValuesIn(kViewCases), CaseName());

// Frame processing runs on the communication thread: the rule reaches the
// windows only through the main window's queue.
class ViewRuleFromFrameTest : public PanelFixture {};

TEST_F(ViewRuleFromFrameTest, AViewBitChangeInAFrameShowsTheGraph) {
  Start();
  shell::ShellScreenHooks hooks;
  // The zeroed bytes include the drying mode, so the frame means mode 0, where the graph view
  // counts.
  std::array<std::uint8_t, dryer_link::kFrameSize> frame{};
  // Bits 7 and 6: bit 6 asks for the graph, bit 7 becomes the units flag checked at the end.
  frame[dryer_link::kPanelOptions.offset] = 0xC0;
  frame[dryer_link::kStatusFlagsA.offset] = 0xA0;
  dryer_link::ProcessStatusFrame(state_.link, frame.data(), hooks);
  // Gives the main window time to take the change from its queue; the windows are checked only
  // after that.
  H().Advance(100);
  EXPECT_TRUE(Visible(WindowId::kGraph));
  EXPECT_FALSE(Visible(WindowId::kAverageValues));
  EXPECT_EQ(state_.link.units_flag.load(), 1);
}

}  // namespace
}  // namespace shell_test
