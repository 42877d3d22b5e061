// The rules of the system diagnostics dialogs apart from their windows:
// which fan/heaters are present, the air switch testing, the meter roll
// output limits, the sensor failure shutdown and the on-screen meter roll
// mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "link/status_copy.h"

namespace setup {

// The `fh_config` offsets of the fan/heaters present for `fh_count_code`:
// 0 one (106), 1 two (105, 106), 2 three, 3 four, 4 six; any other code
// none.
std::vector<int> FanHeaterOffsetsPresent(int fh_count_code);

inline constexpr std::uint8_t kAirSwitchTestingDisabled = 0x04;  // bit 2 of `fh_config`

// The diagnostics dialog's opening: `option_flags` and `fh_config` start
// their requests from the status copy (no flag raised).
void OpenDiagnostics(dryer_link::LinkState& state);

// The air switch mark of the diagnostics dialog at a paint. In the dryer
// state where the dryer re-enables the test by itself, the requests follow.
struct AirSwitchMark {
  bool disabled_marked = false;  // check box 1047
  int button_text = 207;         // 1045: 207 "DISABLE", 208 "ENABLE"
};
AirSwitchMark PaintAirSwitchMark(dryer_link::LinkState& state);

// The air switch dialog (608): its text, and Yes. Yes returns true when the
// dialog closes; the first Yes of a disabling only arms the confirmation.
int AirSwitchText(const dryer_link::StatusSnapshot& status, bool confirmed);
bool AirSwitchYes(dryer_link::LinkState& state, bool& confirmed);

// The meter roll output voltage dialog (252): working limits, 0..255 for
// 0..10 V; the minimum kept within 0..64, the maximum within 165..255.
class OutputLimits {
 public:
  static constexpr int kMinimumHighest = 64;
  static constexpr int kMaximumLowest = 165;
  static constexpr int kDefaultMinimum = 32;
  static constexpr int kDefaultMaximum = 190;

  explicit OutputLimits(dryer_link::LinkState& state);
  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  // UP / DOWN: the new value goes out with its adjustment mode (2 for the
  // minimum, 1 for the maximum), even at a limit.
  void StepMinimum(int delta);
  void StepMaximum(int delta);
  // DEFAULT: both limits; the adjustment mode is not touched.
  void Default();
  // ACCEPT and CANCEL: the adjustment ends (mode 0); the values sent stay.
  void Finish();

 private:
  void Send(int mode, int offset_index, int value);

  dryer_link::LinkState& state_;
  int minimum_;
  int maximum_;
};

// "74.51 %" and "~7.5 V" of an output value (floating point, as shown).
std::string OutputPercentText(int value);
std::string OutputVoltText(int value);

// The sensor shutdown dialog's Yes: bit 5 of `option_flags` flips from the
// status copy's value and goes out.
void ToggleSensorShutdown(dryer_link::LinkState& state);
inline constexpr std::uint8_t kSensorShutdownDisabled = 0x20;

}  // namespace setup
