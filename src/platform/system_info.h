// Memory figures the panel shows in its system information: the program's
// total virtual memory and the physical memory still available.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/status.h"

namespace platform {

struct MemoryStatus {
  std::uint64_t process_virtual_bytes = 0;  // this process's virtual size
  std::uint64_t available_physical_bytes = 0;
  std::uint64_t total_physical_bytes = 0;
};

// Read afresh from /proc.
Result<MemoryStatus> ReadMemoryStatus();

// The parsers behind it, for the text of /proc/self/status ("VmSize:") and
// /proc/meminfo ("MemAvailable:", "MemTotal:"); values there are in kB.
std::optional<std::uint64_t> ParseStatusVmSize(std::string_view status_text);
std::optional<std::uint64_t> ParseMeminfoField(std::string_view meminfo_text,
                                               std::string_view field);

}  // namespace platform
