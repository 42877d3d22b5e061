// The 331-byte status frame of the Display I/O node and the status copy that
// mirrors it byte for byte. Every field is named here once, with its place,
// width and byte order; screens read fields only through these names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dryer_link {

inline constexpr std::size_t kFrameSize = 331;
// Bytes 0..328 are data; 329 (low) and 330 (high) carry their CRC-16.
inline constexpr std::size_t kFrameDataSize = 329;
inline constexpr std::size_t kFrameCrcLow = 329;
inline constexpr std::size_t kFrameCrcHigh = 330;

// How one element of a field is stored. Both byte orders occur in the same
// frame, each for its own group of fields.
enum class Encoding : std::uint8_t {
  kU8,     // one unsigned byte
  kLe16,   // unsigned, low byte at the lower offset
  kLe16S,  // signed, low byte first (temperatures and their setpoints)
  kBe16,   // unsigned, high byte at the lower offset
  kBe16S,  // signed, high byte first (sensor offsets, grain temperatures)
  kTimer,  // two bytes: minutes, then seconds
  kLe32,   // unsigned 32-bit, low byte first
};

// Whether frame processing looks at a row at all. Rows the dryer never fills
// are skipped, so whatever they hold has no effect.
enum class Use : std::uint8_t { kVisited, kNotUsed, kChecksum };
using enum Use;

// What frame processing does with a row beyond the general rule (copy a
// changed element into the status copy and redraw the screens that show it).
// A row's rule governs its first element; further elements follow the
// general rule.
enum class Rule : std::uint8_t {
  kCopy,            // the general rule only
  kJoinsRowBefore,  // compared and handled as one group with the row before
  kNotCopied,       // the status copy keeps 0 here
  kDryingMode,      // view rule, batch buttons, batch-moisture flag
  kTimerLeft,       // held as shown while the row's reload item is pending
  kOogCount,        // the smallest count of a load cycle
  kTimerStatus,     // the out-of-grain capture on the load-cycle bit
  kMeterRoll,       // the knob's bytes: never copied as such
  kBushelCounter,   // the counter-zeroing request is looked at first
  kSwitches,        // switches-changed flag, batch-moisture flag
  kShutdownPair,    // the shutdown history
  kMcState,         // speeds re-sent on leaving automatic advanced control
  kRunFlags,        // the defaults-switch prompt
  kMcModeFlags,     // batch-moisture flag
  kPanelOptions,    // units flag, view rule, the options item
};

constexpr int ElementWidth(Encoding e) {
  switch (e) {
    case Encoding::kU8:
      return 1;
    case Encoding::kLe32:
      return 4;
    default:
      return 2;
  }
}

// One row of the frame layout: `count` elements of one encoding, back to
// back from `offset`. Unnamed rows have an empty name.
struct Field {
  std::string_view name;
  std::uint16_t offset;
  std::uint8_t count;
  Encoding encoding;
  Use use = kVisited;
  Rule rule = Rule::kCopy;
  // Timer-left rows: the command item that reloads the timer.
  std::uint8_t reload_item = 0;

  constexpr int ElementSize() const { return ElementWidth(encoding); }
  constexpr int Width() const { return count * ElementSize(); }
  constexpr int End() const { return offset + Width(); }
  // Frame offset of element `index` (0 = lowest offset).
  constexpr int At(int index) const { return offset + index * ElementSize(); }
};

using enum Encoding;

// Per-plenum and per-fan/heater groups run from number 6 at the lowest offset
// to number 1 at the highest.
inline constexpr Field kStatusFrameLayout[] = {
    {"frame_header", 0, 3, kU8},
    {"fh_count_code", 3, 1, kU8},
    {"module_count_code", 4, 1, kU8},
    {"fuel_code", 5, 1, kU8},
    {"load_system_code", 6, 1, kU8},
    {"dryer_length_code", 7, 1, kU8},
    {"drying_mode", 8, 1, kU8, kVisited, Rule::kDryingMode},
    {"dry_timer_left", 9, 1, kTimer, kVisited, Rule::kTimerLeft, 8},
    {"dry_timer_preset", 11, 1, kTimer},
    {"dry_timer_flags", 13, 1, kU8},
    {"cool_timer_left", 14, 1, kTimer, kVisited, Rule::kTimerLeft, 12},
    {"cool_timer_preset", 16, 1, kTimer},
    {"", 18, 1, kU8},
    {"unload_timer_left", 19, 1, kTimer, kVisited, Rule::kTimerLeft, 14},
    {"unload_timer_preset", 21, 1, kTimer},
    {"", 23, 1, kU8},
    {"oog_timer_count", 24, 1, kTimer, kVisited, Rule::kOogCount},
    {"oog_timer_preset", 26, 1, kTimer},
    {"oog_timer_flags", 28, 1, kU8},
    {"load_delay_count", 29, 1, kTimer},
    {"load_delay_preset", 31, 1, kTimer},
    {"", 33, 6, kU8, kNotUsed},
    {"unload_delay_count", 39, 1, kTimer},
    {"unload_delay_preset", 41, 1, kTimer},
    {"unload_delay_flags", 43, 1, kU8},
    {"fan_delay_count", 44, 1, kTimer},
    {"fan_delay_preset", 46, 1, kTimer},
    {"", 48, 1, kU8, kNotUsed},
    {"option_flags", 49, 1, kU8},
    {"plenum_manager_mode", 50, 1, kU8},
    {"", 51, 1, kU8},
    {"mc_learning_minutes", 52, 1, kU8},
    {"", 53, 5, kU8},  // the panel clock as last written by the panel
    {"timer_status_flags", 58, 1, kU8, kVisited, Rule::kTimerStatus},
    {"plenum_sp_6", 59, 1, kLe16S},
    {"plenum_sp_5", 61, 1, kLe16S},
    {"plenum_sp_4", 63, 1, kLe16S},
    {"plenum_sp_3", 65, 1, kLe16S},
    {"plenum_sp_2", 67, 1, kLe16S},
    {"plenum_sp_1", 69, 1, kLe16S},
    {"plenum_temp_6", 71, 1, kLe16S},
    {"plenum_temp_5", 73, 1, kLe16S},
    {"plenum_temp_4", 75, 1, kLe16S},
    {"plenum_temp_3", 77, 1, kLe16S},
    {"plenum_temp_2", 79, 1, kLe16S},
    {"plenum_temp_1", 81, 1, kLe16S},
    {"", 83, 3, kLe16S},
    {"temp_reading_2", 89, 1, kLe16S},
    {"temp_reading_1", 91, 1, kLe16S},
    {"temp_reading_0", 93, 1, kLe16S},
    {"plenum_diff", 95, 6, kU8},
    {"fh_config", 101, 6, kU8},
    {"", 107, 6, kU8, kNotUsed},
    {"", 113, 5, kU8},
    {"aux_flags", 118, 1, kU8},
    {"", 119, 6, kU8, kNotUsed},
    {"fh_state_a", 125, 6, kU8},
    {"fh_state_b", 131, 6, kU8},
    {"", 137, 6, kU8},
    {"fh_state_c", 143, 6, kU8},
    {"temp_sp", 149, 1, kLe16S},
    {"temp_sp_2", 151, 1, kLe16S},
    {"temp_sp_3", 153, 1, kLe16S},
    {"mr_speed_select", 155, 1, kU8},
    {"mr_speed_high", 156, 1, kU8},
    {"mr_speed_med", 157, 1, kU8},
    {"mr_speed_low", 158, 1, kU8},
    {"mr_control", 159, 1, kU8, kVisited, Rule::kMeterRoll},
    {"mr_speed_echo", 160, 3, kU8, kVisited, Rule::kJoinsRowBefore},
    {"bph_cal", 163, 1, kU8, kVisited, Rule::kBushelCounter},
    {"bushel_seconds", 164, 1, kLe32},
    {"pic_aux", 168, 2, kU8},
    {"", 170, 1, kU8, kNotUsed},
    {"status_flags_a", 171, 1, kU8},
    {"status_flags_b", 172, 1, kU8},
    {"bushels_per_hour", 173, 1, kBe16},
    {"", 175, 2, kU8},
    {"dio_light_shorted_1", 177, 1, kU8},
    {"dio_light_shorted_2", 178, 1, kU8},
    {"dio_switches", 179, 5, kU8, kVisited, Rule::kSwitches},
    {"temp_source", 184, 1, kU8},
    {"shutdown_warning_id", 185, 1, kU8, kVisited, Rule::kShutdownPair},
    {"shutdown_node_id", 186, 1, kU8, kVisited, Rule::kJoinsRowBefore},
    {"mc_state", 187, 1, kU8, kVisited, Rule::kMcState},
    {"run_flags", 188, 1, kU8, kVisited, Rule::kRunFlags},
    {"moisture_out", 189, 1, kBe16},
    {"moisture_in", 191, 1, kBe16},
    {"grain_temp_out", 193, 1, kBe16S},
    {"grain_temp_in", 195, 1, kBe16S},
    {"mr_speed", 197, 1, kBe16},
    {"moisture_sp", 199, 1, kBe16},
    {"mc_aux", 201, 1, kU8},
    {"log_aux", 202, 1, kU8},
    {"", 203, 1, kU8},
    {"", 204, 2, kU8, kNotUsed},
    {"unload_rate_limits", 206, 2, kBe16},
    {"", 210, 6, kU8, kNotUsed},
    {"", 216, 4, kU8},
    {"mc_aux_2", 220, 1, kU8},
    {"mc_values", 221, 2, kU8},
    {"mc_aux_3", 223, 1, kU8},
    {"mc_config", 224, 1, kU8},
    {"dryer_type_switches", 225, 1, kU8},
    {"mc_status", 226, 5, kU8},
    {"", 231, 1, kU8, kNotUsed},
    {"sensor_cal_a", 232, 2, kBe16S},
    {"sensor_cal_v", 236, 2, kU8},
    {"mr_adjust_mode", 238, 1, kU8},
    {"dio_light_active_1", 239, 1, kU8},
    {"dio_light_active_2", 240, 1, kU8},
    {"sensor_cal_b", 241, 2, kBe16S},
    {"mc_aux_4", 245, 1, kU8},
    {"mc_aux_5", 246, 1, kU8},
    {"mc_aux_6", 247, 2, kBe16},
    {"", 251, 1, kU8},
    {"lo_heat_timer_left", 252, 1, kTimer, kVisited, Rule::kTimerLeft, 10},
    {"lo_heat_timer_preset", 254, 1, kTimer},
    {"lo_heat_timer_flags", 256, 1, kU8, kVisited, Rule::kNotCopied},
    {"mc_mode_flags", 257, 1, kU8, kVisited, Rule::kMcModeFlags},
    {"mc_setpoints", 258, 2, kLe16S},
    {"batch_aux", 262, 4, kU8},
    {"panel_options", 266, 1, kU8, kVisited, Rule::kPanelOptions},
    {"mc_timer", 267, 1, kTimer},
    {"fan_delay_2", 269, 1, kTimer},
    {"mc_aux_7", 271, 1, kU8},
    {"", 272, 2, kU8, kNotUsed},
    {"drying_setup", 274, 1, kTimer},
    {"", 276, 1, kU8, kNotUsed},
    {"drying_setup_2", 277, 1, kLe16S},
    {"auto_start_flags", 279, 1, kU8},
    {"auto_start_state", 280, 1, kU8},
    {"auto_start_moisture", 281, 1, kLe16},
    {"", 283, 2, kU8},
    {"auto_start_aux", 285, 1, kU8},
    {"", 286, 1, kU8, kNotUsed},
    {"setup_aux", 287, 1, kU8},
    {"", 288, 1, kU8},
    {"log_flags", 289, 1, kU8},
    {"hour_count", 290, 1, kLe16},
    {"pic_aux_2", 292, 1, kU8},
    {"hw_aux", 293, 1, kU8},
    {"auto_start_table", 294, 24, kU8},
    {"auto_start_values", 318, 6, kU8},
    {"", 324, 5, kU8},
    {"", 329, 2, kU8, kChecksum},
};

// The rows must tile the frame exactly; a typo in an offset fails the build.
constexpr bool LayoutTilesFrame() {
  int next = 0;
  for (const Field& f : kStatusFrameLayout) {
    if (f.offset != next) return false;
    next = f.End();
  }
  return next == static_cast<int>(kFrameSize);
}
static_assert(LayoutTilesFrame(), "status frame rows overlap or leave a gap");

// Looks a row up by its name at compile time; an unknown name does not
// compile.
consteval Field FrameField(std::string_view name) {
  for (const Field& f : kStatusFrameLayout) {
    if (f.name == name) return f;
  }
  throw "no such status frame field";
}

inline constexpr Field kFrameHeader = FrameField("frame_header");
inline constexpr Field kFhCountCode = FrameField("fh_count_code");
inline constexpr Field kModuleCountCode = FrameField("module_count_code");
inline constexpr Field kFuelCode = FrameField("fuel_code");
inline constexpr Field kLoadSystemCode = FrameField("load_system_code");
inline constexpr Field kDryerLengthCode = FrameField("dryer_length_code");
inline constexpr Field kDryingMode = FrameField("drying_mode");
// Values of `drying_mode`; any value but continuous flow counts as batch.
inline constexpr std::uint8_t kContinuousFlow = 0;
inline constexpr std::uint8_t kStagedBatch = 1;
// The basic scheme's setpoint dialogue asks for `temp_sp_3`, then `temp_sp_2`.
inline constexpr std::uint8_t kDryingModeTwoSetpoints = 3;
inline constexpr Field kDryTimerLeft = FrameField("dry_timer_left");
inline constexpr Field kDryTimerPreset = FrameField("dry_timer_preset");
inline constexpr Field kDryTimerFlags = FrameField("dry_timer_flags");
inline constexpr Field kCoolTimerLeft = FrameField("cool_timer_left");
inline constexpr Field kCoolTimerPreset = FrameField("cool_timer_preset");
inline constexpr Field kUnloadTimerLeft = FrameField("unload_timer_left");
inline constexpr Field kUnloadTimerPreset = FrameField("unload_timer_preset");
inline constexpr Field kOogTimerCount = FrameField("oog_timer_count");
inline constexpr Field kOogTimerPreset = FrameField("oog_timer_preset");
inline constexpr Field kOogTimerFlags = FrameField("oog_timer_flags");
inline constexpr Field kLoadDelayCount = FrameField("load_delay_count");
inline constexpr Field kLoadDelayPreset = FrameField("load_delay_preset");
inline constexpr Field kUnloadDelayCount = FrameField("unload_delay_count");
inline constexpr Field kUnloadDelayPreset = FrameField("unload_delay_preset");
inline constexpr Field kUnloadDelayFlags = FrameField("unload_delay_flags");
inline constexpr Field kFanDelayCount = FrameField("fan_delay_count");
inline constexpr Field kFanDelayPreset = FrameField("fan_delay_preset");
inline constexpr Field kOptionFlags = FrameField("option_flags");
inline constexpr Field kPlenumManagerMode = FrameField("plenum_manager_mode");
inline constexpr Field kMcLearningMinutes = FrameField("mc_learning_minutes");
inline constexpr Field kTimerStatusFlags = FrameField("timer_status_flags");
inline constexpr std::uint8_t kTimerIndicatorForward = 0x04;  // bit 2
inline constexpr std::uint8_t kTimerIndicatorOn = 0x08;       // bit 3: the indicator moves
inline constexpr std::uint8_t kTimerLoadCycle = 0x80;         // bit 7
inline constexpr Field kPlenumSp6 = FrameField("plenum_sp_6");
inline constexpr Field kPlenumSp5 = FrameField("plenum_sp_5");
inline constexpr Field kPlenumSp4 = FrameField("plenum_sp_4");
inline constexpr Field kPlenumSp3 = FrameField("plenum_sp_3");
inline constexpr Field kPlenumSp2 = FrameField("plenum_sp_2");
inline constexpr Field kPlenumSp1 = FrameField("plenum_sp_1");
inline constexpr Field kPlenumTemp6 = FrameField("plenum_temp_6");
inline constexpr Field kPlenumTemp5 = FrameField("plenum_temp_5");
inline constexpr Field kPlenumTemp4 = FrameField("plenum_temp_4");
inline constexpr Field kPlenumTemp3 = FrameField("plenum_temp_3");
inline constexpr Field kPlenumTemp2 = FrameField("plenum_temp_2");
inline constexpr Field kPlenumTemp1 = FrameField("plenum_temp_1");
inline constexpr Field kTempReading2 = FrameField("temp_reading_2");
inline constexpr Field kTempReading1 = FrameField("temp_reading_1");
inline constexpr Field kTempReading0 = FrameField("temp_reading_0");
inline constexpr Field kPlenumDiff = FrameField("plenum_diff");
inline constexpr Field kFhConfig = FrameField("fh_config");
inline constexpr Field kAuxFlags = FrameField("aux_flags");
inline constexpr Field kFhStateA = FrameField("fh_state_a");
inline constexpr std::uint8_t kFhAnimated = 0x01;  // bit 0
inline constexpr Field kFhStateB = FrameField("fh_state_b");
inline constexpr Field kFhStateC = FrameField("fh_state_c");
inline constexpr Field kTempSp = FrameField("temp_sp");
inline constexpr Field kTempSp2 = FrameField("temp_sp_2");
inline constexpr Field kTempSp3 = FrameField("temp_sp_3");
inline constexpr Field kMrSpeedSelect = FrameField("mr_speed_select");
inline constexpr Field kMrSpeedHigh = FrameField("mr_speed_high");
inline constexpr Field kMrSpeedMed = FrameField("mr_speed_med");
inline constexpr Field kMrSpeedLow = FrameField("mr_speed_low");
inline constexpr Field kMrControl = FrameField("mr_control");
inline constexpr std::uint8_t kMrControlValue = 0x3F;  // bits 0 to 5
inline constexpr std::uint8_t kMrKnobPressed = 0x80;   // bit 7 changes with each press
inline constexpr Field kMrSpeedEcho = FrameField("mr_speed_echo");
inline constexpr Field kBphCal = FrameField("bph_cal");
inline constexpr Field kBushelSeconds = FrameField("bushel_seconds");
inline constexpr Field kPicAux = FrameField("pic_aux");
inline constexpr Field kStatusFlagsA = FrameField("status_flags_a");
inline constexpr std::uint8_t kStatusADrying = 0x40;  // bit 6
inline constexpr std::uint8_t kStatusAStill = 0x80;   // bit 7 clear: a further animation runs
inline constexpr Field kStatusFlagsB = FrameField("status_flags_b");
inline constexpr std::uint8_t kStatusBDrying = 0x01;  // bit 0
inline constexpr Field kBushelsPerHour = FrameField("bushels_per_hour");
inline constexpr Field kDioLightShorted1 = FrameField("dio_light_shorted_1");
inline constexpr Field kDioLightShorted2 = FrameField("dio_light_shorted_2");
inline constexpr Field kDioSwitches = FrameField("dio_switches");
// Elements of `dio_switches` by their frame offset, and their switch bits.
inline constexpr int kSwitchByte179 = 0;
inline constexpr std::uint8_t kSwitchStop = 0x01;
inline constexpr std::uint8_t kSwitchUnload1Speed = 0x02;
inline constexpr std::uint8_t kSwitchUnload2Speed = 0x04;
inline constexpr std::uint8_t kSwitchLoadOn = 0x08;
inline constexpr std::uint8_t kSwitchLoadAuto = 0x10;
inline constexpr std::uint8_t kSwitchFan1Auto = 0x20;
inline constexpr std::uint8_t kSwitchFan1On = 0x40;
inline constexpr int kSwitchByte183 = 4;
inline constexpr std::uint8_t kSwitchStart = 0x01;
inline constexpr std::uint8_t kSwitchManual = 0x02;
inline constexpr std::uint8_t kSwitchAux = 0x04;
inline constexpr std::uint8_t kSwitchDefaults = 0x08;
inline constexpr std::uint8_t kSwitchMrPushButton = 0x10;
inline constexpr std::uint8_t kSwitchMrLeft = 0x20;
inline constexpr std::uint8_t kSwitchMrRight = 0x40;
inline constexpr Field kTempSource = FrameField("temp_source");
inline constexpr Field kShutdownWarningId = FrameField("shutdown_warning_id");
inline constexpr Field kShutdownNodeId = FrameField("shutdown_node_id");
inline constexpr Field kMcState = FrameField("mc_state");
inline constexpr std::uint8_t kMcScheme = 0x07;           // bits 0 to 2
inline constexpr std::uint8_t kMcStagedBatchBits = 0x06;  // bits 1 and 2, both set in staged batch
inline constexpr std::uint8_t kMcTwoSpeeds = 0x40;        // bit 6, with basic automatic
inline constexpr std::uint8_t kMcAutomatic = 0x80;        // bit 7
// Schemes, bits 0 to 2 of `mc_state`.
inline constexpr int kSchemeBasic = 1;
inline constexpr int kSchemeThreeSpeed = 2;
inline constexpr int kSchemeAdvanced = 3;
inline constexpr int kSchemeMoistureFiveSpeed = 4;
inline constexpr int kSchemeTemperatureFiveSpeed = 5;
inline constexpr int kSchemeStagedBatch = 6;
constexpr int McScheme(std::uint8_t mc_state) {
  return mc_state & kMcScheme;
}
inline constexpr Field kRunFlags = FrameField("run_flags");
inline constexpr std::uint8_t kRunDefaultsSwitch = 0x20;  // bit 5
inline constexpr std::uint8_t kRunDryerRuns = 0x40;       // bit 6
inline constexpr Field kMoistureOut = FrameField("moisture_out");
inline constexpr Field kMoistureIn = FrameField("moisture_in");
inline constexpr Field kGrainTempOut = FrameField("grain_temp_out");
inline constexpr Field kGrainTempIn = FrameField("grain_temp_in");
inline constexpr Field kMrSpeed = FrameField("mr_speed");
inline constexpr Field kMoistureSp = FrameField("moisture_sp");
inline constexpr Field kMcAux = FrameField("mc_aux");
inline constexpr Field kLogAux = FrameField("log_aux");
inline constexpr Field kUnloadRateLimits = FrameField("unload_rate_limits");
inline constexpr Field kMcAux2 = FrameField("mc_aux_2");
inline constexpr Field kMcValues = FrameField("mc_values");
inline constexpr Field kMcAux3 = FrameField("mc_aux_3");
inline constexpr Field kMcConfig = FrameField("mc_config");
// The heat split of a batch under moisture control.
inline constexpr std::uint8_t kMcConfigFullHeat = 0x10;       // bit 4
inline constexpr std::uint8_t kMcConfigTwoThirdsHeat = 0x20;  // bit 5
inline constexpr std::uint8_t kMcConfigHalfHeat = 0x40;       // bit 6
inline constexpr Field kDryerTypeSwitches = FrameField("dryer_type_switches");
inline constexpr std::uint8_t kTypeAux2 = 0x01;
inline constexpr std::uint8_t kTypeAux1 = 0x02;
inline constexpr std::uint8_t kTypeComp = 0x04;
inline constexpr std::uint8_t kTypeMc = 0x08;
inline constexpr std::uint8_t kTypeTower = 0x10;
inline constexpr std::uint8_t kTypeQxSeries = 0x20;
inline constexpr std::uint8_t kTypeAf = 0x40;
inline constexpr std::uint8_t kTypePort = 0x80;
inline constexpr Field kMcStatus = FrameField("mc_status");
inline constexpr Field kSensorCalA = FrameField("sensor_cal_a");
inline constexpr Field kSensorCalV = FrameField("sensor_cal_v");
inline constexpr Field kMrAdjustMode = FrameField("mr_adjust_mode");
inline constexpr std::uint8_t kMrAdjustZeroBushels = 0x08;  // bit 3: zero `bushel_seconds`
inline constexpr Field kDioLightActive1 = FrameField("dio_light_active_1");
inline constexpr Field kDioLightActive2 = FrameField("dio_light_active_2");
inline constexpr Field kSensorCalB = FrameField("sensor_cal_b");
inline constexpr Field kMcAux4 = FrameField("mc_aux_4");
inline constexpr Field kMcAux5 = FrameField("mc_aux_5");
inline constexpr Field kMcAux6 = FrameField("mc_aux_6");
inline constexpr Field kLoHeatTimerLeft = FrameField("lo_heat_timer_left");
inline constexpr Field kLoHeatTimerPreset = FrameField("lo_heat_timer_preset");
inline constexpr Field kLoHeatTimerFlags = FrameField("lo_heat_timer_flags");
inline constexpr Field kMcModeFlags = FrameField("mc_mode_flags");
inline constexpr std::uint8_t kMcModeDualPlenum = 0x02;          // bit 1
inline constexpr std::uint8_t kCriterionTime = 0x10;             // bit 4
inline constexpr std::uint8_t kCriterionTemperature = 0x20;      // bit 5
inline constexpr std::uint8_t kCriterionMoisture = 0x40;         // bit 6
inline constexpr std::uint8_t kDryingCriteria = 0x70;            // bits 4 to 6, read as one code
inline constexpr int kDryingCriteriaTime = kCriterionTime >> 4;  // the code of TIME alone
constexpr int DryingCriteria(std::uint8_t mc_mode_flags) {
  return (mc_mode_flags & kDryingCriteria) >> 4;
}
inline constexpr Field kMcSetpoints = FrameField("mc_setpoints");
inline constexpr Field kBatchAux = FrameField("batch_aux");
inline constexpr Field kPanelOptions = FrameField("panel_options");
inline constexpr std::uint8_t kRestoreUserSettings = 0x01;  // bit 0, sent once
inline constexpr std::uint8_t kSaveUserSettings = 0x02;     // bit 1, sent once
inline constexpr std::uint8_t kBatchTimeLimit = 0x08;       // bit 3
inline constexpr std::uint8_t kGrainTempLimit = 0x10;       // bit 4
inline constexpr std::uint8_t kSafetyParameters = 0x20;     // bit 5
inline constexpr std::uint8_t kGraphView = 0x40;            // bit 6
inline constexpr std::uint8_t kCelsius = 0x80;              // bit 7
inline constexpr Field kMcTimer = FrameField("mc_timer");
inline constexpr Field kFanDelay2 = FrameField("fan_delay_2");
inline constexpr Field kMcAux7 = FrameField("mc_aux_7");
inline constexpr Field kDryingSetup = FrameField("drying_setup");
inline constexpr Field kDryingSetup2 = FrameField("drying_setup_2");
inline constexpr Field kAutoStartFlags = FrameField("auto_start_flags");
inline constexpr std::uint8_t kAutoStartInProgress = 0x01;  // bit 0
inline constexpr Field kAutoStartState = FrameField("auto_start_state");
inline constexpr Field kAutoStartMoisture = FrameField("auto_start_moisture");
inline constexpr Field kAutoStartAux = FrameField("auto_start_aux");
inline constexpr Field kSetupAux = FrameField("setup_aux");
inline constexpr Field kLogFlags = FrameField("log_flags");
inline constexpr std::uint8_t kLongTermLogOn = 0x01;  // bit 0
inline constexpr Field kHourCount = FrameField("hour_count");
inline constexpr Field kPicAux2 = FrameField("pic_aux_2");
inline constexpr Field kHwAux = FrameField("hw_aux");
inline constexpr Field kAutoStartTable = FrameField("auto_start_table");
inline constexpr Field kAutoStartValues = FrameField("auto_start_values");

// Offsets 320-321 of `auto_start_values`: seconds left while auto-start
// counts down, low byte first.
inline constexpr int kAutoStartCountdownOffset = 320;

// Decodes element `index` of `field` from a 331-byte frame or status copy.
// 16-bit and 32-bit values follow the field's byte order and sign; a timer
// gives its total seconds (minutes x 60 + seconds).
constexpr std::int64_t DecodeField(const std::uint8_t* bytes, Field field, int index = 0) {
  const std::uint8_t* p = bytes + field.At(index);
  switch (field.encoding) {
    case kU8:
      return p[0];
    case kLe16:
      return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    case kLe16S:
      return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    case kBe16:
      return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    case kBe16S:
      return static_cast<std::int16_t>(static_cast<std::uint16_t>((p[0] << 8) | p[1]));
    case kTimer:
      return p[0] * 60 + p[1];
    case kLe32:
      return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
             (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  return 0;
}

// Writes `value` into element `index` of `field` in the field's own byte
// order (a timer takes total seconds and stores minutes, seconds; minutes
// above 255 do not fit and are cut). Used to fill requested values and to
// build frames in tests and the simulator.
constexpr void EncodeField(std::uint8_t* bytes, Field field, std::int64_t value, int index = 0) {
  std::uint8_t* p = bytes + field.At(index);
  const auto v = static_cast<std::uint32_t>(value);
  switch (field.encoding) {
    case kU8:
      p[0] = static_cast<std::uint8_t>(v);
      break;
    case kLe16:
    case kLe16S:
      p[0] = static_cast<std::uint8_t>(v);
      p[1] = static_cast<std::uint8_t>(v >> 8);
      break;
    case kBe16:
    case kBe16S:
      p[0] = static_cast<std::uint8_t>(v >> 8);
      p[1] = static_cast<std::uint8_t>(v);
      break;
    case kTimer:
      p[0] = static_cast<std::uint8_t>(value / 60);
      p[1] = static_cast<std::uint8_t>(value % 60);
      break;
    case kLe32:
      for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
      break;
  }
}

}  // namespace dryer_link
