/*
 * Works out what the diagnostics dialogs show from the dryer's reported status and sends the
 * operator's choices back as requests. OpenDiagnostics runs first, so later bit changes start from
 * the dryer's own values. The air switch mark, text and Yes share one test of the reported
 * `fh_config` bits, so they follow the report rather than the last request. OutputLimits instead
 * reads the status once and then steps its own copy.
 */
#include "setup/diagnostics_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "link/command_items.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"

namespace setup {

namespace f = dryer_link;

namespace {

constexpr int kAirSwitchLockOffset = 148;
constexpr std::uint8_t kAirSwitchLocked = 0x08;   // bit 3 of byte 148
constexpr std::uint8_t kAuxAirSwitchHeld = 0x20;  // bit 5 of `aux_flags`
constexpr std::uint8_t kMrAdjustModeBits = 0x07;  // bits 0 to 2; bit 3 zeroes the bushels
constexpr int kAdjustMaximum = 1;
constexpr int kAdjustMinimum = 2;
constexpr int kMaximumIndex = 0;  // `sensor_cal_v`: 236 maximum, 237 minimum
constexpr int kMinimumIndex = 1;

bool AnyAirSwitchDisabled(const f::StatusSnapshot& s) {
  for (int i = 0; i < f::kFhConfig.count; ++i) {
    if ((s.Byte(f::kFhConfig, i) & kAirSwitchTestingDisabled) != 0) return true;
  }
  return false;
}

// Sets or clears bit 2 in the requests of the fan/heaters present and
// sends them.
void SetAirSwitchTesting(f::LinkState& state, bool disabled) {
  const int code = state.status.Byte(f::kFhCountCode.offset);
  for (int offset : FanHeaterOffsetsPresent(code)) {
    const int index = offset - f::kFhConfig.offset;
    f::CommitBits(state, f::kFhConfig, kAirSwitchTestingDisabled,
                  disabled ? kAirSwitchTestingDisabled : 0, index);
  }
}

}  // namespace

std::vector<int> FanHeaterOffsetsPresent(int fh_count_code) {
  static constexpr std::array<int, 5> kCounts = {1, 2, 3, 4, 6};
  // An unknown code gives an empty list, so SetAirSwitchTesting then sends nothing.
  if (fh_count_code < 0 || fh_count_code >= static_cast<int>(kCounts.size())) return {};
  std::vector<int> offsets;
  // The fan/heaters present fill the end of the range: code 2 means three, so n runs 3, 2, 1 and
  // gives 104, 105, 106.
  for (int n = kCounts[fh_count_code]; n >= 1; --n) offsets.push_back(107 - n);
  return offsets;
}

void OpenDiagnostics(f::LinkState& state) {
  const f::StatusSnapshot s = state.status.Snapshot();
  state.requested.Set(f::kOptionFlags.offset, s.Byte(f::kOptionFlags));
  for (int i = 0; i < f::kFhConfig.count; ++i) {
    state.requested.Set(f::kFhConfig.At(i), s.Byte(f::kFhConfig, i));
  }
}

AirSwitchMark PaintAirSwitchMark(f::LinkState& state) {
  const f::StatusSnapshot s = state.status.Snapshot();
  if (!AnyAirSwitchDisabled(s)) return {false, 207};
  if ((s.Byte(kAirSwitchLockOffset) & kAirSwitchLocked) != 0 &&
      (s.Byte(f::kAuxFlags) & kAuxAirSwitchHeld) == 0) {
    // A paint in this state also makes requests, again at each paint while a switch is still
    // reported disabled; the mark goes off without waiting for the report.
    SetAirSwitchTesting(state, false);
    return {false, 207};
  }
  return {true, 208};
}

int AirSwitchText(const f::StatusSnapshot& status, bool confirmed) {
  // Same order of tests as AirSwitchYes, so text and action agree: at 416 Yes only closes, at 418
  // it enables, at 419 it arms, at 420 it disables.
  if ((status.Byte(kAirSwitchLockOffset) & kAirSwitchLocked) != 0) return 416;
  if (AnyAirSwitchDisabled(status)) return 418;
  return confirmed ? 420 : 419;
}

bool AirSwitchYes(f::LinkState& state, bool& confirmed) {
  const f::StatusSnapshot s = state.status.Snapshot();
  if ((s.Byte(kAirSwitchLockOffset) & kAirSwitchLocked) != 0) return true;
  if (AnyAirSwitchDisabled(s)) {
    SetAirSwitchTesting(state, false);
    return true;
  }
  if (!confirmed) {
    confirmed = true;
    return false;
  }
  SetAirSwitchTesting(state, true);
  return true;
}

// The reported limits are taken unclamped and the first step brings them into range: a minimum of
// 100 stepped by -1 becomes 64.
OutputLimits::OutputLimits(f::LinkState& state)
    : state_(state),
      minimum_(state.status.Byte(f::kSensorCalV.At(kMinimumIndex))),
      maximum_(state.status.Byte(f::kSensorCalV.At(kMaximumIndex))) {}

void OutputLimits::Send(int mode, int index, int value) {
  // Mode 0 leaves the mode bits alone, as Default needs; Finish therefore clears them itself.
  if (mode != 0) f::CommitBits(state_, f::kMrAdjustMode, kMrAdjustModeBits, mode);
  f::CommitValue(state_, f::kSensorCalV, value, index);
}

void OutputLimits::StepMinimum(int delta) {
  minimum_ = std::clamp(minimum_ + delta, 0, kMinimumHighest);
  Send(kAdjustMinimum, kMinimumIndex, minimum_);
}

void OutputLimits::StepMaximum(int delta) {
  maximum_ = std::clamp(maximum_ + delta, kMaximumLowest, 255);
  Send(kAdjustMaximum, kMaximumIndex, maximum_);
}

void OutputLimits::Default() {
  minimum_ = kDefaultMinimum;
  maximum_ = kDefaultMaximum;
  Send(0, kMinimumIndex, minimum_);
  Send(0, kMaximumIndex, maximum_);
}

void OutputLimits::Finish() {
  // Only the mode bits: bit 3 may be a bushel zeroing still under way.
  f::CommitBits(state_, f::kMrAdjustMode, kMrAdjustModeBits, 0);
}

std::string OutputPercentText(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%3.2f %%", value * 100.0 / 255.0);
  return text;
}

std::string OutputVoltText(int value) {
  char text[32];
  // The `.0` factors keep the fraction: 190 gives 7.45, shown as ~7.5, where integer division
  // would give 7.
  std::snprintf(text, sizeof text, "~%3.1f V", value * 10.0 / 255.0);
  return text;
}

void ToggleSensorShutdown(f::LinkState& state) {
  const std::uint8_t status = state.status.Byte(f::kOptionFlags.offset);
  // Flips the reported bit, not the requested one, so a second Yes before the report changes asks
  // for the same state again.
  const std::uint8_t request = status ^ kSensorShutdownDisabled;
  f::CommitValue(state, f::kOptionFlags, request);
}

}  // namespace setup
