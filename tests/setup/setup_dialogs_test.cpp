// The setup dialogs on the running panel (headless, virtual clock): opened
// through the shell as the setup menus open them, touched as an operator
// would, and compared with reference pictures (tests/setup/references;
// scripts/update-references writes them anew on purpose).
#include <gtest/gtest.h>

#include <string>

#include "../shell/panel_fixture.h"
#include "link/status_frame.h"
#include "platform/ui/controls/control_calls.h"
#include "reference_image.h"
#include "setup/burner_settings.h"
#include "setup/calibration_dialogs.h"
#include "setup/continuous_flow_setup.h"
#include "setup/diagnostics_dialogs.h"
#include "setup/drying_mode_dialog.h"
#include "setup/five_speed_setup.h"
#include "setup/meter_roll_screen.h"
#include "setup/staged_batch_setup.h"
#include "shell/screen_windows.h"

namespace setup {
namespace {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

constexpr int kChannelTolerance = 16;

class SetupDialogsTest : public shell_test::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    std::string error;
    ASSERT_TRUE(root_.InstallEnglish(&error)) << error;
  }
  void Start() {
    // The servers as the program's screen table names them.
    shell::PlugIns plug_ins;
    using D = shell::ShellDialog;
    plug_ins.dialogs[D::kMeterRoll] = ServeMeterRollSpeeds;
    plug_ins.dialogs[D::kBurnerMode] = ServeBurnerMode;
    plug_ins.dialogs[D::kBurnerDifferential] = ServeBurnerDifferential;
    plug_ins.dialogs[D::kDiagnostics] = ServeDiagnostics;
    plug_ins.dialogs[D::kSensorCalibration] = ServeSensorCalibration;
    plug_ins.dialogs[D::kBushelsSetup] = ServeBushelsSetup;
    plug_ins.dialogs[D::kTimeAndDate] = ServeTimeAndDate;
    plug_ins.dialogs[D::kSensorShutdown] = ServeSensorShutdown;
    plug_ins.dialogs[D::kDryingModeSelection] = ServeDryingModeSelection;
    plug_ins.dialogs[D::kContinuousFlowSetup] = ServeContinuousFlowSetup;
    plug_ins.dialogs[D::kFiveSpeedSetup] = ServeFiveSpeedSetup;
    plug_ins.dialogs[D::kStagedBatchSetup] = ServeStagedBatchSetup;
    PanelFixture::Start(std::move(plug_ins));
  }
  void Status(int offset, std::uint8_t value) { state_.link.status.WriteByte(offset, value); }
  void Open(shell::ShellDialog dialog) {
    H().Start([dialog] { shell::OpenShellDialog(dialog, shell::MainWindow()); });
  }
  draw::Point Control(int id) {
    return CentreOf(H().Gui([id] { return ui::GetControl(ui::ModalStack().back(), id); }));
  }
  void Press(int id) {
    const draw::Point p = Control(id);
    H().Tap(p.x, p.y);
  }
  bool Checked(int id) {
    return H().Gui([id] { return ui::IsItemChecked(ui::ModalStack().back(), id); });
  }
  std::u16string ItemText(int id) {
    return H().Gui([id] { return ui::GetItemText(ui::ModalStack().back(), id); });
  }
  ::testing::AssertionResult Looks(const std::string& name) {
    H().Settle();
    return test_support::MatchesReference(H().Screenshot(), "setup/references/" + name + ".png",
                                          kChannelTolerance);
  }
};

TEST_F(SetupDialogsTest, MeterRollScreenRepeatsAHeldButtonAndTracksItsWindow) {
  Status(f::kMcState.offset, 0x81);  // basic scheme, two speeds
  Status(f::kMrSpeedSelect.offset, 2);
  Status(f::kMrSpeedHigh.offset, 50);
  Status(f::kMrSpeedLow.offset, 20);
  state_.meter_roll_knob_mode.store(1);
  Start();
  Open(shell::ShellDialog::kMeterRoll);
  ASSERT_EQ(TopDialogTemplate(), kMeterRollTemplate);
  EXPECT_TRUE(shell::TrackedScreenWindow(f::Screen::kMeterRoll));
  // Opening in knob mode selects the next speed: high, then low.
  EXPECT_EQ(state_.link.requested.Get(159), 0);

  // Held for two seconds, INCREASE steps every 100 ms after half a second.
  const draw::Point up = Control(kMeterRollIncrease);
  H().Down(up.x, up.y);
  H().Advance(2000);
  H().Up(up.x, up.y);
  H().Settle();
  const int low = state_.link.requested.Get(162);
  EXPECT_GE(low, 20 + 12);
  EXPECT_LE(low, 20 + 17);
  EXPECT_TRUE(Looks("meter_roll_two_speeds"));

  Press(kMeterRollAccept);
  EXPECT_EQ(TopDialogTemplate(), 0);
  EXPECT_TRUE(state_.link.pending.IsSet(46));
  EXPECT_EQ(state_.link.requested.Get(158), low);
  EXPECT_FALSE(shell::TrackedScreenWindow(f::Screen::kMeterRoll));
}

TEST_F(SetupDialogsTest, ThreeSpeedTrackingGreysTheOuterGauges) {
  Status(f::kMcState.offset, 0x22);
  Status(f::kMrSpeedSelect.offset, 1);
  Status(f::kMrSpeedMed.offset, 80);
  Start();
  Open(shell::ShellDialog::kMeterRoll);
  H().Settle();
  EXPECT_TRUE(Checked(kMeterRollModeOn));
  EXPECT_FALSE(Checked(kMeterRollModeOff));
  EXPECT_EQ(state_.link.requested.Get(160), 92);
  EXPECT_EQ(state_.link.requested.Get(162), 68);
  EXPECT_TRUE(Looks("meter_roll_tracking"));
  Press(kMeterRollCancel);
  EXPECT_TRUE(state_.link.pending.IsSet(f::kMeterRollSpeedsItem));
}

// Batch moisture control with the safety on: the heat split open, the
// plenum choice and the maximum time greyed.
TEST_F(SetupDialogsTest, StagedBatchSetupUnderMoistureControl) {
  Status(f::kDryingMode.offset, 1);
  Status(f::kPanelOptions.offset, 0x20);
  Status(f::kDryingSetup.offset, 120);
  Status(f::kDryingSetup.offset + 1, 30);
  Status(f::kDryingSetup2.offset, 150);
  Start();
  Open(shell::ShellDialog::kStagedBatchSetup);
  H().Settle();
  Press(1045);  // MOISTURE
  H().Settle();
  EXPECT_TRUE(Checked(1048));
  EXPECT_TRUE(Checked(1051));
  EXPECT_TRUE(Looks("staged_batch_moisture"));
  Press(1008);
  H().Settle();
  EXPECT_TRUE(H().Gui([] { return ui::ModalStack().empty(); }));
}

// A staged batch dryer: its mark checked, the moisture control setup
// button showing its picture.
TEST_F(SetupDialogsTest, DryingModeSelectionShowsTheModeTheDryerRuns) {
  Status(f::kDryingMode.offset, 1);
  Start();
  Open(shell::ShellDialog::kDryingModeSelection);
  H().Settle();
  EXPECT_TRUE(Checked(1046));
  EXPECT_FALSE(Checked(1297));
  EXPECT_TRUE(Looks("drying_mode_selection"));
  Press(1008);
  H().Settle();
  EXPECT_TRUE(H().Gui([] { return ui::ModalStack().empty(); }));
}

// Moisture based, five speeds: the temperature options greyed, the
// five-speed group and the grain limit usable, the upper sensor off.
TEST_F(SetupDialogsTest, ContinuousFlowSetupShowsTheSchemeTheDryerRuns) {
  Status(f::kMcState.offset, 4);
  Status(f::kMcConfig.offset, 0x81);
  Status(f::kPanelOptions.offset, 0x30);
  Status(f::kDryingSetup2.offset, 160);
  Start();
  Open(shell::ShellDialog::kContinuousFlowSetup);
  H().Settle();
  EXPECT_TRUE(Checked(1311));  // MOISTURE
  EXPECT_TRUE(Checked(1050));  // 5 SPEED (moisture)
  EXPECT_TRUE(Checked(1051));  // auto centering
  EXPECT_TRUE(Checked(1049));  // upper sensor DISABLED
  EXPECT_EQ(ItemText(1330), u"160 F");
  EXPECT_TRUE(Looks("continuous_flow_setup"));
  Press(1008);
  H().Settle();
  EXPECT_TRUE(H().Gui([] { return ui::ModalStack().empty(); }));
  EXPECT_FALSE(state_.link.pending.AnySet(51)) << "nothing changed, nothing sent";
}

TEST_F(SetupDialogsTest, FiveSpeedSetupShowsTheMoistureBandAndItsSpeeds) {
  ResetFiveSpeedSelection();
  Status(f::kMcState.offset, 4);
  Status(f::kMoistureSp.offset, 0);  // 18.5 %, high byte first
  Status(f::kMoistureSp.offset + 1, 185);
  Status(f::kMcStatus.offset + 4, 25);  // the speed at the setpoint
  Status(f::kMrSpeedMed.offset, 20);
  Start();
  Open(shell::ShellDialog::kFiveSpeedSetup);
  H().Settle();
  Press(1246);  // SELECT DEFAULTS
  H().Settle();
  EXPECT_EQ(ItemText(1153), u"18.5 %");
  EXPECT_EQ(ItemText(1156), u"310");
  EXPECT_TRUE(Looks("five_speed_setup"));
  Press(1245);
  H().Settle();
  EXPECT_TRUE(H().Gui([] { return ui::ModalStack().empty(); }));
}

// The red marks frame the rows INC and DEC move: the outer ones at first,
// the inner ones after SELECT, and the choice outlives the dialog.
TEST_F(SetupDialogsTest, FiveSpeedSetupMarksTheSelectedRowsInRed) {
  ResetFiveSpeedSelection();
  Status(f::kMcState.offset, 4);
  Start();
  // Just inside the left end of a mark, level with the row's label.
  const auto marked = [this](int label) {
    H().Settle();
    const draw::Point p = H().Gui([label] {
      const ui::Window dialog = ui::ModalStack().back();
      const draw::Rect r = ui::GetWindowRect(ui::GetControl(dialog, label));
      return ui::ClientToScreen(dialog, {156, (r.top + r.bottom) / 2});
    });
    return H().Screenshot().At(p.x, p.y) == draw::Color{250, 0, 0};
  };
  constexpr int kOuterRows[] = {1448, 1451};
  constexpr int kInnerRows[] = {1449, 1450};
  Open(shell::ShellDialog::kFiveSpeedSetup);
  for (int row : kOuterRows) EXPECT_TRUE(marked(row)) << row;
  for (int row : kInnerRows) EXPECT_FALSE(marked(row)) << row;
  Press(1244);  // SELECT
  for (int row : kOuterRows) EXPECT_FALSE(marked(row)) << row;
  for (int row : kInnerRows) EXPECT_TRUE(marked(row)) << row;
  Press(1245);
  Open(shell::ShellDialog::kFiveSpeedSetup);
  for (int row : kInnerRows) EXPECT_TRUE(marked(row)) << "reopened: " << row;
  Press(1245);
}

TEST_F(SetupDialogsTest, BurnerModeMarksFollowOneModePerFanHeater) {
  Status(106, 0x01);  // fan/heater 1 ON / OFF
  Status(101, 0x03);  // fan/heater 6 AUTO
  Start();
  Open(shell::ShellDialog::kBurnerMode);
  ASSERT_EQ(TopDialogTemplate(), 177);
  EXPECT_TRUE(Checked(1046));
  EXPECT_TRUE(Checked(1062));
  Press(1090);  // SELECT of fan/heater 1: AUTO
  EXPECT_FALSE(Checked(1046));
  EXPECT_TRUE(Checked(1047));
  EXPECT_TRUE(Looks("burner_mode"));
  Press(1044);
  EXPECT_TRUE(state_.link.pending.IsSet(39));
  EXPECT_EQ(state_.link.requested.Get(106), 0x03);
}

TEST_F(SetupDialogsTest, BurnerDifferentialShowsEachPlenum) {
  for (int offset = 95; offset <= 100; ++offset) Status(offset, 2);
  Start();
  Open(shell::ShellDialog::kBurnerDifferential);
  Press(1105);  // PLENUM #4
  Press(1100);  // +/- 3 DEGREES
  EXPECT_EQ(state_.link.requested.Get(97), 3);
  EXPECT_TRUE(Looks("burner_differential"));
  Press(1108);
  EXPECT_TRUE(state_.link.pending.IsSet(30));
  EXPECT_FALSE(state_.link.pending.IsSet(33));
}

TEST_F(SetupDialogsTest, DiagnosticsAndItsViews) {
  Status(f::kFhCountCode.offset, 1);
  Status(105, 0x04);  // fan/heater 2: air switch testing disabled
  Status(179, 0x41);  // STOP and FAN 1 ON
  Status(239, 0x01);  // J1-01 activated
  Status(240, 0x80);  // J2-01 activated
  Status(178, 0x01);  // J2-08 shorted
  Status(236, 190);
  Status(237, 32);
  Start();
  Open(shell::ShellDialog::kDiagnostics);
  ASSERT_EQ(TopDialogTemplate(), kDiagnosticsTemplate);
  EXPECT_TRUE(Checked(1047));
  EXPECT_EQ(ItemText(1045), u"ENABLE Testing");
  EXPECT_TRUE(Looks("diagnostics"));

  Press(1048);
  ASSERT_EQ(TopDialogTemplate(), kLightOutputsTemplate);
  EXPECT_TRUE(Checked(1047));   // J1-01 activated
  EXPECT_TRUE(Checked(1069));   // J2-01 activated: bit 7
  EXPECT_TRUE(Checked(1061));   // J2-08 shorted: bit 0
  EXPECT_FALSE(Checked(1076));  // J2-08 activated
  EXPECT_TRUE(Looks("light_outputs"));
  Press(1124);

  Press(1049);
  ASSERT_EQ(TopDialogTemplate(), kSwitchTestTemplate);
  EXPECT_TRUE(Checked(1067));
  EXPECT_TRUE(Checked(1076));
  EXPECT_FALSE(Checked(1066));
  // The view follows the switches live.
  Status(179, 0x02);
  H().Gui([] { ui::InvalidateWindow(shell::TrackedScreenWindow(f::Screen::kSwitchTest)); });
  H().Settle();
  EXPECT_FALSE(Checked(1067));
  EXPECT_TRUE(Checked(1066));
  EXPECT_TRUE(Looks("switch_test"));
  Press(1126);

  Press(1044);
  ASSERT_EQ(TopDialogTemplate(), kOutputVoltageTemplate);
  EXPECT_EQ(ItemText(1147), u"74.51 %");
  EXPECT_EQ(ItemText(1149), u"~7.5 V");
  Press(1045);  // maximum UP
  EXPECT_EQ(ItemText(1147), u" 74.90 %");
  EXPECT_EQ(state_.link.requested.Get(238), 1);
  EXPECT_TRUE(Looks("output_voltage"));
  Press(1220);  // CANCEL: the adjustment ends, the value sent stays
  EXPECT_EQ(state_.link.requested.Get(238), 0);
  EXPECT_EQ(state_.link.requested.Get(236), 191);

  Press(1046);  // the on-screen meter roll question
  ASSERT_EQ(TopDialogTemplate(), kScreenSpeedTemplate);
  Press(1453);
  EXPECT_EQ(state_.meter_roll_knob_mode.load(), 1);
  Press(1043);
  EXPECT_EQ(TopDialogTemplate(), 0);
}

TEST_F(SetupDialogsTest, CalibrationBushelsAndClock) {
  Status(191, 0);
  Status(192, 152);  // moisture_in 15.2
  Status(193, 0x04);
  Status(194, 0x15);  // grain_temp_out 104.5
  Status(163, 100);
  Start();
  Open(shell::ShellDialog::kSensorCalibration);
  ASSERT_EQ(TopDialogTemplate(), kCalibrationTemplate);
  Press(1047);  // dry temperature >>>
  EXPECT_EQ(ItemText(1153), u"0.1");
  EXPECT_TRUE(Looks("sensor_calibration"));
  Press(1147);
  EXPECT_TRUE(state_.link.pending.IsSet(72));

  Open(shell::ShellDialog::kBushelsSetup);
  ASSERT_EQ(TopDialogTemplate(), kBushelsTemplate);
  Press(1171);
  EXPECT_EQ(ItemText(1146), u"  101 %");
  Press(1174);  // CLEAR asks first
  ui::MessageBoxInfo box;
  ASSERT_TRUE(OpenBox(box));
  EXPECT_EQ(box.text, u"Do you wish to ZERO total bushels?");
  Answer(u"Yes");
  EXPECT_EQ(state_.link.requested.Get(238) & 0x08, 0x08);
  EXPECT_EQ(TopDialogTemplate(), kBushelsTemplate);
  EXPECT_TRUE(Looks("bushels_setup"));
  Press(1173);

  Open(shell::ShellDialog::kTimeAndDate);
  ASSERT_EQ(TopDialogTemplate(), kTimeDateTemplate);
  const platform::LocalTime before = H().Gui([] { return platform::ProgramClock().Local(); });
  Press(1046);  // minute UP
  EXPECT_TRUE(Looks("time_and_date"));
  Press(1008);
  EXPECT_EQ(TopDialogTemplate(), 0);
  const platform::LocalTime after = H().Gui([] { return platform::ProgramClock().Local(); });
  EXPECT_EQ(after.minute, (before.minute + 1) % 60);
}

}  // namespace
}  // namespace setup
