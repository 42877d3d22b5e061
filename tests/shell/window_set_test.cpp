/*
 * Checks the set of windows that the panel creates at its start: which are shown, where they lie,
 * who owns them, which stay on top, and that they outlive a close request. The expected properties
 * come mostly from the tables kWindowSet and kMainButtons, so a new table row is covered without a
 * new test. What is shown at the start and what is topmost is spelled out here and has to be
 * changed by hand.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "panel_fixture.h"
#include "platform/ui/control_classes.h"
#include "shell/panel_settings.h"

namespace shell_test {
namespace {

using shell::WindowId;

class WindowSetTest : public PanelFixture {};

TEST_F(WindowSetTest, StartShowsThePlenumViewWithTheStatusChartAndTheMainButtons) {
  Start();
  // Filled in table order, so the expected list below must follow the order of kWindowSet too.
  std::vector<WindowId> shown;
  for (const shell::WindowSpec& spec : shell::kWindowSet) {
    if (Visible(spec.id)) shown.push_back(spec.id);
  }
  EXPECT_EQ(shown, (std::vector<WindowId>{WindowId::kAverageValues, WindowId::kCustomView,
                                          WindowId::kDryerRightStatusBar, WindowId::kButtonBar,
                                          WindowId::kDryerPicture}));
  for (const shell::MainButtonSpec& b : shell::kMainButtons) {
    SCOPED_TRACE(b.command);
    EXPECT_EQ(Visible(shell::MainButtonOf(b.button)), b.shown_at_creation);
  }
  // Each window is where the table puts it, with its caption, and the
  // main buttons keep their screen places although they sit on the bar.
  H().Gui([] {
    for (const shell::WindowSpec& spec : shell::kWindowSet) {
      const ui::Window w = shell::WindowOf(spec.id);
      EXPECT_EQ(ui::GetClassName(w), spec.class_name);
      EXPECT_EQ(ui::GetWindowText(w), spec.caption);
      EXPECT_EQ(ui::GetWindowRect(w), spec.rect);
      EXPECT_EQ(ui::GetOwner(w), shell::MainWindow());
      EXPECT_EQ((ui::GetWindowStyle(w) & ui::kStyleCaption) != 0, spec.captioned);
    }
    const ui::Window timers = shell::MainButtonOf(shell::MainButton::kTimers);
    const draw::Rect r = ui::GetWindowRect(timers);
    // A child's rectangle is relative to its parent, so it is converted to screen coordinates
    // through the parent before it is compared.
    EXPECT_EQ(ui::ClientToScreen(ui::GetParent(timers), {r.left, r.top}), (draw::Point{20, 427}));
  });
}

TEST_F(WindowSetTest, StoredGraphViewShowsForCreationOnlyUntilTheDryerSaysOtherwise) {
  // Saved before Start, since the stored view has to be there when the windows are created.
  shell::SavePanelSetting(*registry_, shell::kScreenViewSelection, 1);
  // Shared with the window handler, so the list exists for as long as either of them uses it.
  auto shows = std::make_shared<std::vector<int>>();
  shell::PlugIns plug_ins;
  plug_ins.windows[WindowId::kGraph] = [shows](ui::Window w, const ui::Message& m) {
    if (m.id == ui::MessageId::kCreate) {
      shows->push_back((ui::GetWindowStyle(w) & ui::kStyleVisible) != 0 ? 1 : 0);
    }
    if (m.id == ui::MessageId::kShow) shows->push_back(m.param1);
    return ui::DefWindowProc(w, m);
  };
  Start(std::move(plug_ins));
  // Created visible because of the stored 1, then hidden once. A longer list would mean extra
  // showing and hiding at the start.
  EXPECT_EQ(*shows, (std::vector<int>{1, 0}));
  EXPECT_FALSE(Visible(WindowId::kGraph));
  EXPECT_FALSE(Visible(shell::GraphPlot()));
  EXPECT_TRUE(Visible(WindowId::kCustomView));
  EXPECT_TRUE(Visible(WindowId::kAverageValues));
  EXPECT_EQ(state_.view_flag, 0);
}

// The four full-screen selection windows and the auto-start window are
// kept on top; the view selection and the warning window float over the
// middle without that, so a warning can come above the view selection.
TEST_F(WindowSetTest, OnlyTheFullScreenSelectionsAndAutoStartAreTopmost) {
  Start();
  // Written out and not read from the table, so a changed table row fails here until the change is
  // confirmed.
  const std::set<WindowId> topmost = {WindowId::kTimerSelect, WindowId::kTempSelect,
                                      WindowId::kSetupSelection, WindowId::kExtendedSetupSelection,
                                      WindowId::kAutoStartConfig};
  H().Gui([&] {
    for (const shell::WindowSpec& spec : shell::kWindowSet) {
      const std::uint32_t style = ui::GetWindowStyle(shell::WindowOf(spec.id));
      EXPECT_EQ((style & ui::kStyleTopmost) != 0, topmost.count(spec.id) == 1) << spec.class_name;
    }
  });
}

TEST_F(WindowSetTest, WindowsOfTheSetRefuseToClose) {
  Start();
  H().Gui([] {
    ui::SendMessage(shell::WindowOf(WindowId::kWarning), ui::SimpleMessage(ui::MessageId::kClose));
  });
  // Asks whether the window still exists, not whether it is visible: the warning window is hidden
  // after a start anyway.
  EXPECT_TRUE(H().Gui([] { return ui::IsWindow(shell::WindowOf(WindowId::kWarning)); }));
}

}  // namespace
}  // namespace shell_test
