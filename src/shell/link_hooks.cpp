/*
 * Carries redraw requests, rule requests and flag queries from frame processing to the shell's
 * windows. Redraw looks the screen up in a table and invalidates a whole window, a window with its
 * children, a rectangle or the MISC button; screens outside the window set go to their tracked
 * window and to a plug-in. The two rules travel as posted messages that the main window's
 * procedure handles later. The queries read flags in State() or test for a tracked window.
 */
#include "shell/link_hooks.h"

#include <array>
#include <optional>

#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "shell/main_window.h"
#include "shell/plug_ins.h"
#include "shell/screen_windows.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace shell {

namespace ui = platform::ui;
using dryer_link::Screen;

namespace {

enum class RedrawKind : std::uint8_t {
  kWhole,         // the window, background erased
  kNoErase,       // the window, painted over
  kWithChildren,  // the window and its buttons
  kRect,          // a rectangle of the window
  kMainButton,    // the MISC button of the main window
  kOther,         // a screen outside the window set: the plug-in's
};

// `kind` decides which other fields count: only kRect reads `rect`, and for kOther and kMainButton
// Redraw does not read `window`, whatever the row holds there.
struct ScreenRedraw {
  Screen screen;
  RedrawKind kind;
  WindowId window;
  platform::draw::Rect rect;
};

// Left, top, right and bottom within the line graph window: a strip 230 wide and 25 high.
constexpr platform::draw::Rect kLineGraphText{5, 145, 235, 170};

// One row per screen, in the order of `Screen`.
constexpr std::array<ScreenRedraw, static_cast<int>(Screen::kCount)> kScreenRedraws = {{
    {Screen::kCustomView, RedrawKind::kWhole, WindowId::kCustomView, {}},
    {Screen::kBatchDrying, RedrawKind::kNoErase, WindowId::kBatchDrying, {}},
    {Screen::kSetupSelection, RedrawKind::kWhole, WindowId::kSetupSelection, {}},
    {Screen::kRightStatusBar, RedrawKind::kWhole, WindowId::kDryerRightStatusBar, {}},
    {Screen::kLoadDelayPane, RedrawKind::kOther, WindowId::kTimerSelect, {}},
    {Screen::kOutOfGrainPane, RedrawKind::kOther, WindowId::kTimerSelect, {}},
    {Screen::kFanPane, RedrawKind::kOther, WindowId::kTimerSelect, {}},
    {Screen::kUnloadDelayPane, RedrawKind::kOther, WindowId::kTimerSelect, {}},
    {Screen::kDryerPicture, RedrawKind::kWhole, WindowId::kDryerPicture, {}},
    {Screen::kMeterRoll, RedrawKind::kOther, WindowId::kCount, {}},
    {Screen::kTemperatureSetpoints, RedrawKind::kWithChildren, WindowId::kTempSelect, {}},
    {Screen::kLineGraph, RedrawKind::kWhole, WindowId::kLineGraph, {}},
    {Screen::kLineGraphButtons, RedrawKind::kWithChildren, WindowId::kLineGraph, {}},
    {Screen::kLineGraphText, RedrawKind::kRect, WindowId::kLineGraph, kLineGraphText},
    {Screen::kUnloadStatus, RedrawKind::kWhole, WindowId::kUnloadStatus, {}},
    {Screen::kUnloadSpeedButton, RedrawKind::kWithChildren, WindowId::kUnloadStatus, {}},
    {Screen::kAutoStartStatus, RedrawKind::kOther, WindowId::kCount, {}},
    {Screen::kAverageValues, RedrawKind::kWhole, WindowId::kAverageValues, {}},
    {Screen::kSwitchTest, RedrawKind::kOther, WindowId::kCount, {}},
    {Screen::kSensorCalibration, RedrawKind::kOther, WindowId::kCount, {}},
    {Screen::kAutoStartConfig, RedrawKind::kWithChildren, WindowId::kAutoStartConfig, {}},
    {Screen::kLightOutputs, RedrawKind::kOther, WindowId::kCount, {}},
    {Screen::kDiagnostics, RedrawKind::kOther, WindowId::kCount, {}},
    {Screen::kDryingModeScreens, RedrawKind::kOther, WindowId::kCount, {}},
    {Screen::kMainMoistureButton, RedrawKind::kMainButton, WindowId::kCount, {}},
}};

// Redraw indexes the table by the enum value, so a row out of order would repaint the wrong
// window. A row left out fails here too: the array's tail is then value-initialised with screen 0,
// which does not match its index.
static_assert([] {
  for (std::size_t i = 0; i < kScreenRedraws.size(); ++i) {
    if (static_cast<std::size_t>(kScreenRedraws[i].screen) != i) return false;
  }
  return true;
}());

// MainWindowProc casts the id back to int to recognise these numbers.
void PostToMain(int message) {
  ui::PostMessage(MainWindow(), ui::SimpleMessage(static_cast<ui::MessageId>(message)));
}

}  // namespace

// `screen` must name a real screen: kCount would index one past the table.
void ShellScreenHooks::Redraw(Screen screen) {
  const ScreenRedraw& r = kScreenRedraws[static_cast<int>(screen)];
  switch (r.kind) {
    case RedrawKind::kWhole:
      ui::InvalidateWindow(WindowOf(r.window), true);
      break;
    case RedrawKind::kNoErase:
      ui::InvalidateWindow(WindowOf(r.window), false);
      break;
    case RedrawKind::kWithChildren:
      ui::InvalidateWindow(WindowOf(r.window), true, true);
      break;
    case RedrawKind::kRect:
      ui::InvalidateRect(WindowOf(r.window), r.rect, true);
      break;
    // PictureOf withholds the MISC picture while batch_moisture_flag is set, so a change of that
    // flag shows only once the button is repainted.
    case RedrawKind::kMainButton:
      ui::InvalidateWindow(MainButtonOf(MainButton::kMisc), true);
      break;
    case RedrawKind::kOther: {
      ui::InvalidateWindow(TrackedScreenWindow(screen), true, true);
      // The plug-in's redraw is optional and comes on top of the invalidation above, which happens
      // either way.
      const auto& redraw_other = InstalledPlugIns().redraw_other_screen;
      if (redraw_other) redraw_other(screen);
      break;
    }
  }
}

// Needs `shutdown_history` to be installed before the first shutdown is reported, as the pointer
// is used directly.
void ShellScreenHooks::RecordShutdown(std::uint8_t node) {
  InstalledPlugIns().shutdown_history->RecordShutdown(node);
}

void ShellScreenHooks::ApplyViewRule() {
  PostToMain(kMsgApplyViewRule);
}
void ShellScreenHooks::ApplyBatchButtons() {
  PostToMain(kMsgApplyBatchButtons);
}

// Goes by whether a window is tracked for the screen, not by its visible state.
bool ShellScreenHooks::MeterRollScreenVisible() const {
  return static_cast<bool>(TrackedScreenWindow(Screen::kMeterRoll));
}
bool ShellScreenHooks::MeterRollKnobMode() const {
  return State().meter_roll_knob_mode.load() != 0;
}
bool ShellScreenHooks::ViewRefreshPermitted() const {
  return State().view_refresh_permission.load() != 0;
}
// Set by the EXIT button of the defaults prompt.
bool ShellScreenHooks::DefaultsPromptDismissed() const {
  return State().defaults_prompt_dismissed.load() != 0;
}

}  // namespace shell
