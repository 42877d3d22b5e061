// What the meter roll speed screen does to the dryer's settings, apart from
// its window: the working values, the selection of the next speed, the
// buttons, ACCEPT and CANCEL, and which gauges a paint shows.
//
// The working values are the request slot of the meter roll control item
// (offsets 159..162: selected speed, high, medium, low). Frame processing
// writes them from the knob while the on-screen buttons are off, so they
// are read and written here byte by byte, never cached.
#pragma once

#include <cstdint>

#include "link/link_state.h"
#include "link/status_copy.h"

namespace setup {

// The selected speed as the working value names it.
inline constexpr int kSpeedLow = 0;
inline constexpr int kSpeedMedium = 1;
inline constexpr int kSpeedHigh = 2;
inline constexpr int kMaxSpeed = 100;

struct MeterRollWorking {
  int selected = 0;
  int high = 0;
  int medium = 0;
  int low = 0;
  // The speed the selected speed names (medium for anything else).
  int Selected() const;
};

MeterRollWorking ReadWorking(const dryer_link::LinkState& state);

// Opening: the working values from the status copy, item 43 withdrawn,
// item 48 raised (the dryer gets its speed at the setpoint back), and in
// knob mode the first selection.
void OpenMeterRollSpeeds(dryer_link::LinkState& state, bool knob_mode);

// Scheme 1 without the further bits only: the unload switch's one-speed
// position selects medium, a high-only gauge selects high, and otherwise
// the selection alternates high, low.
void SelectNextSpeed(dryer_link::LinkState& state);

// INCREASE (+1) and DECREASE (-1) of the selected speed, held within 0..100.
void StepSelectedSpeed(dryer_link::LinkState& state, int delta);
// SELECT: the next speed, sent with item 43.
void PressSelect(dryer_link::LinkState& state);

// The mode button. In the three-speed scheme with tracking off it asks
// first; `answer_yes` is that answer (ignored otherwise).
bool ModeButtonAsks(const dryer_link::StatusSnapshot& status);
void PressModeButton(dryer_link::LinkState& state, bool answer_yes);

// ACCEPT: the speeds that differ from the status copy go out (items 44 to
// 46); in knob mode the selection is kept in the status copy beside the
// dryer's knob marker and the whole block is re-sent (item 47).
void AcceptMeterRollSpeeds(dryer_link::LinkState& state, bool knob_mode);
// CANCEL: the dryer gets the unchanged speeds back (item 52).
void CancelMeterRollSpeeds(dryer_link::LinkState& state);

// In the three-speed scheme with tracking on, high and low follow the
// medium speed at +15 % and -15 % (high at most 100). Run at every paint.
void ApplyTracking(dryer_link::LinkState& state);

enum class GaugeKind : std::uint8_t {
  kNone,
  kOneSpeed,
  kTwoSpeed,
  kHighOnly,
  kAdvanced,
  kThreeSpeed
};

// What one paint shows, from the status copy.
struct GaugePlan {
  GaugeKind kind = GaugeKind::kNone;
  bool greyed = false;         // advanced: learning not begun; three-speed: low and high
  bool mode_controls = false;  // 1049, 1221, 1222 and 1226 shown
  bool keep_controls = false;  // a scheme that leaves them as the opening set them
  bool mark_1221 = false;
  bool mark_1222 = false;
  int mode_button_text = 347;   // string id
  bool automatic_note = false;  // advanced gauge while the dryer adjusts itself
};
GaugePlan PlanGauges(const dryer_link::StatusSnapshot& status);

}  // namespace setup
