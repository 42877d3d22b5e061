#include "nodesim/mode_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "link/status_frame.h"

namespace nodesim {
namespace {

namespace f = dryer_link;

// `mc_state`
constexpr std::uint8_t kSchemeBits = 0x07;
constexpr int kVariableMoisture = 3;
constexpr int kFiveSpeedMoisture = 4;
constexpr int kFiveSpeedTemperature = 5;

// `mc_status`: the five-speed band and the speed at the setpoint.
constexpr int kOuterBand = 0;
constexpr int kInnerBand = 1;
constexpr int kOuterSpeed = 2;
constexpr int kInnerSpeed = 3;
constexpr int kSetpointSpeed = 4;

// How fast the meter roll drive follows a new five-speed step, and how
// hard the variable controls lean on their error (fraction of full speed
// per second per percent or degree).
constexpr double kStepRatePerSecond = 0.02;
constexpr double kMoistureGain = 0.0008;
constexpr double kTemperatureGain = 0.0002;
constexpr double kLowHeatLevel = 0.5;

int Get(const std::uint8_t* image, f::Field field, int index = 0) {
  return static_cast<int>(f::DecodeField(image, field, index));
}
void Put(std::uint8_t* image, f::Field field, std::int64_t value, int index = 0) {
  f::EncodeField(image, field, value, index);
}
int Scheme(const std::uint8_t* image) {
  return Get(image, f::kMcState) & kSchemeBits;
}
// Counts a stage timer down by one second, not below zero; true once it
// has run out.
bool CountDown(std::uint8_t* image, f::Field field) {
  const int left = Get(image, field);
  if (left > 0) Put(image, field, left - 1);
  return left <= 1;
}

// The stage timers, each reloaded from its preset at the start of a batch.
struct StageTimer {
  f::Field left;
  f::Field preset;
};
constexpr StageTimer kStageTimers[] = {
    {f::kDryTimerLeft, f::kDryTimerPreset},
    {f::kLoHeatTimerLeft, f::kLoHeatTimerPreset},
    {f::kCoolTimerLeft, f::kCoolTimerPreset},
    {f::kUnloadTimerLeft, f::kUnloadTimerPreset},
};

}  // namespace

void ModeModel::StartBatch(std::uint8_t* image) {
  for (const StageTimer& t : kStageTimers) Put(image, t.left, Get(image, t.preset));
  Enter(image, Stage::kFill);
}

void ModeModel::Enter(std::uint8_t* image, Stage stage) {
  stage_ = stage;
  stage_seconds_ = 0;
  // The batch window marks the heat timer that runs.
  Put(image, f::kDryTimerFlags, stage == Stage::kHighHeat ? 1 : 0);
  Put(image, f::kLoHeatTimerFlags, stage == Stage::kLowHeat ? 1 : 0);
}

// The dry (or high heat) stage ends by the criteria the staged batch setup
// chose, all of them when several are: the dry timer run out, the grain
// hot enough, the grain dry enough. The safety limits end it early.
bool ModeModel::DryingOver(const std::uint8_t* image, const BatchInputs& in, bool timer_out) const {
  const int flags = Get(image, f::kMcModeFlags);
  const int options = Get(image, f::kPanelOptions);
  if (options & f::kSafetyParameters) {
    const int max_seconds = Get(image, f::kDryingSetup);
    if ((options & f::kBatchTimeLimit) && max_seconds > 0 && stage_seconds_ >= max_seconds)
      return true;
    if ((options & f::kGrainTempLimit) && in.grain_temp_out >= Get(image, f::kDryingSetup2))
      return true;
  }
  const bool time = flags & f::kCriterionTime;
  const bool temperature = flags & f::kCriterionTemperature;
  const bool moisture = flags & f::kCriterionMoisture;
  if (!time && !temperature && !moisture) return timer_out;
  bool over = true;
  if (time) over = over && timer_out;
  if (temperature) over = over && in.grain_temp_out >= Get(image, f::kTempSp);
  if (moisture) over = over && in.moisture_out * 10.0 <= Get(image, f::kMoistureSp);
  return over;
}

bool ModeModel::StepBatch(std::uint8_t* image, const BatchInputs& in) {
  ++stage_seconds_;
  switch (stage_) {
    case Stage::kFill:
      if (in.full) Enter(image, Stage::kHighHeat);
      break;
    case Stage::kHighHeat: {
      const bool timer_out = CountDown(image, f::kDryTimerLeft);
      if (!DryingOver(image, in, timer_out)) break;
      const bool dual = Get(image, f::kMcModeFlags) & f::kMcModeDualPlenum;
      Enter(image, dual ? Stage::kLowHeat : Stage::kCool);
      break;
    }
    case Stage::kLowHeat:
      if (CountDown(image, f::kLoHeatTimerLeft)) Enter(image, Stage::kCool);
      break;
    case Stage::kCool:
      if (CountDown(image, f::kCoolTimerLeft)) Enter(image, Stage::kUnload);
      break;
    case Stage::kUnload:
      if (CountDown(image, f::kUnloadTimerLeft) || in.empty) {
        Enter(image, Stage::kDone);
        // One more batch on the batch counter (high byte first).
        const int count = (image[f::kMcValues.offset] << 8 | image[f::kMcValues.offset + 1]) + 1;
        image[f::kMcValues.offset] = static_cast<std::uint8_t>(count >> 8);
        image[f::kMcValues.offset + 1] = static_cast<std::uint8_t>(count);
        return true;
      }
      break;
    case Stage::kDone:
      break;
  }
  return false;
}

double ModeModel::HeatLevel(const std::uint8_t* image) const {
  switch (stage_) {
    case Stage::kHighHeat: {
      if (!(Get(image, f::kMcModeFlags) & f::kCriterionMoisture)) return 1.0;
      const int config = Get(image, f::kMcConfig);
      if (config & f::kMcConfigHalfHeat) return 0.5;
      if (config & f::kMcConfigTwoThirdsHeat) return 2.0 / 3.0;
      return 1.0;
    }
    case Stage::kLowHeat:
      return kLowHeatLevel;
    default:
      return 0.0;
  }
}

int FiveSpeedStep(const std::uint8_t* image, bool moisture, int error) {
  std::array<int, 5> band = {};
  for (int i = kOuterBand; i <= kSetpointSpeed; ++i) band[i] = Get(image, f::kMcStatus, i);
  // A band never set up runs on the five-speed setup's defaults, and
  // around the medium speed when no speed at the setpoint was sent.
  if (band[kOuterBand] == 0 && band[kInnerBand] == 0 && band[kOuterSpeed] == 0 &&
      band[kInnerSpeed] == 0) {
    band[kOuterBand] = moisture ? 6 : 3;
    band[kInnerBand] = moisture ? 3 : 1;
    band[kOuterSpeed] = 6;
    band[kInnerSpeed] = 3;
  }
  if (band[kSetpointSpeed] == 0) band[kSetpointSpeed] = Get(image, f::kMrSpeedMed);
  int step = 0;
  if (std::abs(error) > band[kOuterBand]) {
    step = band[kOuterSpeed];
  } else if (std::abs(error) > band[kInnerBand]) {
    step = band[kInnerSpeed];
  }
  const bool slower = (error > 0) == moisture;
  return std::max(0, slower ? band[kSetpointSpeed] - step : band[kSetpointSpeed] + step);
}

std::optional<double> ModeModel::SteerSpeed(const std::uint8_t* image, double speed,
                                            double moisture_out, double grain_temp_out,
                                            bool discharging, double dt) const {
  const int scheme = Scheme(image);
  const bool automatic = Get(image, f::kMcState) & f::kMcAutomatic;
  const bool five_speed = scheme == kFiveSpeedMoisture || scheme == kFiveSpeedTemperature;
  if (!five_speed && !automatic) return std::nullopt;
  if (!discharging) return speed;
  const double moisture_error = moisture_out - Get(image, f::kMoistureSp) / 10.0;
  const double temperature_error = grain_temp_out - Get(image, f::kTempSp);
  if (five_speed) {
    const bool moisture = scheme == kFiveSpeedMoisture;
    const int error =
        static_cast<int>(std::lround(moisture ? moisture_error * 10.0 : temperature_error));
    const double target = FiveSpeedStep(image, moisture, error) / 100.0;
    const double most = kStepRatePerSecond * dt;
    return speed + std::clamp(target - speed, -most, most);
  }
  if (scheme == kVariableMoisture) return speed - kMoistureGain * moisture_error * dt;
  if (scheme == 1 || scheme == 2) return speed + kTemperatureGain * temperature_error * dt;
  return speed;
}

std::string ModeReport(const std::uint8_t* image, const ModeModel& model) {
  static constexpr const char* kStageNames[] = {"fill", "high-heat", "low-heat",
                                                "cool", "unload",    "done"};
  const auto time = [image](f::Field field) {
    const int seconds = Get(image, field);
    return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
           std::to_string(seconds % 60);
  };
  char bytes[96];
  std::snprintf(bytes, sizeof bytes,
                "ok drying_mode %d mc_state 0x%02X mc_config 0x%02X mc_mode_flags 0x%02X",
                Get(image, f::kDryingMode), Get(image, f::kMcState), Get(image, f::kMcConfig),
                Get(image, f::kMcModeFlags));
  std::string band;
  for (int i = kOuterBand; i <= kSetpointSpeed; ++i) {
    band += " " + std::to_string(Get(image, f::kMcStatus, i));
  }
  return std::string(bytes) + ", band" + band + ", stage " +
         kStageNames[static_cast<int>(model.BatchStage())] + ", dry " + time(f::kDryTimerLeft) +
         " low heat " + time(f::kLoHeatTimerLeft) + " cool " + time(f::kCoolTimerLeft) +
         " unload " + time(f::kUnloadTimerLeft) + ", batches " +
         std::to_string(image[f::kMcValues.offset] << 8 | image[f::kMcValues.offset + 1]);
}

}  // namespace nodesim
