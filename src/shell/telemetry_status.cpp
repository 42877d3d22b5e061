/*
 * Keeps one process-wide pointer in an atomic, so installing and reading it need no lock.
 */
#include "shell/telemetry_status.h"

#include <atomic>

namespace shell {

namespace {
std::atomic<const TelemetryStatus*> installed{nullptr};
}  // namespace

void SetTelemetryStatus(const TelemetryStatus* status) {
  installed.store(status);
}

const TelemetryStatus* GetTelemetryStatus() {
  return installed.load();
}

}  // namespace shell
