/*
 * Edits the dryer's meter roll speeds in the link's request slot and keeps no copy of them here.
 * Opening fills the slot from the status copy, then selecting, stepping and tracking change it in
 * place, and accepting commits the speeds that differ from the status copy. Opening has to come
 * first, since stepping and accepting work on whatever the slot holds. Pending items signal what
 * is due to go to the dryer, while the choice of gauges rests on the status snapshot alone.
 */
#include "setup/meter_roll_speeds.h"

#include <algorithm>
#include <array>

#include "link/command_items.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"

namespace setup {

namespace f = dryer_link;

namespace {

// The working values' offsets: 159 selected, 160 high, 161 medium, 162 low.
constexpr int kSelectedAt = f::kMrControl.offset;
constexpr int kHighAt = f::kMrSpeedEcho.At(0);
constexpr int kMediumAt = f::kMrSpeedEcho.At(1);
constexpr int kLowAt = f::kMrSpeedEcho.At(2);

constexpr int kControlItem = 43;
constexpr int kHighItem = 44;
constexpr int kMediumItem = 45;
constexpr int kLowItem = 46;
constexpr int kMcStateItem = 51;
constexpr int kMcConfigItem = 62;
constexpr std::uint8_t kMcTracking = 0x20;          // bit 5: three-speed tracking of the centre
constexpr std::uint8_t kMcHighOnly = 0x40;          // bit 6: scheme 1 drives high only
constexpr std::uint8_t kMcConfigThreeSpeed = 0x02;  // bit 1 of `mc_config`
constexpr std::uint8_t kUnloadOneSpeed = 0x02;      // bit 1 of switch byte 179

// A selection that is neither low nor high falls to medium, the same fallback as
// MeterRollWorking::Selected(), so a step changes the very speed that function reports.
int SpeedOffset(int selected) {
  switch (selected) {
    case kSpeedLow:
      return kLowAt;
    case kSpeedHigh:
      return kHighAt;
    default:
      return kMediumAt;
  }
}

void SetWorking(f::LinkState& state, int offset, int value) {
  state.requested.Set(offset, static_cast<std::uint8_t>(value));
}

}  // namespace

int MeterRollWorking::Selected() const {
  switch (selected) {
    case kSpeedLow:
      return low;
    case kSpeedHigh:
      return high;
    default:
      return medium;
  }
}

// The mask drops the flag bits that share the selected speed's byte, so callers can compare the
// result with the speed constants directly.
MeterRollWorking ReadWorking(const f::LinkState& state) {
  return {state.requested.Get(kSelectedAt) & f::kMrControlValue, state.requested.Get(kHighAt),
          state.requested.Get(kMediumAt), state.requested.Get(kLowAt)};
}

// One snapshot feeds all four values, so they belong to the same status. The knob mode selection
// has to come last because it advances from the working selection written here: opened at low (0)
// in the basic scheme, it moves on to high (2), unless the one-speed switch picks medium.
void OpenMeterRollSpeeds(f::LinkState& state, bool knob_mode) {
  const f::StatusSnapshot s = state.status.Snapshot();
  const int scheme = f::McScheme(s.Byte(f::kMcState));
  const bool five_speed =
      scheme == f::kSchemeMoistureFiveSpeed || scheme == f::kSchemeTemperatureFiveSpeed;
  SetWorking(state, kSelectedAt, s.Byte(f::kMrSpeedSelect));
  SetWorking(state, kHighAt, s.Byte(f::kMrSpeedHigh));
  // The five-speed schemes keep the speed at the setpoint in `mc_status`.
  SetWorking(state, kMediumAt, five_speed ? s.Byte(f::kMcStatus, 4) : s.Byte(f::kMrSpeedMed));
  SetWorking(state, kLowAt, s.Byte(f::kMrSpeedLow));
  state.pending.Clear(kControlItem);
  state.pending.Raise(f::kSpeedAtSetpointItem);
  if (knob_mode) SelectNextSpeed(state);
}

void SelectNextSpeed(f::LinkState& state) {
  const f::StatusSnapshot s = state.status.Snapshot();
  const std::uint8_t mc_state = s.Byte(f::kMcState);
  // The high-only and automatic bits are masked out before the comparison, so they may accompany
  // the basic scheme; any other extra bit leaves the selection as it was.
  if ((mc_state & ~(kMcHighOnly | f::kMcAutomatic)) != f::kSchemeBasic) return;
  const int selected = state.requested.Get(kSelectedAt) & f::kMrControlValue;
  int next = selected;
  // The order of the tests is the priority: the one-speed switch wins over the high-only bit, and
  // that bit wins over alternating.
  if ((s.Byte(f::kDioSwitches, f::kSwitchByte179) & kUnloadOneSpeed) != 0) {
    next = kSpeedMedium;
  } else if ((mc_state & kMcHighOnly) != 0 || selected == kSpeedLow) {
    next = kSpeedHigh;
  } else if (selected == kSpeedHigh) {
    next = kSpeedLow;
  }
  SetWorking(state, kSelectedAt, next);
}

void StepSelectedSpeed(f::LinkState& state, int delta) {
  const int offset = SpeedOffset(ReadWorking(state).selected);
  // The sum is clamped as an int before it is narrowed to a byte. A step of -1 at 0 therefore
  // stays 0 instead of wrapping to 255, and +1 at 100 stays 100.
  SetWorking(state, offset, std::clamp(state.requested.Get(offset) + delta, 0, kMaxSpeed));
}

// Item 43 is raised even when the scheme kept the selection from moving.
void PressSelect(f::LinkState& state) {
  SelectNextSpeed(state);
  state.pending.Raise(kControlItem);
}

// This test matches the branch of PressModeButton that reads `answer_yes`; change the two
// together, or the answer would be asked for and then ignored.
bool ModeButtonAsks(const f::StatusSnapshot& status) {
  const std::uint8_t mc_state = status.Byte(f::kMcState);
  return f::McScheme(mc_state) == f::kSchemeThreeSpeed && (mc_state & kMcTracking) == 0;
}

// Works on a copy of the whole state byte, so the scheme and the other bits go back as they were
// read. A "no" answer, or a scheme without a branch here, commits the byte unchanged.
void PressModeButton(f::LinkState& state, bool answer_yes) {
  const f::StatusSnapshot s = state.status.Snapshot();
  std::uint8_t request = s.Byte(f::kMcState);
  const int scheme = f::McScheme(request);
  if (scheme == f::kSchemeBasic) {
    request ^= kMcHighOnly;
  } else if (scheme == f::kSchemeThreeSpeed && (request & kMcTracking) == 0) {
    if (answer_yes) request |= kMcTracking;
  } else if (scheme == f::kSchemeThreeSpeed) {
    // The complement is computed as an int; the cast cuts it back to the byte 0xDF, which clears
    // bit 5 only.
    request &= static_cast<std::uint8_t>(~kMcTracking);
    state.pending.Raise(f::kMeterRollControlItem);
  }
  state.switches_changed.store(1, std::memory_order_release);
  const std::array<std::uint8_t, 1> bytes{request};
  f::CommitItem(state, kMcStateItem, bytes);
}

void AcceptMeterRollSpeeds(f::LinkState& state, bool knob_mode) {
  const f::StatusSnapshot s = state.status.Snapshot();
  if (f::McScheme(s.Byte(f::kMcState)) == f::kSchemeThreeSpeed) {
    f::CommitBits(state, f::kMcConfig, kMcConfigThreeSpeed, kMcConfigThreeSpeed);
  }
  const MeterRollWorking w = ReadWorking(state);
  const struct {
    int working;
    f::Field field;
    int item;
  } speeds[] = {{w.high, f::kMrSpeedHigh, kHighItem},
                {w.medium, f::kMrSpeedMed, kMediumItem},
                {w.low, f::kMrSpeedLow, kLowItem}};
  for (const auto& speed : speeds) {
    // With 80, 60, 40 in the status copy and 80, 65, 40 as working values, only item 45 goes out,
    // carrying 65.
    if (speed.working == s.Byte(speed.field)) continue;
    const std::array<std::uint8_t, 1> bytes{static_cast<std::uint8_t>(speed.working)};
    f::CommitItem(state, speed.item, bytes);
  }
  if (knob_mode) {
    // Bit 7 is the dryer's knob marker: losing it here would make the next
    // frame after the knob mode ends look like a press of the knob.
    const std::uint8_t marker = s.Byte(f::kMrControl) & f::kMrKnobPressed;
    // A set marker 0x80 with high (2) selected gives 0x82.
    state.status.WriteByte(kSelectedAt, static_cast<std::uint8_t>(marker | w.selected));
    state.pending.Raise(f::kMeterRollResendItem);
  }
}

// Nothing is undone in the request slot; the next opening overwrites all four working values.
void CancelMeterRollSpeeds(f::LinkState& state) {
  state.pending.Raise(f::kMeterRollSpeedsItem);
}

// Both results derive from medium alone, so repeated runs don't drift, but a step made to high or
// low is overwritten by the next run. Multiplying before dividing keeps the integer precision:
// medium 90 gives 103, held to 100, for high and 76 for low.
void ApplyTracking(f::LinkState& state) {
  const std::uint8_t mc_state = state.status.Byte(f::kMcState.offset);
  if (f::McScheme(mc_state) != f::kSchemeThreeSpeed || (mc_state & kMcTracking) == 0) return;
  const int medium = state.requested.Get(kMediumAt);
  SetWorking(state, kHighAt, std::min(medium * 115 / 100, kMaxSpeed));
  SetWorking(state, kLowAt, medium * 85 / 100);
}

// The automatic basic case must be tested before the plain basic one, which would otherwise take
// it. The drying mode bit counts only for schemes not matched earlier; when nothing matches, the
// plan keeps its defaults and shows no gauge.
GaugePlan PlanGauges(const f::StatusSnapshot& status) {
  const std::uint8_t mc_state = status.Byte(f::kMcState);
  const int scheme = f::McScheme(mc_state);
  const bool automatic = (mc_state & f::kMcAutomatic) != 0;
  GaugePlan plan;
  if (scheme == f::kSchemeAdvanced) {
    plan.kind = automatic ? GaugeKind::kAdvanced : GaugeKind::kOneSpeed;
    plan.greyed = automatic && status.Byte(f::kMcLearningMinutes) == 0;
    plan.automatic_note = automatic && status.Byte(f::kMcAux) == 3;
  } else if (scheme == f::kSchemeBasic && automatic) {
    const bool high_only = (mc_state & kMcHighOnly) != 0;
    plan.kind = high_only ? GaugeKind::kHighOnly : GaugeKind::kTwoSpeed;
    plan.mode_controls = true;
    plan.mode_button_text = high_only ? 347 : 354;
    plan.mark_1221 = high_only;
    plan.mark_1222 = !high_only;
  } else if (scheme == f::kSchemeBasic) {
    plan.kind = GaugeKind::kOneSpeed;
  } else if (scheme == f::kSchemeThreeSpeed) {
    const bool tracking = (mc_state & kMcTracking) != 0;
    plan.kind = GaugeKind::kThreeSpeed;
    plan.keep_controls = true;
    plan.mark_1221 = tracking;
    plan.mark_1222 = !tracking;
    plan.greyed = tracking;
  } else if (scheme == f::kSchemeMoistureFiveSpeed || scheme == f::kSchemeTemperatureFiveSpeed ||
             (status.Byte(f::kDryingMode) & 0x01) != 0) {
    plan.kind = GaugeKind::kOneSpeed;
  }
  return plan;
}

}  // namespace setup
