// How the dryer runs the drying mode the panel chose. The mode bytes
// (`drying_mode`, `mc_state`, `mc_config`, `mc_mode_flags`, the five-speed
// band in `mc_status`) live in the node's data image, where the panel's
// command items land, so every frame echoes them; this model acts on them:
// - a staged batch goes through its stages: fill, dry (or high heat then
//   low heat on a dual plenum dryer), cool and unload, each stage's timer
//   counting down in the frame and the heat changing with the stage; after
//   the unload the batch is done and the batch counter counts it;
// - a continuous-flow dryer under moisture control steers its meter roll:
//   in automatic by moisture (variable speed) or grain temperature, and in
//   the two five-speed schemes in five steps around the speed at the
//   setpoint, by the bands the panel's five-speed setup writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nodesim {

// What the grain column tells a running batch each second.
struct BatchInputs {
  bool full = false;          // the fill is complete
  bool empty = false;         // the unload has emptied the column
  double moisture_out = 0;    // percent
  double grain_temp_out = 0;  // degrees F
};

class ModeModel {
 public:
  enum class Stage { kFill, kHighHeat, kLowHeat, kCool, kUnload, kDone };

  // A new batch: every stage timer back at its preset, the fill first.
  void StartBatch(std::uint8_t* image);
  // One second of a running staged batch. Returns true when the last stage
  // has just ended: the batch is done and the dryer stops.
  bool StepBatch(std::uint8_t* image, const BatchInputs& in);
  Stage BatchStage() const { return stage_; }
  bool Unloading() const { return stage_ == Stage::kUnload; }
  // The share of the plenum setpoint's rise over the ambient air the
  // burners give in the current stage: all of it in the dry or high heat
  // stage (under batch moisture control the heat split: full, two thirds
  // or half), a half in the low heat stage, none otherwise.
  double HeatLevel(const std::uint8_t* image) const;

  // The meter roll speed (fraction of full speed) after `dt` seconds when
  // the moisture control steers it, from `speed`; nothing when the meter
  // roll runs at the speed the operator selected.
  std::optional<double> SteerSpeed(const std::uint8_t* image, double speed, double moisture_out,
                                   double grain_temp_out, bool discharging, double dt) const;

 private:
  bool DryingOver(const std::uint8_t* image, const BatchInputs& in, bool timer_out) const;
  void Enter(std::uint8_t* image, Stage stage);

  Stage stage_ = Stage::kFill;
  int stage_seconds_ = 0;
};

// "mode": one line with the mode bytes as the frame carries them (hex), the
// five-speed band, the batch stage with its timers and the batch count.
std::string ModeReport(const std::uint8_t* image, const ModeModel& model);

// The five-step speed (percent of full speed) of a five-speed scheme for
// `error`, the controlled value minus its setpoint (tenths of a percent in
// the moisture scheme, degrees F in the temperature scheme). Wetter grain
// slows the dryer, hotter grain speeds it up. A band never set up (all four
// offsets 0) runs on the five-speed setup's defaults; no speed at the
// setpoint means the medium speed.
int FiveSpeedStep(const std::uint8_t* image, bool moisture, int error);

}  // namespace nodesim
