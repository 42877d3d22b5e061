// What the Display I/O node reports for the panel's service screens, on top
// of the dryer model: the light outputs (lit with their fan or burner, or
// set from the control channel, shorted too), switch inputs held from the
// control channel, the meter roll output limits, and the grain sensor
// readings with the calibration offsets the panel sets; and the air-switch
// test of each fan/heater: its result, whether the panel has disabled it, and
// the two dryer states the panel's air-switch settings obey (a state in which
// the setting cannot change, and the "check dryer" condition).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nodesim {

class DiagnosticsModel {
 public:
  // The output limits at their defaults (maximum 190, minimum 32).
  void Initialise(std::uint8_t* image);
  // After each tick of the dryer model.
  void Tick(std::uint8_t* image);

  // Control commands: "light J1-03 on|off|short|auto" and
  // "input OFFSET BIT on|off|auto" (offsets 179 to 183 and 225).
  std::string Light(const std::vector<std::string>& words, std::uint8_t* image);
  std::string Input(const std::vector<std::string>& words, std::uint8_t* image);
  // "airswitch" shows the air-switch state; "airswitch locked on|off" holds
  // the state in which the setting cannot change (bit 3 of offset 148),
  // "airswitch check on|off" the check-dryer condition (bit 5 of
  // `aux_flags`), "airswitch FH ok|failed|auto" a fan/heater's test result (auto: none).
  std::string AirSwitch(const std::vector<std::string>& words, std::uint8_t* image);

 private:
  enum class Override : std::uint8_t { kAuto, kOff, kOn, kShorted };
  struct HeldInput {
    int offset;
    int bit;
    bool on;
  };

  void WriteLights(std::uint8_t* image) const;
  void ApplyCalibration(std::uint8_t* image);
  void ApplyInputs(std::uint8_t* image) const;
  void ApplyAirSwitch(std::uint8_t* image) const;
  std::string DescribeAirSwitch(const std::uint8_t* image) const;

  std::array<Override, 16> lights_{};  // J1-01 .. J1-08, J2-01 .. J2-08
  std::vector<HeldInput> inputs_;
  bool air_switch_locked_ = false;
  bool check_dryer_ = false;
  std::array<Override, 6> air_switch_results_{};  // kOn passed, kOff failed
  // Per corrected reading: what the dryer model last wrote, and what this
  // model wrote over it.
  std::array<std::int64_t, 4> raw_{};
  std::array<std::int64_t, 4> written_{-1, -1, -1, -1};
};

}  // namespace nodesim
