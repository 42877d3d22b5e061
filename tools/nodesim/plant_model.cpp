#include "nodesim/plant_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "nodesim/noise.h"

namespace nodesim {
namespace {

double Approach(double value, double target, double tau_s, double dt) {
  return value + (target - value) * (1.0 - std::exp(-dt / tau_s));
}

// A step of `dt` crosses the moment `at` when it starts before it and ends
// at or after it.
bool Crosses(double before, double dt, double at) {
  return before < at && before + dt >= at;
}

}  // namespace

PlantModel::PlantModel(double ambient, double mean_moisture_in, std::uint32_t seed)
    // Another stream than the dryer model's noise, so the two never move in
    // step.
    : rng_(NoiseState(0xD1B54A32D192ED03ull ^ (static_cast<std::uint64_t>(seed) << 17 | seed))),
      base_ambient_(ambient),
      ambient_(ambient),
      mean_moisture_in_(mean_moisture_in),
      moisture_in_(mean_moisture_in),
      moisture_out_(mean_moisture_in),
      grain_temp_in_(ambient),
      grain_temp_out_(ambient) {
  plenum_.fill(ambient);
}

double PlantModel::Noise(double amplitude) {
  return TriangularNoise(rng_, amplitude);
}

PlantModel::Event PlantModel::Advance(double dt) {
  const double before = seconds_;
  seconds_ += dt;
  // The night cools to its coldest half way and warms again by morning; a
  // slow wander on top keeps the line from looking drawn with a ruler.
  ambient_wander_ = Approach(ambient_wander_, 0.0, 1800.0, dt) + Noise(0.02);
  ambient_ = base_ambient_ - kAmbientSwing * std::sin(std::numbers::pi * seconds_ / kNightSeconds) +
             ambient_wander_;
  if (Crosses(before, dt, kWetterLoadAt)) mean_moisture_in_ += kWetterBy;
  if (Crosses(before, dt, kGrainSupplyOffAt)) return Event::kGrainSupplyOff;
  if (Crosses(before, dt, kRestartAt)) return Event::kRestart;
  return Event::kNone;
}

double PlantModel::StepPlenum(int index, double setpoint, Air air, double dt) {
  const auto i = static_cast<std::size_t>(index);
  double& wander = flame_wander_[i];
  double& t = plenum_[i];
  if (air.burner_on) {
    t = Approach(t, setpoint, kHeatTau, dt);
    wander = Approach(wander, 0.0, 30.0, dt) + Noise(0.15);
  } else {
    t = Approach(t, ambient_, air.fan_on ? kFanCoolTau : kStillCoolTau, dt);
    wander = Approach(wander, 0.0, 30.0, dt);
  }
  return t + wander;
}

void PlantModel::StepGrain(double plenum_avg, double air_fraction, double speed, bool discharging,
                           double dt) {
  // Loads differ: the incoming grain wanders around the load's mean, and
  // comes in at about the outside air's temperature.
  moisture_in_ += 0.002 * (mean_moisture_in_ - moisture_in_) * dt + Noise(0.02);
  grain_temp_in_ += 0.002 * (ambient_ - grain_temp_in_) * dt + Noise(0.05);

  if (air_fraction <= 0.0 && !discharging) {
    grain_temp_out_ = Approach(grain_temp_out_, ambient_, kStandingGrainTau, dt);
    return;
  }
  // The time the grain spends in the heat falls with the roll speed: less
  // water comes out, and the grain is warmed less.
  const double flow = std::max(speed, 0.05);
  const double heat = std::max(0.0, (plenum_avg - ambient_) / 120.0) * air_fraction;
  const double removal = std::max(0.0, std::min(3.5 * heat / flow, moisture_in_ - 10.0));
  const double target_out = moisture_in_ - removal;
  const double target_temp =
      ambient_ + (plenum_avg - ambient_) * 0.55 * (1.0 - 0.4 * flow) * air_fraction;
  moisture_out_ = Approach(moisture_out_, target_out, kMoistureTau, dt) + Noise(0.01);
  grain_temp_out_ = Approach(grain_temp_out_, target_temp, kGrainTempTau, dt) + Noise(0.03);
}

}  // namespace nodesim
