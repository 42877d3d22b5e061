// The seventeen windows of the panel: created once at start-up, owned by the
// main window, afterwards only shown and hidden; none is ever destroyed or
// moved. One constant table gives each its class, caption, place, look and
// first visibility.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "look/palette.h"
#include "platform/draw/geometry.h"
#include "platform/draw/surface.h"
#include "platform/ui/window_handle.h"

namespace shell {

// In the order of creation.
enum class WindowId : std::uint8_t {
  kViewSelection,
  kWarning,
  kLineGraph,
  kAverageValues,
  kCustomView,
  kUnloadStatus,
  kDryerLeftStatusBar,
  kDryerRightStatusBar,
  kButtonBar,
  kTimerSelect,
  kTempSelect,
  kSetupSelection,
  kExtendedSetupSelection,
  kGraph,
  kDryerPicture,
  kBatchDrying,
  kAutoStartConfig,
  kCount,
};
inline constexpr int kWindowCount = static_cast<int>(WindowId::kCount);

enum class FirstShown : std::uint8_t {
  kNo,
  kYes,
  kViewRule,  // decided by `drying_mode` and the view flag
};

struct WindowSpec {
  WindowId id;
  std::string_view class_name;
  std::u16string_view caption;
  platform::draw::Rect rect;  // screen pixels
  bool captioned;
  platform::draw::Color background;
  FirstShown first_shown;
  // The four full-screen selection windows and the auto-start window; the
  // view selection floats over the middle, as the warning window does, and
  // a warning must be able to come above it.
  bool topmost;
};

constexpr platform::draw::Rect At(int x, int y, int width, int height) {
  return platform::draw::Rect::FromSize(x, y, width, height);
}

// Leading blanks are part of the captions.
inline constexpr std::array<WindowSpec, kWindowCount> kWindowSet = {{
    {WindowId::kViewSelection, "VIEW_SELECTION_WINDOW", u"  VIEW SELECTION WINDOW - 04",
     At(100, 50, 450, 275), true, look::kWhite, FirstShown::kNo, false},
    {WindowId::kWarning, "WARNING_WINDOW", u" WARNING - DRYER SHUTTING DOWN! - 05",
     At(10, 20, 600, 325), true, look::kWhite, FirstShown::kNo, false},
    {WindowId::kLineGraph, "LINE_GRAPH_WINDOW", u" GRAIN TEMPERATURE / MOISTURE",
     At(0, 40, 240, 205), true, look::kBlack, FirstShown::kNo, false},
    {WindowId::kAverageValues, "AVERAGE_VALUES_WINDOW", u" DRYER STATUS CHART",
     At(240, 40, 400, 205), true, look::kBlack, FirstShown::kViewRule, false},
    {WindowId::kCustomView, "CUSTOM_VIEW_WINDOW", u" PLENUM(S)", At(240, 245, 400, 175), true,
     look::kBlack, FirstShown::kViewRule, false},
    {WindowId::kUnloadStatus, "UNLOAD_STATUS_WINDOW", u" UNLOAD STATUS", At(0, 245, 240, 175), true,
     look::kBlack, FirstShown::kNo, false},
    {WindowId::kDryerLeftStatusBar, "DRYER_LEFT_STATUS_BAR_WINDOW", u" DRYER BAR STATUS",
     At(0, 0, 240, 40), false, look::kBlack, FirstShown::kNo, false},
    {WindowId::kDryerRightStatusBar, "DRYER_RIGHT_STATUS_BAR_WINDOW", u" DRYER BAR STATUS",
     At(240, 0, 400, 40), false, look::kBlack, FirstShown::kYes, false},
    {WindowId::kButtonBar, "BUTTON_BAR_WINDOW", u" DRYER BAR STATUS", At(0, 420, 640, 55), false,
     look::kGrey, FirstShown::kYes, false},
    {WindowId::kTimerSelect, "TIMER_SELECT_WINDOW", u" SELECT TIMER TO MODIFY - 01",
     At(0, 0, 640, 475), true, look::kBlack, FirstShown::kNo, true},
    {WindowId::kTempSelect, "TEMP_SELECT_WINDOW", u" SELECT TEMPERATURE SETPOINT TO MODIFY - 02",
     At(0, 0, 640, 475), true, look::kBlack, FirstShown::kNo, true},
    {WindowId::kSetupSelection, "SETUP_SELECTION_WINDOW",
     u" SELECT HARDWARE SETUP PARAMETER TO MODIFY - 03", At(0, 0, 640, 475), true, look::kBlack,
     FirstShown::kNo, true},
    {WindowId::kExtendedSetupSelection, "EXTENDED_SETUP_SELECTION_WINDOW_NEW",
     u" SELECT SETUP PARAMETER TO MODIFY - 06", At(0, 0, 640, 475), true, look::kBlack,
     FirstShown::kNo, true},
    {WindowId::kGraph, "GRAPH_WINDOW", u" GRAPH OF SELECTED DRYER VARIABLES", At(240, 40, 400, 380),
     false, look::kGrey, FirstShown::kViewRule, false},
    {WindowId::kDryerPicture, "DRYER_PIC_WINDOW", u" SYSTEM STATUS", At(0, 0, 240, 420), false,
     look::kGrey, FirstShown::kYes, false},
    {WindowId::kBatchDrying, "BATCH_DRYING_WINDOW", u" BATCH DRYING TIMERS", At(240, 40, 400, 205),
     true, look::kBlack, FirstShown::kNo, false},
    {WindowId::kAutoStartConfig, "AUTO_START_CONFIG_WINDOW",
     u" SELECT HARDWARE SETUP PARAMETER TO MODIFY - 03", At(0, 0, 640, 475), true, look::kBlack,
     FirstShown::kNo, true},
}};

// The graph window's drawing area, the child that the view rule and the
// main window show and hide with the graph.
inline constexpr std::string_view kGraphPlotClass = "DRAW_GRAPH_WINDOW";
inline constexpr std::u16string_view kGraphPlotTitle =
    u" DRYER VARIABLES ARE SAMPLED ONCE EVERY 10 SECONDS";
inline constexpr platform::draw::Rect kGraphPlotRect = At(5, 5, 380, 220);

// The batch window's five stage buttons.
enum class StageButton : std::uint8_t { kHiHeat, kLoHeat, kDry, kCool, kUnload, kCount };
inline constexpr int kStageButtonCount = static_cast<int>(StageButton::kCount);

struct StageButtonSpec {
  StageButton button;
  int id;
  std::u16string_view text;
  platform::draw::Rect rect;  // client pixels of the batch window
  bool multi_line;
  bool shown_at_creation;
};

inline constexpr std::array<StageButtonSpec, kStageButtonCount> kStageButtons = {{
    {StageButton::kHiHeat, 36959, u"HI HEAT", At(7, 55, 110, 25), false, false},
    {StageButton::kLoHeat, 36960, u"LO HEAT", At(7, 140, 110, 25), false, false},
    {StageButton::kDry, 36958, u"DRY", At(5, 110, 110, 55), true, false},
    {StageButton::kCool, 36961, u"COOL", At(138, 110, 110, 55), false, true},
    {StageButton::kUnload, 36962, u"UNLOAD", At(273, 110, 110, 55), false, true},
}};

constexpr const WindowSpec& Spec(WindowId id) {
  return kWindowSet[static_cast<int>(id)];
}

// The handle of a window of the set (null before `CreateWindowSet`). The
// handles are global, read by every screen that shows, hides or redraws one.
platform::ui::Window WindowOf(WindowId id);
platform::ui::Window GraphPlot();
platform::ui::Window StageButtonOf(StageButton button);

// Registers the seventeen classes (with the procedures the plug-ins give,
// else a background-and-caption default) and the plot's, creates the
// windows in table order, owned by `main_window`, with their first
// visibility (the view flag and `drying_mode` decide windows 4, 5 and 14),
// creates the plot child and the five stage buttons, then runs the view
// rule. Called once by start-up.
void CreateWindowSet(platform::ui::Window main_window);

// Forgets the handles (tests that start a new desktop).
void ResetWindowSet();

}  // namespace shell
