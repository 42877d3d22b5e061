// What the fleet telemetry (a layer above the screens) tells the system
// information dialog: how many messages it had to drop. The telemetry
// starts before the panel's state exists and ends after it, so its status
// is installed program-wide rather than in ShellState.
#pragma once

#include <cstdint>

namespace shell {

class TelemetryStatus {
 public:
  virtual ~TelemetryStatus() = default;
  // Any thread.
  virtual std::uint64_t DroppedMessages() const = 0;
};

// Installs `status` (nullptr: the telemetry is off, the dialog shows no
// line for it). The caller keeps ownership and clears it before the status
// goes.
void SetTelemetryStatus(const TelemetryStatus* status);
const TelemetryStatus* GetTelemetryStatus();

}  // namespace shell
