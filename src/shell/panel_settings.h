// The four display preferences that survive a restart: graph zoom, graph
// traces, short-term log sample time and the right-half view. Each is one raw
// byte under the current user's key "Software\Orvik\TellanDryer".
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/registry.h"

namespace shell {

inline constexpr std::string_view kPanelSettingsKey = "Software\\Orvik\\TellanDryer";
inline constexpr std::string_view kGraphHorizontalScale = "GRAPH_HORIZONTAL_SCALE";
inline constexpr std::string_view kGraphTracesOnOff = "GRAPH_TRACES_ON_OFF";
inline constexpr std::string_view kTempDataLogSampleTime = "TEMP_DATA_LOG_SAMPLE_TIME";
inline constexpr std::string_view kScreenViewSelection = "SCREEN_VIEW_SELECTION";

// Graph trace bits of GRAPH_TRACES_ON_OFF; a set bit means the trace is on.
enum GraphTrace : std::uint8_t {
  kTraceMoistureIn = 1u << 0,
  kTraceGrainTempIn = 1u << 1,
  kTraceMoistureOut = 1u << 2,
  kTraceGrainTempOut = 1u << 3,
  kTraceDryerTemp = 1u << 4,
  kTraceMeterRolls = 1u << 5,
};

struct PanelSettings {
  std::uint8_t graph_horizontal_scale = 0;  // zoom 0..3
  std::uint8_t graph_traces = 0;            // GraphTrace bits
  std::uint8_t sample_time_minutes = 10;    // 1, 5, 10 or 15 (others tolerated)
  std::uint8_t screen_view_selection = 0;   // 1 graph view, 0 status chart
};

// Applies the stored values to `settings` with the load rules: a zoom of 4 or
// more loads as 0, a sample time above 15 as 5, a view other than 1 as 0, and
// each set trace bit switches its trace on (clear bits leave it as it was).
// A missing key or value keeps what `settings` holds.
void LoadPanelSettings(const platform::Registry& registry, PanelSettings& settings);

// Writes one value at once. Registry failures are ignored: the panel runs on
// with its in-memory value.
void SavePanelSetting(platform::Registry& registry, std::string_view value_name,
                      std::uint8_t value);

}  // namespace shell
