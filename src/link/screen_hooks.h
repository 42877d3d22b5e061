// The link's only way into the screens. Frame processing runs on the
// communication thread: it never paints or opens a window itself, it asks for
// redraws and hands over a few events; the panel shell implements this.
#pragma once

#include <cstdint>

namespace dryer_link {

// Windows and screens that frame processing asks to redraw. A screen may
// redraw more than the part that changed.
enum class Screen : std::uint8_t {
  kCustomView,       // CUSTOM_VIEW_WINDOW
  kBatchDrying,      // BATCH_DRYING_WINDOW (without erasing)
  kSetupSelection,   // SETUP_SELECTION_WINDOW
  kRightStatusBar,   // DRYER_RIGHT_STATUS_BAR_WINDOW
  kLoadDelayPane,    // timer screen, load start-up delay
  kOutOfGrainPane,   // timer screen, out-of-grain timer
  kFanPane,          // timer screen, fan delay and cool-down timer
  kUnloadDelayPane,  // timer screen, unload clean-out delay
  kDryerPicture,     // DRYER_PIC_WINDOW
  kMeterRoll,        // the meter roll speed screen
  kTemperatureSetpoints,
  kLineGraph,          // LINE_GRAPH_WINDOW, whole
  kLineGraphButtons,   // LINE_GRAPH_WINDOW, its value buttons
  kLineGraphText,      // LINE_GRAPH_WINDOW, the text area (5, 145)-(235, 170)
  kUnloadStatus,       // UNLOAD_STATUS_WINDOW
  kUnloadSpeedButton,  // the speed button of UNLOAD_STATUS_WINDOW
  kAutoStartStatus,
  kAverageValues,  // AVERAGE_VALUES_WINDOW
  kSwitchTest,
  kSensorCalibration,
  kAutoStartConfig,  // AUTO_START_CONFIG_WINDOW
  kLightOutputs,
  kDiagnostics,
  kDryingModeScreens,   // the two drying-mode setup screens
  kMainMoistureButton,  // the moisture-control button of the main window
  kCount,
};

constexpr std::uint32_t ScreenBit(Screen s) {
  return 1u << static_cast<unsigned>(s);
}
static_assert(static_cast<unsigned>(Screen::kCount) <= 32);

class ScreenHooks {
 public:
  virtual ~ScreenHooks() = default;

  // Invalidate the screen; painting happens later on the GUI thread. Called
  // at most once per screen and frame.
  virtual void Redraw(Screen screen) = 0;
  // Store one shutdown history record for the pair now in the status copy.
  virtual void RecordShutdown(std::uint8_t node) = 0;
  virtual void ApplyViewRule() = 0;
  virtual void ApplyBatchButtons() = 0;

  // GUI-owned state that frame processing reads (once per frame, before it
  // changes anything). Implementations must not block.
  virtual bool MeterRollScreenVisible() const = 0;
  virtual bool MeterRollKnobMode() const = 0;  // true: on-screen buttons adjust
  virtual bool ViewRefreshPermitted() const = 0;
  virtual bool DefaultsPromptDismissed() const = 0;
};

}  // namespace dryer_link
