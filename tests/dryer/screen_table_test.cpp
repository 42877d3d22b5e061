// The screen table: the check finds every kind of hole in a table, and the
// program's own table starts a panel whose dialogs open through the shell.
#include "dryer/screen_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "../shell/panel_fixture.h"
#include "setup/meter_roll_screen.h"
#include "shell/screen_windows.h"

namespace dryer {

void PrintTo(const Problem& problem, std::ostream* os) {
  *os << Describe(problem);
}

namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;

using Windows = std::vector<WindowRow>;
using Dialogs = std::vector<DialogRow>;

WindowRow& RowOf(Windows& rows, std::string_view class_name) {
  return *std::find_if(rows.begin(), rows.end(),
                       [&](const WindowRow& r) { return r.class_name == class_name; });
}
DialogRow& RowOf(Dialogs& rows, int number) {
  return *std::find_if(rows.begin(), rows.end(),
                       [&](const DialogRow& r) { return r.number == number; });
}
void Erase(Windows& rows, std::string_view class_name) {
  std::erase_if(rows, [&](const WindowRow& r) { return r.class_name == class_name; });
}

struct BrokenTable {
  const char* what;
  std::function<void(Windows&, Dialogs&)> break_it;
  std::vector<Problem> problems;
};

TEST(ScreenTableCheckTest, FindsEveryHoleInABrokenTable) {
  using enum TableProblem;
  const BrokenTable cases[] = {
      {"the program's table", [](Windows&, Dialogs&) {}, {}},
      {"a window of the set without its row",
       [](Windows& w, Dialogs&) { Erase(w, "GRAPH_WINDOW"); },
       {{kWindowWithoutRow, "GRAPH_WINDOW"}}},
      {"the plot child without its row",
       [](Windows& w, Dialogs&) { Erase(w, "DRAW_GRAPH_WINDOW"); },
       {{kWindowWithoutRow, "DRAW_GRAPH_WINDOW"}}},
      {"a window's row twice",
       [](Windows& w, Dialogs&) { w.push_back(RowOf(w, "WARNING_WINDOW")); },
       {{kWindowRowTwice, "WARNING_WINDOW"}}},
      {"a misspelt class",
       [](Windows& w, Dialogs&) {
         RowOf(w, "DRYER_PIC_WINDOW").class_name = "DRYER_PICTURE_WINDOW";
       },
       {{kWindowWithoutRow, "DRYER_PIC_WINDOW"}, {kUnknownClass, "DRYER_PICTURE_WINDOW"}}},
      {"a row without a procedure",
       [](Windows& w, Dialogs&) { RowOf(w, "BUTTON_BAR_WINDOW").screen.proc = nullptr; },
       {{kNoProcedure, "BUTTON_BAR_WINDOW"}}},
      {"an opened dialog without its row",
       [](Windows&, Dialogs& d) {
         std::erase_if(d, [](const DialogRow& r) { return r.number == 166; });
       },
       {{kDialogWithoutRow, {}, 166}}},
      {"a dialog's row twice",
       [](Windows&, Dialogs& d) { d.push_back(RowOf(d, 101)); },
       {{kDialogRowTwice, {}, 101}}},
      {"a row for a dialog nothing opens",
       [](Windows&, Dialogs& d) {
         d.push_back({999, DialogNotBuilt()});
       },
       {{kDialogNotOpened, {}, 999}}},
      {"a dialog row without a server",
       [](Windows&, Dialogs& d) { RowOf(d, 258).screen.open = nullptr; },
       {{kNoServer, {}, 258}}},
  };
  constexpr auto classes = ClassesOfTheSet();
  constexpr auto opened = OpenedDialogs();
  for (const BrokenTable& c : cases) {
    Windows windows(kWindowScreens.begin(), kWindowScreens.end());
    Dialogs dialogs(kDialogScreens.begin(), kDialogScreens.end());
    c.break_it(windows, dialogs);
    EXPECT_EQ(ScreenTableProblems(windows, dialogs, classes, opened), c.problems) << c.what;
  }
}

TEST(ScreenTableCheckTest, EveryWindowAndDialogOfTheShellGetsItsEntry) {
  shell::PlugIns plug_ins = PanelPlugIns();
  for (const shell::WindowSpec& spec : shell::kWindowSet) {
    EXPECT_TRUE(plug_ins.windows[spec.id]) << spec.class_name;
  }
  EXPECT_TRUE(plug_ins.windows.graph_plot);
  // The warning window's own screen replaces the shell's frame, and the
  // shutdown history is installed: its screen opens for the view selection.
  const ScreenProc* warning = plug_ins.windows[shell::WindowId::kWarning].target<ScreenProc>();
  ASSERT_NE(warning, nullptr);
  EXPECT_NE(*warning, &shell::WarningWindowFrameProc);
  EXPECT_EQ(plug_ins.shutdown_history->HistoryScreen(), platform::ui::Window{});
  for (const shell::ShellDialogSpec& spec : shell::kShellDialogs) {
    EXPECT_TRUE(plug_ins.dialogs[spec.dialog]) << spec.number;
  }
  // A dialog that is not built does not open.
  EXPECT_EQ(plug_ins.dialogs[shell::ShellDialog::kMeterRoll]({}), shell::kDialogNotOpened);
}

class ProgramTableTest : public shell_test::PanelFixture {};

// Every window of the set has its screen now; a built dialog of the table
// still opens through the shell.
TEST_F(ProgramTableTest, ABuiltDialogOfTheTableOpens) {
  Start(PanelPlugIns());
  // A built dialog of the table opens: the knob's request brings up the
  // meter roll screen, which tracks its window until CANCEL closes it.
  state_.link.open_meter_roll_request.store(1);
  H().Advance(200);
  EXPECT_EQ(state_.meter_roll_dialog_open, 1);  // command 34822 ran
  EXPECT_EQ(TopDialogTemplate(), setup::kMeterRollTemplate);
  EXPECT_TRUE(shell::TrackedScreenWindow(dryer_link::Screen::kMeterRoll));
  const draw::Point cancel = CentreOf(
      H().Gui([] { return ui::GetControl(ui::ModalStack().back(), setup::kMeterRollCancel); }));
  H().Tap(cancel.x, cancel.y);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_EQ(state_.meter_roll_dialog_open, 0);
  EXPECT_FALSE(shell::TrackedScreenWindow(dryer_link::Screen::kMeterRoll));

  state_.link.defaults_prompt_request.store(1);
  H().Advance(200);
  EXPECT_EQ(TopDialogTemplate(), shell::kDefaultsPromptTemplate);
}

}  // namespace
}  // namespace dryer
