/*
 * Drives a headless panel through taps on the main buttons and through commands, then checks which
 * windows, message boxes and setpoint dialogs come up. Stub dialog servers record the requests and
 * return a canned result at once, so a test can compare what the main window asked for, in which
 * order and with which values. Dryer conditions are set by writing bytes into the link's status
 * copy before the tap or command that depends on them. Every test calls Start first, because it
 * creates the harness that taps, commands and window queries run on.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "panel_fixture.h"

namespace shell_test {
namespace {

using shell::MainButton;
using shell::WindowId;

// Records the dialogs the main window opens.
class Openers {
 public:
  // The handlers capture this object by raw pointer, so it must outlive the running panel. The
  // fixture holds it, and TearDown drops the harness and the installed plug-ins before the
  // fixture's members are destroyed.
  void Install(shell::DialogServers& dialogs) {
    dialogs[shell::ShellDialog::kTemperatureKeypad] = [this](const shell::DialogRequest& r) {
      entries.push_back(r.temperature);
      entry_owner = r.owner;
      return 1013;  // ACCEPT
    };
    dialogs[shell::ShellDialog::kMoistureSetpoint] = [this](const shell::DialogRequest& r) {
      moisture_modes.push_back(r.mode);
      moisture_owner = r.owner;
      return 1;
    };
    dialogs[shell::ShellDialog::kAutoStartSwitchNotice] = [this](const shell::DialogRequest&) {
      ++notices;
      // The result decides whether auto-start goes on: kSwitchNoticeOk stands for a confirmed
      // notice, 0 for one that was not.
      return notice_ok ? shell::kSwitchNoticeOk : 0;
    };
    dialogs[shell::ShellDialog::kMeterRoll] = [this](const shell::DialogRequest&) {
      ++meter_roll_screens;
      return 1;
    };
    dialogs[shell::ShellDialog::kAutoStartStatus] = [this](const shell::DialogRequest&) {
      ++status_windows;
      return 1;
    };
  }
  // Kept in call order, since a single MISC press can ask for two temperatures. The owner fields
  // hold just the latest request's owner.
  std::vector<shell::TemperatureEntryRequest> entries;
  ui::Window entry_owner;
  std::vector<int> moisture_modes;
  ui::Window moisture_owner;
  int notices = 0;
  bool notice_ok = true;
  int meter_roll_screens = 0;
  int status_windows = 0;
};

// Tests the window's own style bit and ignores its parents, so a child still marked visible under
// a hidden parent counts as visible here.
bool OwnVisible(ui::Window w) {
  return (ui::GetWindowStyle(w) & ui::kStyleVisible) != 0;
}

class MainWindowTest : public PanelFixture {
 protected:
  // Hides the base class's Start. The stubs have to be in place before the call, because the
  // plug-ins are moved into the panel's start-up.
  void Start() {
    shell::PlugIns plug_ins;
    openers_->Install(plug_ins.dialogs);
    PanelFixture::Start(std::move(plug_ins));
  }
  // Taps the middle of the button on the screen instead of sending its command, so the button must
  // be up and reachable at that point.
  void Press(MainButton button) {
    const draw::Point p = CentreOf(shell::MainButtonOf(button));
    H().Tap(p.x, p.y);
  }
  // What TIMERS, TEMPS, SETUP and auto-start hide, each window by its own
  // visibility (a button hidden only with its bar would come back with it).
  static std::vector<ui::Window> MainDisplay() {
    std::vector<ui::Window> windows;
    for (WindowId id :
         {WindowId::kLineGraph, WindowId::kUnloadStatus, WindowId::kDryerRightStatusBar,
          WindowId::kCustomView, WindowId::kAverageValues, WindowId::kButtonBar,
          WindowId::kDryerPicture, WindowId::kBatchDrying}) {
      windows.push_back(shell::WindowOf(id));
    }
    for (const shell::MainButtonSpec& b : shell::kMainButtons) {
      windows.push_back(shell::MainButtonOf(b.button));
    }
    windows.push_back(shell::GraphPlot());
    return windows;
  }
  // True when every listed window has its own bit clear. This is not the opposite of
  // MainDisplayShown: with some windows up and some down both return false, so EXPECT_FALSE on
  // this one proves no more than that at least one window is still up.
  bool MainDisplayHidden() {
    return H().Gui([] {
      for (ui::Window w : MainDisplay()) {
        if (OwnVisible(w)) return false;
      }
      return true;
    });
  }
  // Every window of the main display up at once, as the main window's
  // swaps and the batch view can leave them.
  void ShowWholeMainDisplay() {
    // In normal running some of these windows are down, for instance one of the MISC and
    // auto-start buttons. Without this step a window that was never up would pass as hidden by the
    // press, and MainDisplayShown could not hold for VIEW.
    H().Gui([] {
      for (ui::Window w : MainDisplay()) ui::ShowWindow(w, true);
    });
  }
  bool MainDisplayShown() {
    return H().Gui([] {
      for (ui::Window w : MainDisplay()) {
        if (!OwnVisible(w)) return false;
      }
      return true;
    });
  }
  std::shared_ptr<Openers> openers_ = std::make_shared<Openers>();
};

// One main button and the effects of pressing it: the window that appears, and whether the press
// takes down the main display, takes down the warning window and withdraws the view refresh
// permission.
struct ScreenCase {
  MainButton button;
  WindowId shows;
  bool hides_main_display;
  bool hides_warning;
  bool clears_view_refresh;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages in place of a
// byte dump, so it must stay in the namespace of ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << "main button " << static_cast<int>(c.button) << " shows window "
      << static_cast<int>(c.shows);
}

class MainButtonTest : public MainWindowTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(MainButtonTest, ShowsItsScreen) {
  const ScreenCase& c = GetParam();
  Start();
  // A shutdown keeps the warning window up.
  SetStatus(dryer_link::kShutdownNodeId, 2);
  SetStatus(dryer_link::kShutdownWarningId, 1);
  // The bytes alone change nothing on the screen; the panel needs some virtual time to pick them
  // up and raise the warning window.
  H().Advance(100);
  ASSERT_TRUE(Visible(WindowId::kWarning));
  ShowWholeMainDisplay();
  Press(c.button);
  EXPECT_TRUE(Visible(c.shows));
  if (c.hides_main_display) {
    EXPECT_TRUE(MainDisplayHidden());
  } else {
    EXPECT_TRUE(MainDisplayShown());
  }
  EXPECT_EQ(Visible(WindowId::kWarning), !c.hides_warning);
  EXPECT_EQ(state_.view_refresh_permission.load(), c.clears_view_refresh ? 0 : 1);
  if (c.button == MainButton::kTemps) {
    EXPECT_EQ(state_.entry_context_number, 17);
    EXPECT_EQ(state_.entry_context_flag, 1);
  }
}

TEST_F(MainWindowTest, TheMainDisplayComesBackAsItWasAfterAScreenCloses) {
  Start();
  // Set before the display is hidden, so the restore has to follow the current options rather than
  // bring back the same windows: the graph is expected and the average values are not.
  SetStatus(dryer_link::kPanelOptions, 0x40);  // the graph view meanwhile
  Press(MainButton::kTimers);
  ASSERT_TRUE(MainDisplayHidden());
  // Does what a closing screen does: it hides its own window, then asks for the main display back.
  H().Gui([] {
    ui::ShowWindow(shell::WindowOf(WindowId::kTimerSelect), false);
    shell::RestoreMainDisplay();
  });
  for (WindowId id : {WindowId::kButtonBar, WindowId::kDryerRightStatusBar, WindowId::kDryerPicture,
                      WindowId::kGraph}) {
    EXPECT_TRUE(Visible(id));
  }
  EXPECT_TRUE(Visible(shell::GraphPlot()));
  EXPECT_FALSE(Visible(WindowId::kAverageValues));
  EXPECT_TRUE(Visible(shell::MainButtonOf(MainButton::kMisc)));
  EXPECT_FALSE(Visible(shell::MainButtonOf(MainButton::kAutoStart)));
}

// The flags follow the field order: hides main display, hides warning, clears view refresh. SETUP
// does all three, TIMERS and TEMPS just the first, and VIEW none, as it opens over the main
// display.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MainButtonTest,
    ::testing::Values(ScreenCase{MainButton::kTimers, WindowId::kTimerSelect, true, false, false},
                      ScreenCase{MainButton::kTemps, WindowId::kTempSelect, true, false, false},
                      ScreenCase{MainButton::kSetup, WindowId::kSetupSelection, true, true, true},
                      ScreenCase{MainButton::kView, WindowId::kViewSelection, false, false,
                                 false}));

TEST_F(MainWindowTest, AutoStartWhileTheDryerRunsShowsOnlyTheMessage) {
  Start();
  SetStatus(dryer_link::kRunFlags, 0x40);
  // Start does not wait for the command, which stays inside the message box until it is answered.
  // Gui waits for its result, so using it here would block the test before it could answer.
  H().Start([] { ui::SendCommand(shell::MainWindow(), shell::kCmdAutoStart); });
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.caption, u"ATTENTION");
  EXPECT_EQ(box.text, u"Cannot initiate auto-start with dryer running.");
  Answer(u"OK");
  EXPECT_FALSE(OpenBox(box));
  EXPECT_EQ(openers_->notices, 0);
  EXPECT_FALSE(Visible(WindowId::kAutoStartConfig));
  EXPECT_FALSE(MainDisplayHidden());
  EXPECT_EQ(state_.auto_start_active, 0);
}

TEST_F(MainWindowTest, AutoStartAfterTheNoticeOpensTheConfigurationWindow) {
  Start();
  // 0x06 leaves bit 0 clear; with 0x01 in this byte auto-start counts as already active and the
  // command does nothing.
  SetStatus(dryer_link::kAutoStartFlags, 0x06);
  SetStatus(dryer_link::kAutoStartAux, 0x31);
  H().Gui([] { ui::SendCommand(shell::MainWindow(), shell::kCmdAutoStart); });
  EXPECT_EQ(openers_->notices, 1);
  EXPECT_TRUE(Visible(WindowId::kAutoStartConfig));
  EXPECT_TRUE(MainDisplayHidden());
  EXPECT_EQ(state_.auto_start_active, 1);
  EXPECT_EQ(state_.view_refresh_permission.load(), 0);
  // The dryer's current bytes are copied into the requested values, so the window starts from
  // them. Items 82 and 85 stay unmarked: opening the window must not queue a change by itself.
  EXPECT_EQ(state_.link.requested.Get(279), 0x06);
  EXPECT_EQ(state_.link.requested.Get(285), 0x31);
  EXPECT_FALSE(state_.link.pending.IsSet(82));
  EXPECT_FALSE(state_.link.pending.IsSet(85));
}

TEST_F(MainWindowTest, AutoStartAlreadyActiveInTheDryerDoesNothing) {
  Start();
  SetStatus(dryer_link::kAutoStartFlags, 0x01);
  H().Gui([] { ui::SendCommand(shell::MainWindow(), shell::kCmdAutoStart); });
  EXPECT_EQ(openers_->status_windows, 0);
  EXPECT_EQ(openers_->notices, 0);
  EXPECT_FALSE(Visible(WindowId::kAutoStartConfig));
  EXPECT_FALSE(MainDisplayHidden());
  EXPECT_EQ(state_.auto_start_active, 0);
  EXPECT_FALSE(state_.link.pending.IsSet(82));
}

// Item 42 comes first with the third setpoint (150), then item 41 with the second (140). The two
// values differ so that a swapped order or a wrong source byte shows.
TEST_F(MainWindowTest, MiscWithBasicSchemeInModeThreeAsksForBothSetpointsInTurn) {
  Start();
  SetStatus(dryer_link::kDryingMode, 3);
  SetStatus(dryer_link::kMcState, 0x01);
  state_.link.status.WriteByte(dryer_link::kTempSp3.offset, 150);
  state_.link.status.WriteByte(dryer_link::kTempSp2.offset, 140);
  Press(MainButton::kMisc);
  ASSERT_EQ(openers_->entries.size(), 2u);
  EXPECT_EQ(openers_->entries[0].item, 42);
  EXPECT_EQ(openers_->entries[0].current, 150);
  EXPECT_EQ(openers_->entries[1].item, 41);
  EXPECT_EQ(openers_->entries[1].current, 140);
  for (const auto& e : openers_->entries) {
    EXPECT_EQ(e.minimum, 50);
    EXPECT_EQ(e.maximum, 160);
    EXPECT_EQ(e.default_value, 105);
  }
  EXPECT_EQ(openers_->entry_owner, shell::WindowOf(WindowId::kTempSelect));
}

// MISC by drying mode, scheme and drying-mode bits: which setpoint screen
// opens, for which item, and whether the temperature selection takes over.
struct MiscCase {
  // CaseName builds the test name from this field, so names must stay distinct once other
  // characters become '_': "basic in mode 3" turns into "basic_in_mode_3".
  const char* name;
  int drying_mode, mc_state, mc_mode_flags;
  std::vector<int> entry_items;  // temperature keypads, in order
  std::vector<int> moisture_modes;
  bool temp_select;
};

void PrintTo(const MiscCase& c, std::ostream* os) {
  *os << c.name;
}

// Some rows differ in one input to pin down what decides. With mode 1 and flags 0x40, state 0x86
// opens the moisture dialog and 0x06 the keypad for item 40, so bit 7 makes the choice. Scheme 4
// gives the moisture dialog in mode 0 and also in mode 1 with no flags set.
const MiscCase kMiscCases[] = {
    {"basic", 0, 0x01, 0x00, {40}, {}, false},
    {"basic in mode 3", 3, 0x01, 0x00, {42, 41}, {}, false},
    {"advanced", 0, 0x03, 0x00, {}, {3}, false},
    {"scheme 4", 0, 0x04, 0x00, {}, {3}, false},
    {"scheme 5", 0, 0x05, 0x00, {40}, {}, false},
    {"scheme 2 offers nothing", 0, 0x02, 0x00, {}, {}, false},
    {"batch without the staged bits goes by the scheme", 1, 0x04, 0x00, {}, {3}, false},
    {"staged, moisture criterion, automatic", 1, 0x86, 0x40, {}, {3}, false},
    {"staged, moisture criterion, manual", 1, 0x06, 0x40, {40}, {}, false},
    {"staged by criterion bits, dual plenum", 1, 0x03, 0x22, {}, {}, true},
};

class MiscTest : public MainWindowTest, public ::testing::WithParamInterface<MiscCase> {};

TEST_P(MiscTest, OpensTheSetpointOfTheMode) {
  const MiscCase& c = GetParam();
  Start();
  SetStatus(dryer_link::kDryingMode, c.drying_mode);
  SetStatus(dryer_link::kMcState, c.mc_state);
  SetStatus(dryer_link::kMcModeFlags, c.mc_mode_flags);
  // Each setpoint its own value, so an entry on the wrong one shows.
  state_.link.status.WriteByte(dryer_link::kTempSp.offset, 200);
  state_.link.status.WriteByte(dryer_link::kTempSp2.offset, 140);
  state_.link.status.WriteByte(dryer_link::kTempSp3.offset, 150);
  Press(MainButton::kMisc);
  std::vector<int> items;
  for (const auto& e : openers_->entries) {
    items.push_back(e.item);
    // Item 40 belongs to the first setpoint, 41 to the second and 42 to the third. An unexpected
    // item would be compared with 150 here, but the list comparison below catches it.
    const int current = e.item == 40 ? 200 : e.item == 41 ? 140 : 150;
    EXPECT_EQ(e.current, current) << "item " << e.item;
  }
  EXPECT_EQ(items, c.entry_items);
  EXPECT_EQ(openers_->moisture_modes, c.moisture_modes);
  EXPECT_EQ(Visible(WindowId::kTempSelect), c.temp_select);
  EXPECT_EQ(MainDisplayHidden(), c.temp_select);
  EXPECT_EQ(state_.entry_context_flag, 0);  // only TEMPS sets the entry context
}

INSTANTIATE_TEST_SUITE_P(Cases, MiscTest, ::testing::ValuesIn(kMiscCases), CaseName());

// Command 34822 (the knob on the control panel) asks the learning-period
// question first on an advanced scheme whose learning period still runs.
TEST_F(MainWindowTest, TheMeterRollCommandAsksDuringTheLearningPeriod) {
  Start();
  SetStatus(dryer_link::kMcLearningMinutes, 12);
  state_.link.status.WriteByte(dryer_link::kDioSwitches.offset, 0x04);
  SetStatus(dryer_link::kMcState, 0x03);
  ui::MessageBoxInfo box;
  for (const char16_t* answer : {u"No", u"Yes"}) {
    H().Start([] { ui::SendCommand(shell::MainWindow(), shell::kCmdOpenMeterRoll); });
    ASSERT_TRUE(OpenBox(box));
    EXPECT_EQ(box.caption, u"MOISTURE CONTROL LEARNING PERIOD STILL ACTIVE");
    Answer(answer);
  }
  // Two commands were sent, but the one answered "No" opened nothing.
  EXPECT_EQ(openers_->meter_roll_screens, 1);
  EXPECT_EQ(state_.meter_roll_dialog_open, 1);

  // Not the advanced scheme, or the learning switch off: no question.
  for (int mc_state : {0x04, 0x03}) {
    // The order matters: 0x04 runs while the learning switch is still on, so the scheme alone
    // suppresses the question. Then 0x03 returns with the switch cleared, so the switch alone
    // does. Both open the screen, which takes the count from 1 to 3.
    SetStatus(dryer_link::kMcState, mc_state);
    if (mc_state == 0x03) state_.link.status.WriteByte(dryer_link::kDioSwitches.offset, 0x00);
    H().Start([] { ui::SendCommand(shell::MainWindow(), shell::kCmdOpenMeterRoll); });
    EXPECT_FALSE(OpenBox(box));
  }
  EXPECT_EQ(openers_->meter_roll_screens, 3);
}

TEST_F(MainWindowTest, MiscDuringTheLearningPeriodStopsUnlessTheOperatorSaysYes) {
  Start();
  SetStatus(dryer_link::kMcState, 0x03);
  SetStatus(dryer_link::kMcLearningMinutes, 12);
  state_.link.status.WriteByte(179, 0x04);
  for (const char16_t* answer : {u"No", u"Yes"}) {
    Press(MainButton::kMisc);
    ui::MessageBoxInfo box;
    ASSERT_TRUE(OpenBox(box));
    EXPECT_EQ(box.caption, u"MOISTURE CONTROL LEARNING PERIOD STILL ACTIVE");
    Answer(answer);
  }
  // Only the yes opened the moisture setpoint dialog.
  EXPECT_EQ(openers_->moisture_modes, std::vector<int>{3});
  // The moisture dialog belongs to the line graph window, while the temperature keypads belong to
  // the temperature selection.
  EXPECT_EQ(openers_->moisture_owner, shell::WindowOf(WindowId::kLineGraph));
  EXPECT_TRUE(openers_->entries.empty());
}

TEST_F(MainWindowTest, MiscDoesNothingWhileBatchDryingRunsUnderMoistureControl) {
  Start();
  // State 0x01 in mode 0 would normally open the keypad for item 40, so the empty lists are due to
  // the batch flag.
  SetStatus(dryer_link::kMcState, 0x01);
  state_.link.batch_moisture_flag.store(1);
  Press(MainButton::kMisc);
  EXPECT_TRUE(openers_->entries.empty());
  EXPECT_TRUE(openers_->moisture_modes.empty());
}

}  // namespace
}  // namespace shell_test
