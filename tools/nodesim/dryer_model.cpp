/*
 * Simulates a grain dryer whose settings and readings live in the caller's data image, while the
 * physical state stays in DryerModel's members. Initialise fills the image from the scenario and
 * has to run before the first Tick. A Tick handles the night script and a pending shutdown, then
 * steps fans, then grain, then the once-a-second counters, and writes the live values last. phase_
 * steers all of this: Start and Stop change it, StepFans turns kStarting into kRunning, and Tick
 * ends kStopping. Fan delays, setpoints, speeds and timers are fetched from the image as they are
 * used, so a panel edit acts on a running dryer.
 */
#include "nodesim/dryer_model.h"

#include <algorithm>
#include <cmath>

#include "link/status_frame.h"
#include "nodesim/hardware_model.h"
#include "nodesim/noise.h"

namespace nodesim {
namespace {

using dryer_link::DecodeField;
using dryer_link::EncodeField;
using dryer_link::Field;
namespace f = dryer_link;

constexpr Field kPlenumSp[6] = {f::kPlenumSp1, f::kPlenumSp2, f::kPlenumSp3,
                                f::kPlenumSp4, f::kPlenumSp5, f::kPlenumSp6};
constexpr Field kPlenumTemp[6] = {f::kPlenumTemp1, f::kPlenumTemp2, f::kPlenumTemp3,
                                  f::kPlenumTemp4, f::kPlenumTemp5, f::kPlenumTemp6};
// Per-fan/heater byte groups run from fan/heater 6 at the lowest offset.
constexpr int GroupIndex(int fan) {
  // Fan/heater 1 maps to index 5 and fan/heater 6 to index 0. Loops that count n from 0 pass n +
  // 1. The plenum setpoint and temperature tables above are not reversed and take n directly.
  return 6 - fan;
}

constexpr int kFanCounts[] = {1, 2, 3, 4, 6};  // by fh_count_code
// Indexed by the dryer length code. StepGrain clamps the code to 14, the last of these 15 entries,
// so table and clamp must change together.
constexpr int kLengthFeet[] = {8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 34, 36, 38, 40};

// State bits the model reports per fan/heater.
constexpr std::uint8_t kStateAFanRunning = 0x01;
constexpr std::uint8_t kStateABurnerOn = 0x02;
constexpr std::uint8_t kStateAHighFire = 0x04;
constexpr std::uint8_t kStateBFanOn = 0x01;
constexpr std::uint8_t kStateBBurnerOn = 0x02;

constexpr std::uint8_t kRunFlagsRunning = 0x40;
constexpr std::uint8_t kStatusAAlways = 0x20;
// Inverted sense: the bit is set while no fill is running.
constexpr std::uint8_t kStatusANotFilling = 0x80;
constexpr std::uint8_t kStatusADischarging = 0x40;
constexpr std::uint8_t kTimerFlagsRollsTurning = 0x08;
constexpr std::uint8_t kTimerFlagsLoadCycle = 0x80;
constexpr std::uint8_t kSwitchLoadAuto = 0x10;  // dio_switches byte 179
constexpr std::uint8_t kAdjustZeroBushels = 0x08;

constexpr int kBurnerLightSeconds = 5;  // after its fan starts
// At a calibration of 100, a 20 foot dryer at full speed delivers 125 * 20 = 2500 bushels per
// hour.
constexpr double kFullSpeedBphPerFoot = 125.0;

// Narrows the value to int. The bushel counter is therefore read through DecodeField directly
// where it is added to.
int Get(const std::uint8_t* image, Field field, int index = 0) {
  return static_cast<int>(DecodeField(image, field, index));
}
void Put(std::uint8_t* image, Field field, std::int64_t value, int index = 0) {
  EncodeField(image, field, value, index);
}
// Exact step of a first-order lag: after tau_s seconds about 63 percent of the gap is closed,
// whatever the tick length, and the value cannot overshoot the target.
double Approach(double value, double target, double tau_s, double dt) {
  return value + (target - value) * (1.0 - std::exp(-dt / tau_s));
}

}  // namespace

DryerModel::DryerModel(const Scenario& scenario)
    : scenario_(scenario), rng_(NoiseState(0x9E3779B97F4A7C15ull ^ scenario.seed)) {
  // plant_ exists only for a night scenario, and its presence selects the physics in StepFans and
  // StepGrain. The scenario keeps moisture in tenths of a percent, so 225 becomes 22.5.
  if (scenario.night) plant_.emplace(scenario.ambient, scenario.moisture_in / 10.0, scenario.seed);
}

// The draws share rng_, so adding, removing or reordering calls changes the frames that a given
// seed produces.
double DryerModel::Noise(double amplitude) {
  return TriangularNoise(rng_, amplitude);
}

int DryerModel::FanCount(const std::uint8_t* image) const {
  const int code = Get(image, f::kFhCountCode);
  // An unknown code counts as one fan. The result is never zero, which the plenum averages rely on
  // when they divide by it.
  return code >= 0 && code < 5 ? kFanCounts[code] : 1;
}

void DryerModel::Initialise(std::uint8_t* image) {
  const Scenario& s = scenario_;
  // The search stops at code 4 even without a match, so a count missing from the table, such as 5,
  // is stored as the code for six fans.
  int code = 0;
  while (code < 4 && kFanCounts[code] != s.fans) ++code;
  Put(image, f::kFhCountCode, code);
  Put(image, f::kModuleCountCode, s.modules - 1);
  Put(image, f::kFuelCode, s.fuel);
  Put(image, f::kLoadSystemCode, s.load_system);
  Put(image, f::kDryerLengthCode, s.length_code);
  Put(image, f::kDryingMode, s.drying_mode);
  Put(image, f::kDryTimerPreset, s.dry_timer);
  Put(image, f::kDryTimerLeft, s.dry_timer);
  Put(image, f::kLoHeatTimerPreset, s.lo_heat_timer);
  Put(image, f::kLoHeatTimerLeft, s.lo_heat_timer);
  Put(image, f::kCoolTimerPreset, s.cool_timer);
  Put(image, f::kCoolTimerLeft, s.cool_timer);
  Put(image, f::kUnloadTimerPreset, s.unload_timer);
  Put(image, f::kUnloadTimerLeft, s.unload_timer);
  Put(image, f::kOogTimerPreset, s.oog_timer);
  Put(image, f::kLoadDelayPreset, s.load_delay);
  Put(image, f::kUnloadDelayPreset, s.unload_delay);
  Put(image, f::kFanDelayPreset, s.fan_delay);
  Put(image, f::kFanDelay2, s.cool_down);
  for (int n = 0; n < 6; ++n) {
    Put(image, kPlenumSp[n], s.plenum_sp);
    Put(image, f::kPlenumDiff, s.plenum_diff, n);
    Put(image, f::kFhConfig, s.burner_mode, n);
    plenum_temp_[static_cast<std::size_t>(n)] = s.ambient;
  }
  Put(image, f::kTempSp, s.temp_sp);
  Put(image, f::kTempSp2, s.temp_sp);
  Put(image, f::kTempSp3, s.temp_sp);
  Put(image, f::kMrSpeedSelect, s.speed_select);
  Put(image, f::kMrSpeedHigh, s.speed_high);
  Put(image, f::kMrSpeedMed, s.speed_med);
  Put(image, f::kMrSpeedLow, s.speed_low);
  // The echo runs high, medium, low, the reverse of the speed select order, where 0 is low and 2
  // is high.
  Put(image, f::kMrSpeedEcho, s.speed_high, 0);
  Put(image, f::kMrSpeedEcho, s.speed_med, 1);
  Put(image, f::kMrSpeedEcho, s.speed_low, 2);
  Put(image, f::kBphCal, s.bph_cal);
  Put(image, f::kTempSource, s.temp_source);
  Put(image, f::kMcState, s.mc_state);
  Put(image, f::kMcModeFlags, s.mc_mode_flags);
  Put(image, f::kMoistureSp, s.moisture_sp);
  Put(image, f::kDryerTypeSwitches, s.type_switches);
  // Index 0 is the upper and index 1 the lower limit in percent; StepGrain holds the meter roll
  // between them.
  Put(image, f::kUnloadRateLimits, 100, 0);
  Put(image, f::kUnloadRateLimits, 10, 1);
  Put(image, f::kDryingSetup2, 150);
  Put(image, f::kStatusFlagsA, kStatusAAlways | kStatusANotFilling);
  InitialiseHardware(image, s.panel_switches);

  const std::array<int, 3> speeds = {s.speed_low, s.speed_med, s.speed_high};
  // Speeds are stored as percent and used as a fraction, so 65 becomes 0.65. The clamp keeps a bad
  // selection inside the three-entry array.
  speed_ = speeds[static_cast<std::size_t>(std::clamp(s.speed_select, 0, 2))] / 100.0;
  moisture_in_ = s.moisture_in / 10.0;
  moisture_out_ = moisture_in_;
  grain_temp_in_ = s.ambient;
  grain_temp_out_ = s.ambient;
  // Start comes before the first live values because the load switch bit written there depends on
  // Running().
  if (s.running) Start(image);
  WriteLiveValues(image, false);
}

void DryerModel::Start(std::uint8_t* image) {
  // A repeated start must not reset ticks_ or begin the batch again. Starting out of kStopping is
  // allowed.
  if (Running()) return;
  phase_ = Phase::kStarting;
  ticks_ = 0;
  mode_.StartBatch(image);
  Put(image, f::kRunFlags, Get(image, f::kRunFlags) | kRunFlagsRunning);
  Put(image, f::kFanDelayCount, 0);
}

void DryerModel::Stop(std::uint8_t* image) {
  // A second Stop during kStopping is ignored, so it cannot restart the unload delay or the
  // cool-down.
  if (!Running()) return;
  phase_ = Phase::kStopping;
  ticks_ = 0;
  // Burners go out at once, but fan_on_ is left alone: the fans keep blowing until Tick ends
  // kStopping.
  burner_on_.fill(false);
  high_fire_.fill(false);
  filling_ = false;
  Put(image, f::kRunFlags, Get(image, f::kRunFlags) & ~kRunFlagsRunning);
  Put(image, f::kUnloadDelayCount, 0);
  // Bit 0 keeps the grain discharging after the stop; Tick counts the seconds and clears it at the
  // preset.
  Put(image, f::kUnloadDelayFlags, 1);
}

void DryerModel::ShutDownFromModel(std::uint8_t* image, int node, int warning) {
  // Only records the cause in the image. The phase changes at the next Tick, through the same
  // check that serves a shutdown raised by anyone else.
  Put(image, f::kShutdownWarningId, warning);
  Put(image, f::kShutdownNodeId, node);
}

void DryerModel::RunNightScript(std::uint8_t* image, double dt) {
  switch (plant_->Advance(dt)) {
    case PlantModel::Event::kNone:
      break;
    case PlantModel::Event::kGrainSupplyOff:
      SetGrainSupply(false);
      break;
    case PlantModel::Event::kRestart:
      // The operator refills the supply, clears the shutdown and starts.
      SetGrainSupply(true);
      // The warning has to be cleared here, since Tick tests it right after this script and would
      // stop the dryer again in the same tick.
      Put(image, f::kShutdownWarningId, 0);
      Put(image, f::kShutdownNodeId, 0);
      Start(image);
      break;
  }
}

void DryerModel::Tick(std::uint8_t* image) {
  constexpr double dt = kTickMs / 1000.0;
  ++ticks_;
  // With 100 ms ticks this is true on every tenth tick. The counter runs on across phase changes,
  // so the first second of a phase can be short.
  const bool whole_second = ++second_ticks_ >= 1000 / kTickMs;
  if (whole_second) second_ticks_ = 0;
  if (plant_) RunNightScript(image, dt);

  // A shutdown stops everything at once, whoever raised it.
  if (Get(image, f::kShutdownWarningId) != 0 && phase_ != Phase::kStopped) {
    // Skips kStopping altogether: no cool-down for the fans and no unload delay.
    phase_ = Phase::kStopped;
    fan_on_.fill(false);
    burner_on_.fill(false);
    high_fire_.fill(false);
    filling_ = false;
    Put(image, f::kRunFlags, Get(image, f::kRunFlags) & ~kRunFlagsRunning);
    Put(image, f::kUnloadDelayFlags, 0);
  }

  const bool batch = Get(image, f::kDryingMode) != 0;
  bool discharging = false;
  if (phase_ == Phase::kRunning || phase_ == Phase::kStarting) {
    // A batch discharges when its stage says so, a continuous dryer while the column is more than
    // 5 percent full and the rolls turn. speed_ is still the previous tick's value here, because
    // StepGrain updates it later.
    discharging = batch ? mode_.Unloading() : level_ > 0.05 && speed_ > 0.0;
  } else if (phase_ == Phase::kStopping) {
    discharging = Get(image, f::kUnloadDelayFlags) & 1;
  }

  // Fans go first so that the grain sees this tick's plenum temperatures and fan states.
  StepFans(image, dt);
  StepGrain(image, dt, discharging);
  if (whole_second) {
    if (phase_ == Phase::kStarting) {
      Put(image, f::kFanDelayCount, Get(image, f::kFanDelayCount) + 1);
    }
    if (phase_ == Phase::kStopping) {
      if (Get(image, f::kUnloadDelayFlags) & 1) {
        const int count = Get(image, f::kUnloadDelayCount) + 1;
        Put(image, f::kUnloadDelayCount, count);
        if (count >= Get(image, f::kUnloadDelayPreset)) Put(image, f::kUnloadDelayFlags, 0);
      }
      // ticks_ was zeroed by Stop, so 600 ticks are 60 seconds of cool-down. The fans stop once
      // both this time and the unload delay are over; the flag is read again because the lines
      // above may just have cleared it.
      if (ticks_ * kTickMs / 1000 >= Get(image, f::kFanDelay2) &&
          !(Get(image, f::kUnloadDelayFlags) & 1)) {
        phase_ = Phase::kStopped;
        fan_on_.fill(false);
      }
    }
    if (Running()) {
      // The fill is over when the column is topped up or the load sees no
      // need to start.
      const bool full = level_ >= 0.98 || (!filling_ && level_ >= 0.7);
      // A true result from StepBatch ends the run through the normal Stop, so the fans still cool
      // down.
      if (batch && mode_.StepBatch(image, {full, level_ <= 0.05, moisture_out_, grain_temp_out_})) {
        Stop(image);
      }
      StepFill(image, discharging);
      Put(image, f::kHourCount, (Get(image, f::kHourCount) + 1) % 3600);
    }
  }
  WriteLiveValues(image, discharging);
}

void DryerModel::StepFans(std::uint8_t* image, double dt) {
  const int fans = FanCount(image);
  const int fan_delay = Get(image, f::kFanDelayPreset);
  const double seconds = ticks_ * dt;
  const bool batch = Get(image, f::kDryingMode) != 0;
  const double heat_level = batch ? mode_.HeatLevel(image) : 1.0;
  const bool heat_wanted = Running() && heat_level > 0.0;
  bool all_started = true;
  for (int n = 0; n < 6; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (n >= fans) {
      fan_on_[i] = burner_on_[i] = high_fire_[i] = false;
    } else if (phase_ == Phase::kStarting) {
      // Fans start one after another. With a delay of 10 seconds, fan 3 starts at 20 seconds and
      // its burner lights at 25.
      const double start_at = n * fan_delay;
      fan_on_[i] = seconds >= start_at;
      burner_on_[i] = heat_wanted && seconds >= start_at + kBurnerLightSeconds;
      // Start-up lasts until the burner of the last fitted fan/heater is lit, not merely until its
      // fan turns.
      all_started = all_started && burner_on_[i];
    } else if (phase_ == Phase::kRunning) {
      fan_on_[i] = true;
      burner_on_[i] = heat_wanted;
    }
    // Burner control around the plenum setpoint with the plenum's
    // differential: high fire below it, low fire above it (ON/OFF mode
    // turns the flame off instead of down).
    const double ambient = Ambient();
    // Scales the rise above ambient rather than the setpoint itself: at 60 ambient, a setpoint of
    // 200 and a heat level of 0.5, the target is 130.
    const double sp = ambient + (Get(image, kPlenumSp[n]) - ambient) * heat_level;
    const int diff = std::max(1, Get(image, f::kPlenumDiff, GroupIndex(n + 1)));
    const bool on_off = (Get(image, f::kFhConfig, GroupIndex(n + 1)) & 0x03) == 1;
    double& t = plenum_temp_[i];
    if (burner_on_[i]) {
      // Between the two limits high_fire_ keeps its state. With a setpoint of 200 and a
      // differential of 5 it comes on below 195 and goes off above 205.
      if (t < sp - diff) high_fire_[i] = true;
      if (t > sp + diff) high_fire_[i] = false;
    } else {
      high_fire_[i] = false;
    }
    // The night plant replaces the simple lag below, but the fire state worked out above is still
    // reported.
    if (plant_) {
      t = plant_->StepPlenum(n, sp, {fan_on_[i], burner_on_[i]}, dt);
    } else if (burner_on_[i] && (high_fire_[i] || !on_off)) {
      // The flame aims 25 degrees past the setpoint on either side, so the temperature keeps
      // crossing a narrower differential and the fire cycles. In ON/OFF mode without high fire the
      // plenum drifts to ambient instead.
      t = Approach(t, high_fire_[i] ? sp + 25.0 : sp - 25.0, 40.0, dt);
    } else {
      t = Approach(t, ambient, fan_on_[i] ? 60.0 : 600.0, dt);
    }
  }
  if (phase_ == Phase::kStarting && all_started) {
    phase_ = Phase::kRunning;
  }
}

void DryerModel::StepGrain(std::uint8_t* image, double dt, bool discharging) {
  const int fans = FanCount(image);
  const double ambient = Ambient();
  double plenum_sum = 0;
  int fans_running = 0;
  for (int n = 0; n < fans; ++n) {
    plenum_sum += plenum_temp_[static_cast<std::size_t>(n)];
    if (fan_on_[static_cast<std::size_t>(n)]) ++fans_running;
  }
  const double plenum_avg = plenum_sum / fans;
  // Relative drying heat: a plenum 120 degrees above ambient gives 1.0, and one below ambient
  // gives 0.
  const double heat = std::max(0.0, (plenum_avg - ambient) / 120.0);
  const double air = static_cast<double>(fans_running) / fans;

  // Meter roll: fixed speeds unless the moisture control steers it.
  if (const auto steered =
          mode_.SteerSpeed(image, speed_, moisture_out_, grain_temp_out_, discharging, dt)) {
    // Without a steered value the panel's selected speed is read afresh, so a change of selection
    // acts on the next tick.
    speed_ = *steered;
  } else {
    const Field speeds[3] = {f::kMrSpeedLow, f::kMrSpeedMed, f::kMrSpeedHigh};
    const int select = std::clamp(Get(image, f::kMrSpeedSelect), 0, 2);
    speed_ = Get(image, speeds[select]) / 100.0;
  }
  const double max_pct = Get(image, f::kUnloadRateLimits, 0);
  const double min_pct = Get(image, f::kUnloadRateLimits, 1);
  // An upper limit of 0 means no limit. The lower limit is capped at the upper one because
  // std::clamp needs lo <= hi: limits of 50 and 80 both become 0.5.
  const double hi = max_pct > 0 ? std::min(1.0, max_pct / 100.0) : 1.0;
  const double lo = std::min(hi, min_pct / 100.0);
  speed_ = std::clamp(speed_, lo, hi);

  // Incoming grain drifts around the scenario's mean; the column dries it
  // more with more heat and air and less with a faster flow.
  if (plant_) {
    plant_->StepGrain(plenum_avg, air, speed_, discharging, dt);
    moisture_in_ = plant_->MoistureIn();
    moisture_out_ = plant_->MoistureOut();
    grain_temp_in_ = plant_->GrainTempIn();
    grain_temp_out_ = plant_->GrainTempOut();
  } else {
    const double mean_in = scenario_.moisture_in / 10.0;
    moisture_in_ += 0.002 * (mean_in - moisture_in_) * dt + Noise(0.02);
    grain_temp_in_ += 0.002 * (ambient - grain_temp_in_) * dt + Noise(0.05);
    // The floor keeps the division below defined when the rolls stand still.
    const double flow = std::max(speed_, 0.05);
    // Full heat and air at half speed remove 7 points, taking 22 percent grain to 15. The second
    // term stops drying at 10 percent; it turns negative for drier grain, hence the max with 0 in
    // the next step.
    const double removal = std::min(7.0 * heat * air * 0.5 / flow, moisture_in_ - 10.0);
    const double target_out = moisture_in_ - std::max(0.0, removal);
    const double target_temp = ambient + (plenum_avg - ambient) * 0.55 * (1.0 - 0.4 * flow) * air;
    moisture_out_ = Approach(moisture_out_, target_out, 300.0, dt) + Noise(0.01);
    grain_temp_out_ = Approach(grain_temp_out_, target_temp, 240.0, dt) + Noise(0.03);
  }

  if (discharging) {
    const int feet = kLengthFeet[std::clamp(Get(image, f::kDryerLengthCode), 0, 14)];
    const double bph = kFullSpeedBphPerFoot * feet * speed_ * Get(image, f::kBphCal) / 100.0;
    bushel_fraction_ += bph * dt;  // the counter is kept in 1/3600 bushel
    // The part below one unit is carried to the next tick so that truncation loses nothing. At
    // 1250 bushels per hour a 0.1 second tick adds 125 units.
    const auto whole = static_cast<std::uint32_t>(bushel_fraction_);
    bushel_fraction_ -= whole;
    Put(image, f::kBushelSeconds, DecodeField(image, f::kBushelSeconds) + whole);
    Put(image, f::kBushelsPerHour, static_cast<int>(bph + 0.5));
    level_ = std::max(0.0, level_ - 0.004 * speed_ * dt);
  } else {
    Put(image, f::kBushelsPerHour, 0);
  }
  // While the bit is set the total is held at zero, carried fraction included.
  if (Get(image, f::kMrAdjustMode) & kAdjustZeroBushels) {
    Put(image, f::kBushelSeconds, 0);
    bushel_fraction_ = 0;
  }
  // With the supply off the fill stays active but the level does not rise, which lets the
  // out-of-grain timer in StepFill run out.
  if (filling_ && grain_supply_) level_ = std::min(1.0, level_ + 0.01 * dt);
}

void DryerModel::StepFill(std::uint8_t* image, bool discharging) {
  (void)discharging;
  if (!filling_) {
    if (level_ < 0.7) {
      // Load start-up delay, then the fill runs.
      ++load_delay_seconds_;
      Put(image, f::kLoadDelayCount, load_delay_seconds_);
      if (load_delay_seconds_ >= Get(image, f::kLoadDelayPreset)) {
        filling_ = true;
        oog_seconds_ = 0;
        load_delay_seconds_ = 0;
      }
    }
    return;
  }
  ++oog_seconds_;
  // Tested before the timer, so a fill that completes in the very second the timer expires does
  // not shut the dryer down.
  if (level_ >= 0.98) {
    filling_ = false;
    return;
  }
  if (oog_seconds_ >= Get(image, f::kOogTimerPreset)) {
    filling_ = false;
    ShutDownFromModel(image, scenario_.oog_node, scenario_.oog_warning);
  }
}

void DryerModel::WriteLiveValues(std::uint8_t* image, bool discharging) {
  const int fans = FanCount(image);
  double plenum_sum = 0;
  for (int n = 0; n < 6; ++n) {
    const auto i = static_cast<std::size_t>(n);
    const int g = GroupIndex(n + 1);
    if (n < fans) {
      // Noise goes into the reading alone; plenum_temp_, which the burner control uses, stays
      // unaffected.
      Put(image, kPlenumTemp[n], std::lround(plenum_temp_[i] + Noise(0.8)));
      plenum_sum += plenum_temp_[i];
    } else {
      Put(image, kPlenumTemp[n], 0);
    }
    std::uint8_t a = 0, b = 0;
    if (fan_on_[i]) {
      a |= kStateAFanRunning;
      b |= kStateBFanOn;
    }
    if (burner_on_[i]) {
      a |= kStateABurnerOn;
      b |= kStateBBurnerOn;
    }
    if (high_fire_[i]) a |= kStateAHighFire;
    Put(image, f::kFhStateA, a, g);
    Put(image, f::kFhStateB, b, g);
  }
  const double plenum_avg = plenum_sum / fans;
  Put(image, f::kTempReading0, std::lround(grain_temp_out_));
  Put(image, f::kTempReading1, std::lround(plenum_avg));
  // Placed 30 percent of the way from ambient to the plenum average: 60 and 180 give 96.
  Put(image, f::kTempReading2, std::lround(Ambient() + (plenum_avg - Ambient()) * 0.3));
  // Moistures and grain temperatures are sent in tenths, so 15.2 becomes 152.
  Put(image, f::kMoistureIn, std::lround(std::max(0.0, moisture_in_) * 10.0));
  Put(image, f::kMoistureOut, std::lround(std::max(0.0, moisture_out_) * 10.0));
  Put(image, f::kGrainTempIn, std::lround(grain_temp_in_ * 10.0));
  Put(image, f::kGrainTempOut, std::lround(grain_temp_out_ * 10.0));
  Put(image, f::kMrSpeed, discharging ? std::lround(speed_ * 1000.0) : 0);
  // The meter roll speed in whole percent, the panel's logged meter-roll value.
  Put(image, f::kMcAux4, discharging ? std::lround(speed_ * 100.0) : 0);

  std::uint8_t status_a = kStatusAAlways;
  if (!filling_) status_a |= kStatusANotFilling;
  if (discharging) status_a |= kStatusADischarging;
  Put(image, f::kStatusFlagsA, status_a);
  Put(image, f::kStatusFlagsB, discharging ? 1 : 0);
  // Clears the rolls and load bits, along with 0x04, before this tick's state is set; the
  // remaining bits pass through.
  std::uint8_t timer_flags = static_cast<std::uint8_t>(Get(image, f::kTimerStatusFlags) & 0x73);
  if (discharging) timer_flags |= kTimerFlagsRollsTurning;
  if (filling_) timer_flags |= kTimerFlagsLoadCycle;
  Put(image, f::kTimerStatusFlags, timer_flags);
  Put(image, f::kOogTimerFlags, filling_ ? 1 : 0);
  Put(image, f::kOogTimerCount, filling_ ? oog_seconds_ : 0);
  const int switches = Get(image, f::kDioSwitches, 0);
  // Changes just the load bit and leaves the other switches in the byte as they were.
  Put(image, f::kDioSwitches, Running() ? switches | kSwitchLoadAuto : switches & ~kSwitchLoadAuto,
      0);
}

}  // namespace nodesim
