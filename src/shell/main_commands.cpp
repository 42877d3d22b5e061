// The main window's commands: the four screens behind the main buttons, the
// setpoint dialogue of MISC, auto-start, and the two commands that frame
// processing raises through the message loop.
#include <cstdint>

#include "lang/string_table.h"
#include "link/command_items.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace shell {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

constexpr int kTempsEntryContext = 17;
constexpr int kMoistureSetpointMode = 3;
constexpr int kKnobQuestionText = 299;
constexpr int kKnobQuestionCaption = 300;
constexpr char16_t kLearningPeriodText[] =
    u"The Moisture Control learning period has not expired.  Modifying the MC Setpoint is not "
    u"recommended until the learning period is complete.  Do wish to modify the moisture "
    u"control setpoint?";
constexpr char16_t kLearningPeriodCaption[] = u"MOISTURE CONTROL LEARNING PERIOD STILL ACTIVE";
constexpr char16_t kAutoStartRunningText[] = u"Cannot initiate auto-start with dryer running.";
constexpr char16_t kAutoStartRunningCaption[] = u"ATTENTION";

int Scheme(const f::StatusSnapshot& s) {
  return f::McScheme(s.Byte(f::kMcState));
}

// The meter roll screen tracks its own window while it is open, which
// frame processing reads before raising another open request.
void OpenMeterRoll() {
  OpenShellDialog(ShellDialog::kMeterRoll, MainWindow());
}

// The moisture-control learning period is still running on an advanced
// scheme with the unload switch in its two-speed position.
bool LearningPeriodActive(const f::StatusSnapshot& s) {
  return s.Byte(f::kMcLearningMinutes) != 0 &&
         (s.Byte(f::kDioSwitches, f::kSwitchByte179) & f::kSwitchUnload2Speed) != 0;
}

bool ConfirmDespiteLearningPeriod() {
  return ui::MessageBox(MainWindow(), kLearningPeriodText, kLearningPeriodCaption,
                        {ui::MessageBoxButtons::kYesNoCancel, ui::MessageBoxIcon::kExclamation}) ==
         ui::kIdYes;
}

// The entry starts where the setting editor starts: a change still on its
// way to the dryer is edited, not overwritten with the dryer's old value.
void OpenTemperatureEntry(f::Field field) {
  DialogRequest request;
  request.owner = WindowOf(WindowId::kTempSelect);
  request.temperature.current = static_cast<int>(f::StartValue(State().link, field));
  request.temperature.item = f::ItemFor(field);
  OpenShellDialog(ShellDialog::kTemperatureKeypad, request);
}

void OpenMoistureSetpoint() {
  DialogRequest request;
  request.owner = WindowOf(WindowId::kLineGraph);
  request.mode = kMoistureSetpointMode;
  OpenShellDialog(ShellDialog::kMoistureSetpoint, request);
}

void ShowTempSelect() {
  HideMainDisplay();
  ui::ShowWindow(WindowOf(WindowId::kTempSelect), true);
}

}  // namespace

void RunMiscDialogue() {
  ShellState& state = State();
  if (state.meter_roll_knob_mode.load() != 0) {
    const int answer = ui::MessageBox(
        MainWindow(), lang::GetText(kKnobQuestionText), lang::GetText(kKnobQuestionCaption),
        {ui::MessageBoxButtons::kYesNoCancel, ui::MessageBoxIcon::kQuestion});
    if (answer == ui::kIdYes) OpenMeterRoll();
  }
  if (state.link.batch_moisture_flag.load() != 0) return;

  const f::StatusSnapshot s = state.link.status.Snapshot();
  const std::uint8_t drying_mode = s.Byte(f::kDryingMode);
  const std::uint8_t mc_state = s.Byte(f::kMcState);
  const std::uint8_t mc_mode_flags = s.Byte(f::kMcModeFlags);
  const bool staged_moisture_bits = (mc_state & f::kMcStagedBatchBits) == f::kMcStagedBatchBits;
  const bool time_or_temperature =
      (mc_mode_flags & (f::kCriterionTime | f::kCriterionTemperature)) != 0;

  if (drying_mode != f::kStagedBatch || (!staged_moisture_bits && !time_or_temperature)) {
    switch (Scheme(s)) {
      case f::kSchemeBasic:
        if (drying_mode == f::kDryingModeTwoSetpoints) {
          OpenTemperatureEntry(f::kTempSp3);
          OpenTemperatureEntry(f::kTempSp2);
        } else {
          OpenTemperatureEntry(f::kTempSp);
        }
        break;
      case f::kSchemeAdvanced:
        if (LearningPeriodActive(s) && !ConfirmDespiteLearningPeriod()) return;
        OpenMoistureSetpoint();
        break;
      case f::kSchemeMoistureFiveSpeed:
        OpenMoistureSetpoint();
        break;
      case f::kSchemeTemperatureFiveSpeed:
        OpenTemperatureEntry(f::kTempSp);
        break;
      default:
        break;
    }
    return;
  }
  // Staged batch drying under moisture control.
  if ((mc_mode_flags & f::kCriterionMoisture) != 0 && (mc_state & f::kMcAutomatic) != 0) {
    OpenMoistureSetpoint();
  } else if ((mc_mode_flags & f::kMcModeDualPlenum) == 0) {
    OpenTemperatureEntry(f::kTempSp);
  } else {
    ShowTempSelect();
  }
}

void RunAutoStart() {
  ShellState& state = State();
  const f::StatusSnapshot s = state.link.status.Snapshot();
  // A sequence already asked for: the main window's button leaves it alone
  // (its progress is shown from the setup menu's auto-start).
  if ((s.Byte(f::kAutoStartFlags) & f::kAutoStartInProgress) != 0) return;
  if ((s.Byte(f::kRunFlags) & f::kRunDryerRuns) != 0) {
    ui::MessageBox(MainWindow(), kAutoStartRunningText, kAutoStartRunningCaption,
                   {ui::MessageBoxButtons::kOk, ui::MessageBoxIcon::kNone});
    return;
  }
  // Auto-start goes on only once the operator has read the switch notice.
  if (OpenShellDialog(ShellDialog::kAutoStartSwitchNotice, MainWindow()) != kSwitchNoticeOk) {
    return;
  }
  ShowAutoStartWindow();
}

void ShowAutoStartWindow() {
  ShellState& state = State();
  state.auto_start_active = 1;
  // The auto-start screens edit from what the dryer reports now; the flags
  // stay clear until the operator changes something.
  const f::StatusSnapshot now = state.link.status.Snapshot();
  state.link.requested.Set(f::kAutoStartFlags.offset, now.Byte(f::kAutoStartFlags));
  state.link.requested.Set(f::kAutoStartAux.offset, now.Byte(f::kAutoStartAux));
  HideMainDisplay();
  ui::ShowWindow(WindowOf(WindowId::kWarning), false);
  ui::ShowWindow(WindowOf(WindowId::kSetupSelection), false);
  state.view_refresh_permission.store(0);
  ui::ShowWindow(WindowOf(WindowId::kAutoStartConfig), true);
}

void LeaveAutoStartWindow() {
  ShellState& state = State();
  ui::ShowWindow(WindowOf(WindowId::kAutoStartConfig), false);
  state.auto_start_active = 0;
  state.view_refresh_permission.store(1);
  RestoreMainDisplay();
}

void OpenMeterRollCommand() {
  ShellState& state = State();
  state.meter_roll_dialog_open = 1;
  const f::StatusSnapshot s = state.link.status.Snapshot();
  if (Scheme(s) == f::kSchemeAdvanced && LearningPeriodActive(s) && !ConfirmDespiteLearningPeriod())
    return;
  OpenMeterRoll();
}

void OnMainCommand(int command) {
  ShellState& state = State();
  switch (command) {
    case kCmdTimers:
      HideMainDisplay();
      ui::ShowWindow(WindowOf(WindowId::kTimerSelect), true);
      break;
    case kCmdTemps:
      state.entry_context_number = kTempsEntryContext;
      state.entry_context_flag = 1;
      ShowTempSelect();
      break;
    case kCmdSetup:
      HideMainDisplay();
      ui::ShowWindow(WindowOf(WindowId::kWarning), false);
      ui::ShowWindow(WindowOf(WindowId::kSetupSelection), true);
      state.view_refresh_permission.store(0);
      break;
    case kCmdView:
      ui::ShowWindow(WindowOf(WindowId::kViewSelection), true);
      break;
    case kCmdMisc:
      RunMiscDialogue();
      break;
    case kCmdAutoStart:
      RunAutoStart();
      break;
    case kCmdOpenMeterRoll:
      OpenMeterRollCommand();
      break;
    case kCmdDefaultsPrompt:
      OpenShellDialog(ShellDialog::kDefaultsPrompt, WindowOf(WindowId::kLineGraph));
      break;
    default:
      break;
  }
}

}  // namespace shell
