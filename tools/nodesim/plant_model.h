// The dryer's physics for a night-long run (scenario key night=1): the
// outside air drifting through the night, plenums settling on their
// setpoints behind a modulating burner, and the grain leaving the column
// wetter and cooler the faster the meter rolls turn. It also holds the
// night's script of events (a wetter load, the grain supply running out, the
// restart), which the dryer model carries out. Without night=1 the dryer
// model keeps its own simpler physics, so short runs and their pictures do
// not change.
//
// The model is stepped with the dryer's ticks and draws its noise from a
// generator seeded with the scenario's seed: the same seed and inputs give
// the same curves.
#pragma once

#include <array>
#include <cstdint>

namespace nodesim {

class PlantModel {
 public:
  // The night's script, in seconds of dryer time from the model's start.
  static constexpr double kWetterLoadAt = 3600.0;       // incoming grain +2 points
  static constexpr double kWetterBy = 2.0;              // percent moisture
  static constexpr double kGrainSupplyOffAt = 7200.0;   // the out-of-grain timer then runs out
  static constexpr double kRestartAt = 9000.0;          // shutdown cleared, supply back, start
  static constexpr double kAmbientSwing = 8.0;          // F colder at the night's coldest
  static constexpr double kNightSeconds = 12.0 * 3600;  // start to the warmest again

  // What the script asks of the dryer at one step.
  enum class Event { kNone, kGrainSupplyOff, kRestart };

  struct Air {
    bool fan_on = false;
    bool burner_on = false;
  };

  PlantModel(double ambient, double mean_moisture_in, std::uint32_t seed);

  // Advances the clock and the outside air by `dt` seconds and returns the
  // script's event that fell due in this step, if any.
  Event Advance(double dt);

  // One plenum: with its burner lit it settles on `setpoint` (first-order,
  // time constant kHeatTau), otherwise it falls back to the outside air,
  // fast with its fan blowing and slowly without. A slow wander is laid
  // over it as the burner's flame and the air through the column vary.
  double StepPlenum(int index, double setpoint, Air air, double dt);

  // The grain column: incoming moisture and temperature wander around the
  // load's mean and the outside air; the discharged grain approaches what
  // the heat, the air flow (`air_fraction` of the fans running) and the
  // meter roll speed (`speed`, fraction of full) make of it. Faster rolls
  // take less water out and warm the grain less. Without air and without
  // discharge the grain at the sensor stands: its moisture holds and it
  // cools towards the outside air.
  void StepGrain(double plenum_avg, double air_fraction, double speed, bool discharging, double dt);

  double Seconds() const { return seconds_; }
  double Ambient() const { return ambient_; }
  double Plenum(int index) const { return plenum_[static_cast<std::size_t>(index)]; }
  double MoistureIn() const { return moisture_in_; }
  double MoistureOut() const { return moisture_out_; }
  double GrainTempIn() const { return grain_temp_in_; }
  double GrainTempOut() const { return grain_temp_out_; }

  static constexpr double kHeatTau = 90.0;             // plenum with its burner lit, s
  static constexpr double kFanCoolTau = 120.0;         // plenum, fan only, s
  static constexpr double kStillCoolTau = 900.0;       // plenum, fan off, s
  static constexpr double kMoistureTau = 300.0;        // discharged grain moisture, s
  static constexpr double kGrainTempTau = 420.0;       // discharged grain temperature, s
  static constexpr double kStandingGrainTau = 3600.0;  // grain at rest cooling, s

 private:
  double Noise(double amplitude);  // symmetric, triangular

  std::uint64_t rng_;
  double seconds_ = 0.0;
  double base_ambient_;
  double ambient_;
  double ambient_wander_ = 0.0;
  double mean_moisture_in_;
  std::array<double, 6> plenum_{};
  std::array<double, 6> flame_wander_{};
  double moisture_in_;
  double moisture_out_;
  double grain_temp_in_;
  double grain_temp_out_;
};

}  // namespace nodesim
