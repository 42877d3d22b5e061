// A plausible continuous-flow (or staged batch) dryer behind the Display
// I/O node. The node's data image (the 329 data bytes of the status frame)
// is the dryer's memory: settings written by the panel are read back from
// it every tick, and the model writes its live values into it. The model is
// stepped in fixed ticks and draws its noise from a seeded generator, so
// the same scenario, seed and inputs give the same frames.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "nodesim/mode_model.h"
#include "nodesim/plant_model.h"
#include "nodesim/scenario.h"

namespace nodesim {

class DryerModel {
 public:
  static constexpr int kTickMs = 100;

  explicit DryerModel(const Scenario& scenario);

  // Writes the configuration, presets and starting values into `image`.
  void Initialise(std::uint8_t* image);

  // Advances the dryer by one tick.
  void Tick(std::uint8_t* image);

  // Operator actions on the dryer's own control panel.
  void Start(std::uint8_t* image);
  void Stop(std::uint8_t* image);
  void SetGrainSupply(bool on) { grain_supply_ = on; }
  bool Running() const { return phase_ == Phase::kStarting || phase_ == Phase::kRunning; }
  const ModeModel& Mode() const { return mode_; }

 private:
  enum class Phase { kStopped, kStarting, kRunning, kStopping };

  double Noise(double amplitude);  // symmetric, triangular
  int FanCount(const std::uint8_t* image) const;
  void StepFans(std::uint8_t* image, double dt);
  void StepGrain(std::uint8_t* image, double dt, bool discharging);
  void StepFill(std::uint8_t* image, bool discharging);
  void WriteLiveValues(std::uint8_t* image, bool discharging);
  void ShutDownFromModel(std::uint8_t* image, int node, int warning);
  // The night's physics and script (scenario night=1): see plant_model.h.
  void RunNightScript(std::uint8_t* image, double dt);
  double Ambient() const { return plant_ ? plant_->Ambient() : scenario_.ambient; }

  Scenario scenario_;
  std::uint64_t rng_;
  Phase phase_ = Phase::kStopped;
  ModeModel mode_;        // the staged batch's stages, the moisture control
  int ticks_ = 0;         // ticks since the current phase began
  int second_ticks_ = 0;  // ticks towards the next whole second
  bool grain_supply_ = true;

  std::array<double, 6> plenum_temp_{};  // index 0 = fan/heater 1
  std::array<bool, 6> fan_on_{};
  std::array<bool, 6> burner_on_{};
  std::array<bool, 6> high_fire_{};
  double speed_ = 0.5;         // meter roll, fraction of full speed
  double moisture_in_ = 22.0;  // percent
  double moisture_out_ = 22.0;
  double grain_temp_in_ = 60.0;  // degrees F
  double grain_temp_out_ = 60.0;
  double level_ = 1.0;  // column fill, 0 to 1
  bool filling_ = false;
  double bushel_fraction_ = 0.0;
  int oog_seconds_ = 0;
  int load_delay_seconds_ = 0;
  std::optional<PlantModel> plant_;
};

}  // namespace nodesim
