// The two information dialogs of the view selection: the system
// information (program version, clock, memory) and the release notes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window_handle.h"

namespace screens {

inline constexpr int kSystemInfoDialog = 440;
inline constexpr int kReleaseNotesDialog = 524;

// "%s: %d Bytes" with a 64-bit figure: a panel with more than 2 GB must not
// show a negative number.
std::u16string MemoryLine(const std::u16string& label, std::uint64_t bytes);

// "MQTT messages dropped: N", the line the system information adds while
// the fleet telemetry runs.
std::u16string TelemetryLine(std::uint64_t dropped);

int OpenSystemInformation(platform::ui::Window owner);
int OpenReleaseNotes(platform::ui::Window owner);

}  // namespace screens
