// The auto-start status window (dialog 612): the dryer's start-up sequence
// as a timeline of the fan/heaters and the unload, the progress marker, and
// the Cancel Auto-Start and Minimize buttons. It only shows what the status
// frame reports and asks the dryer to stop the sequence; the dryer runs it.
#pragma once

#include <array>
#include <cstdint>

#include "link/link_state.h"
#include "link/status_copy.h"
#include "platform/draw/canvas.h"
#include "shell/plug_ins.h"

namespace autostart {

inline constexpr int kStatusTemplate = 612;
inline constexpr int kCancelAutoStart = 1360;
inline constexpr int kMinimize = 1361;

// `auto_start_state` bits.
inline constexpr std::uint8_t kSequenceCounting = 0x02;  // bit 1: in progress
inline constexpr std::uint8_t kSequencePaused = 0x04;    // bit 2
inline constexpr std::uint8_t kSequenceFinished = 0x80;  // bit 7

// Frame offsets of the sequence's words, each low byte first.
inline constexpr int kSequenceLengthOffset = 318;  // T
inline constexpr int kTimeLeftOffset = 320;        // R
inline constexpr int kUnloadStartOffset = 322;     // U
constexpr int HeatStartOffset(int fan_heater) {
  return 306 - 2 * fan_heater;
}
constexpr int HeatEndOffset(int fan_heater) {
  return 318 - 2 * fan_heater;
}

// The sequence as one frame reports it. Every time is clamped to 0..T, so a
// frame that is torn or hostile still draws inside the timeline.
struct Sequence {
  int total = 0;         // T
  int remaining = 0;     // R
  int unload_start = 0;  // U
  int rows = 1;          // fan/heater rows, by `fh_count_code`
  int marker_top = 0;
  std::array<int, 6> heat_start{};  // A of fan/heater n at [n - 1]
  std::array<int, 6> heat_end{};    // B
  std::array<bool, 6> running{};    // bit 1 of the fan/heater's state byte
  bool unload_running = false;
  std::uint8_t state = 0;
};
Sequence ReadSequence(const dryer_link::StatusSnapshot& s);

// Timeline geometry in window pixels.
inline constexpr int kBarLeft = 70;
inline constexpr int kBarLength = 500;
inline constexpr int kAxisY = 310;
constexpr int RowBottom(int fan_heater) {
  return (10 - fan_heater) * 30;
}
constexpr int RowTop(int fan_heater) {
  return RowBottom(fan_heater) - 25;
}
// The progress marker's top: 30 pixels above the highest row's top.
constexpr int MarkerTop(int fh_count_code) {
  return fh_count_code == 4 ? 215 - 30 * (fh_count_code + 1) : 245 - 30 * (fh_count_code + 1);
}
// Where time `value` of a sequence `total` long lies on the bar; the
// product comes first so that short spans keep their length.
constexpr int TimelineX(int value, int total) {
  return kBarLeft + (total > 0 ? value * kBarLength / total : 0);
}

// Draws the whole face (640 pixels wide) of the window from `s`.
void DrawStatusWindow(platform::draw::Canvas& canvas, const dryer_link::StatusSnapshot& s);

// Cancel Auto-Start confirmed: bit 0 of `auto_start_flags` cleared in its
// request (pending), the grain request set back to what the dryer reports.
void RequestCancel(dryer_link::LinkState& link);

// Shell dialog kAutoStartStatus: runs the window modally over the owner.
int ServeAutoStartStatus(const shell::DialogRequest& request);

}  // namespace autostart
