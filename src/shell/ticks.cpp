/*
 * Runs the panel's periodic work from three timers on one window. StartTicks arms them,
 * OnMainTimer turns each timer id into one tick, and the tick calls its steps in a fixed order.
 * TenthTick and SecondTick take one status snapshot and hand it to the steps that read the status,
 * so these agree even when a frame arrives meanwhile. Phases, countdowns and one-time flags stay
 * in ShellState::ticks between calls. The steps change this state and invalidate windows to have
 * them repainted.
 */
#include "shell/ticks.h"

#include "common/node_numbers.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"
#include "platform/clock.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/timers.h"
#include "platform/ui/window.h"
#include "shell/button_repeat.h"
#include "shell/log_records.h"
#include "shell/main_window.h"
#include "shell/plug_ins.h"
#include "shell/reload_prompts.h"
#include "shell/shell_state.h"
#include "shell/warning_window_frame.h"
#include "shell/window_set.h"

namespace shell {

namespace ui = platform::ui;
namespace draw = platform::draw;
namespace f = dryer_link;

namespace {

constexpr int kHardwareRedrawDelay = 25;
constexpr int kWarningAnimationPhases = 7;
// The Main I/O node's warning 5 is shown as an animation in the help dialog.
constexpr int kAnimatedWarningNode = common::kMainIoNode;
constexpr int kAnimatedWarning = 5;
constexpr int kShutdownHelpTemplate = 169;
constexpr int kShutdownHelpClose = 1224;
constexpr draw::Rect kHelpPictureRect{150, 20, 400, 150};
constexpr draw::Rect kMovingTextRect{105, 65, 260, 75};

constexpr int kHistoryScrollButton = 1107;
constexpr int kHistoryScrollDelay = 5;
constexpr int kExtendedSetupButtonA = 36982;
constexpr int kExtendedSetupButtonB = 36991;
constexpr int kSetupMenuButton = 34867;
constexpr int kDataLogWarningPercent = 70;

void StepForward(int& phase) {
  phase = (phase + 1) % 3;
}
// Adds 2 instead of subtracting 1, so the remainder is never negative: 0 goes to 2, 2 to 1 and 1
// to 0.
void StepBackward(int& phase) {
  phase = (phase + 2) % 3;
}

bool DryingActive(const f::StatusSnapshot& s) {
  return (s.Byte(f::kStatusFlagsB) & f::kStatusBDrying) != 0 ||
         (s.Byte(f::kStatusFlagsA) & f::kStatusADrying) != 0;
}

// Gives the first dialog on the modal stack made from the shutdown help template, or an empty
// window when none is open.
ui::Window ShutdownHelpDialog() {
  for (ui::Window w : ui::ModalStack()) {
    if (ui::GetDialogTemplateId(w) == kShutdownHelpTemplate) return w;
  }
  return {};
}

// --- Tenth tick steps ---

void ShowOrHideWarning(ShellState& state, const f::StatusSnapshot& s) {
  TickState& t = state.ticks;
  const ui::Window warning = WindowOf(WindowId::kWarning);
  // A zero frame counter shows the window too: WarningWindowFrameProc asks for a resync when it
  // paints in that state, so hiding the window here would stop the request.
  if (ShutdownShown(s) || state.link.good_frame_counter.load() == 0) {
    ui::ShowWindow(warning, true);
    if (s.Byte(f::kShutdownNodeId) == kAnimatedWarningNode &&
        s.Byte(f::kShutdownWarningId) == kAnimatedWarning) {
      ui::InvalidateRect(ShutdownHelpDialog(), kHelpPictureRect, false);
      // The phase runs from 0 to 6 and advances whether or not the help dialog is open.
      t.warning_animation_phase = (t.warning_animation_phase + 1) % kWarningAnimationPhases;
    }
    return;
  }
  // A help dialog opened from the warning window goes with the shutdown;
  // one opened from the history stays.
  if (state.history_help_flag == 0) {
    const ui::Window help = ShutdownHelpDialog();
    // Posted, so the dialog closes from the message loop and not in the middle of this tick.
    if (help) ui::PostCommand(help, kShutdownHelpClose);
  }
  ui::ShowWindow(warning, false);
}

// Each moving part has its own phase of 0 to 2, stepped here before the whole picture is
// invalidated. A part whose condition fails keeps its phase and so stands still where it was.
void AnimateDryerPicture(TickState& t, const f::StatusSnapshot& s, bool third_tick,
                         bool fifth_tick) {
  for (int i = 0; i < f::kFhStateA.count; ++i) {
    // Fan/heater 1's byte lies at the highest offset.
    const int element = f::kFhStateA.count - 1 - i;
    if ((s.Byte(f::kFhStateA, element) & f::kFhAnimated) != 0) StepForward(t.fan_heater_phase[i]);
  }
  // The test is the reverse of the others: a set bit holds this phase still.
  if ((s.Byte(f::kStatusFlagsA) & f::kStatusAStill) == 0) StepBackward(t.phase_a);
  if (DryingActive(s)) {
    StepForward(t.phase_b);
    // While drying, phase_b moves every 100 ms and phase_c every 500 ms.
    if (fifth_tick) StepForward(t.phase_c);
  }
  const std::uint8_t timer_flags = s.Byte(f::kTimerStatusFlags);
  if (third_tick && (timer_flags & f::kTimerIndicatorOn) != 0) {
    // Both phases move every 300 ms in opposite directions; this bit picks which one goes forward.
    if ((timer_flags & f::kTimerIndicatorForward) != 0) {
      StepForward(t.phase_d);
      StepBackward(t.phase_e);
    } else {
      StepForward(t.phase_e);
      StepBackward(t.phase_d);
    }
  }
  ui::InvalidateWindow(WindowOf(WindowId::kDryerPicture), true);
}

// --- Second tick steps ---

void MakeLongTermRecord(ShellState& state, DataLogs& logs, const f::StatusSnapshot& s,
                        const platform::LocalTime& now) {
  if ((s.Byte(f::kLogFlags) & f::kLongTermLogOn) == 0) {
    logs.MeasureLongTermFill();
    return;
  }
  logs.AddLongTermRecord(BuildLongTermRecord(s, now));
  // The comparison is strict: at 70 percent nothing is asked, at 71 the question is due.
  if (logs.LongTermPercentFull() > kDataLogWarningPercent && state.ticks.data_log_warning_due) {
    // Cleared when the question is handed on: it is asked once per run,
    // whatever the answer and however long it stays open. The main window
    // asks it; a question asked here would stop this tick while it waits.
    state.ticks.data_log_warning_due = false;
    ui::PostMessage(MainWindow(),
                    ui::SimpleMessage(static_cast<ui::MessageId>(kMsgDataLogNearFull)));
  }
}

// Called once a second while drying only, so both countdowns stand still when drying stops and go
// on from the same value afterwards.
void MakeShortTermAndGraphRecords(ShellState& state, DataLogs& logs, const f::StatusSnapshot& s,
                                  const platform::LocalTime& now) {
  TickState& t = state.ticks;
  FillShortTermRecord(s, now, t.short_term_record);
  // The value before the decrement is tested, so a countdown of 0 records at once. A sample time
  // of 10 minutes reloads 600, and the next record is made by the call that finds 0.
  const int before = t.short_term_countdown--;
  if (before <= 0) {
    t.short_term_countdown = state.panel_settings.sample_time_minutes * 60;
    logs.AddShortTermRecord(t.short_term_record);
    ui::InvalidateWindow(WindowOf(WindowId::kAverageValues), true);
  }
  if (t.graph_countdown > 0) --t.graph_countdown;
  if (t.graph_countdown <= 0) {
    // AddGraphRecord returns the countdown to its next record. This one is lowered before the
    // test, so 5 records on the fifth call and 1 on the next.
    t.graph_countdown = logs.AddGraphRecord(t.short_term_record);
    ui::InvalidateWindow(GraphPlot(), true);
  }
}

void ShowSetupButton(WindowId window, int command, bool show) {
  ui::ShowWindow(ui::GetControl(WindowOf(window), command), show);
}

void UpdateSwitchDependentButtons(const f::StatusSnapshot& s) {
  const std::uint8_t switches = s.Byte(f::kDioSwitches, f::kSwitchByte183);
  const bool qx_series = (s.Byte(f::kDryerTypeSwitches) & f::kTypeQxSeries) != 0;
  // The type bit outranks the manual switch: when it is set, button 36991 stays hidden even with
  // that switch on. Button 36982 depends on the aux switch alone.
  ShowSetupButton(WindowId::kExtendedSetupSelection, kExtendedSetupButtonA,
                  (switches & f::kSwitchAux) != 0);
  ShowSetupButton(WindowId::kExtendedSetupSelection, kExtendedSetupButtonB,
                  (switches & f::kSwitchManual) != 0 && !qx_series);
  ShowSetupButton(WindowId::kSetupSelection, kSetupMenuButton, !qx_series);
}

void CountHistoryScroll(ShellState& state) {
  const ui::Window screen = InstalledPlugIns().shutdown_history->HistoryScreen();
  if (!ui::IsWindowVisible(screen)) return;
  // Holding the button takes the count from 5 to 0 in five ticks, where it stays; the first tick
  // that finds it released restores 5. A hidden screen leaves the count as it was.
  if (ui::IsButtonHeld(ui::GetControl(screen, kHistoryScrollButton))) {
    if (state.history_scroll_repeat > 0) --state.history_scroll_repeat;
  } else {
    state.history_scroll_repeat = kHistoryScrollDelay;
  }
}

}  // namespace

void FastTick() {
  ShellState& state = State();
  TickState& t = state.ticks;
  ui::InvalidateWindow(WindowOf(WindowId::kDryerRightStatusBar), false);

  t.blink_phase = (t.blink_phase + 1) % 8;
  // Eight ticks make one blink of 1400 ms. The bit is cleared at phase 0 and set at phase 3, so it
  // is off for 525 ms and on for 875 ms.
  if (t.blink_phase == 0 || t.blink_phase == 3) {
    if (t.blink_phase == 0) {
      t.blink_bits &= static_cast<std::uint8_t>(~kBlinkOn);
    } else {
      t.blink_bits |= kBlinkOn;
    }
    if (ShutdownShown(state.link.status.Snapshot())) {
      ui::InvalidateWindow(WindowOf(WindowId::kWarning), true);
    }
  }

  // One exchange every 350 ms, the first at the second tick.
  if ((t.exchange_divider & 1u) != 0 && state.signal_exchange) state.signal_exchange();
  ++t.exchange_divider;

  if (t.hardware_redraw_request) {
    // A delay of 25 is counted down by 25 ticks and the next one redraws, about 4.5 s after the
    // first. The delay is reloaded then, ready for another request.
    if (t.hardware_redraw_delay > 0) {
      --t.hardware_redraw_delay;
    } else {
      t.hardware_redraw_request = false;
      t.hardware_redraw_delay = kHardwareRedrawDelay;
      ui::InvalidateWindow(WindowOf(WindowId::kLineGraph), true);
      ui::InvalidateWindow(WindowOf(WindowId::kCustomView), true);
    }
  }

  if (const std::function<void()>& remote_tick = InstalledPlugIns().remote_tick) remote_tick();
}

void TenthTick() {
  ShellState& state = State();
  TickState& t = state.ticks;
  const f::StatusSnapshot s = state.link.status.Snapshot();
  ++t.tenth_ticks;
  const bool third_tick = t.tenth_ticks % 3 == 0;
  const bool fifth_tick = t.tenth_ticks % 5 == 0;

  ShowOrHideWarning(state, s);
  if (third_tick) {
    t.blink_bits |= kBlinkStep;
    ui::InvalidateRect(WindowOf(WindowId::kWarning), kMovingTextRect, false);
  }
  AnimateDryerPicture(t, s, third_tick, fifth_tick);
  RepeatHeldButtons(t.repeat_delay);
}

void SecondTick() {
  ShellState& state = State();
  TickState& t = state.ticks;
  DataLogs& logs = *InstalledPlugIns().data_logs;
  const platform::LocalTime now = platform::ProgramClock().Local();

  f::CommitPanelClock(state.link, now);
  state.link.CountDownSecond();

  const f::StatusSnapshot s = state.link.status.Snapshot();
  // The counter is set to 0 and raised to 1 in the same call, so records lie twelve ticks, about
  // 12 s, apart, whether or not the dryer is drying.
  if (t.long_term_cycle >= 12) {
    t.long_term_cycle = 0;
    MakeLongTermRecord(state, logs, s, now);
  }
  ++t.long_term_cycle;

  t.drying_active = DryingActive(s);
  ui::InvalidateWindow(WindowOf(WindowId::kAverageValues), true);
  logs.SetDryingActive(t.drying_active);
  if (t.drying_active) MakeShortTermAndGraphRecords(state, logs, s, now);

  if (state.status_chart_countdown > 0) --state.status_chart_countdown;
  UpdateSwitchDependentButtons(s);
  logs.RedrawLogStatus();
  CountHistoryScroll(state);
  CheckReloadPrompts(t.reload_prompt_counter, t.reload_prompt_waiting);
}

bool OnMainTimer(int timer_id) {
  switch (timer_id) {
    case kFastTimerId:
      FastTick();
      return true;
    case kSecondTimerId:
      SecondTick();
      return true;
    case kTenthTimerId:
      TenthTick();
      return true;
    default:
      return false;
  }
}

// Needs the state, the plug-ins and the main window in place first: SecondTick dereferences
// data_logs and shutdown_history without a null test.
void StartTicks() {
  const ui::Window main = MainWindow();
  ui::SetTimer(main, kFastTimerId, kFastTickMs);
  ui::SetTimer(main, kSecondTimerId, kSecondTickMs);
  ui::SetTimer(main, kTenthTimerId, kTenthTickMs);
}

}  // namespace shell
