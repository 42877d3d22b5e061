/*
 * Takes this process's virtual size and the machine's total and available memory from two /proc
 * files. The parsers work on text passed to them; only ReadMemoryStatus reads the files.
 */
#include "platform/system_info.h"

#include <charconv>
#include <string>

#include "platform/atomic_file.h"

namespace platform {
namespace {



// The number of kB after "Name:" at the start of a line, in bytes.
std::optional<std::uint64_t> KilobyteField(std::string_view text, std::string_view name) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // For a last line without a newline this passes the end of the text, which ends the loop.
    pos = end + 1;
    // Requiring the colon right after the name keeps "MemTotal" from matching a longer field name.
    if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != ':') continue;
    line.remove_prefix(name.size() + 1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    std::uint64_t kb = 0;
    // from_chars skips no blanks, hence the trimming above, and stops at the " kB". "VmSize: 1234
    // kB" gives 1234 * 1024 = 1263616.
    auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
    if (ec != std::errc() || rest == line.data()) return std::nullopt;
    return kb * 1024;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> ParseStatusVmSize(std::string_view status_text) {
  return KilobyteField(status_text, "VmSize");
}

std::optional<std::uint64_t> ParseMeminfoField(std::string_view meminfo_text,
                                               std::string_view field) {
  return KilobyteField(meminfo_text, field);
}

Result<MemoryStatus> ReadMemoryStatus() {
  auto status = ReadWholeFile("/proc/self/status");
  if (!status) return status.status();
  auto meminfo = ReadWholeFile("/proc/meminfo");
  if (!meminfo) return meminfo.status();
  auto vm = ParseStatusVmSize(*status);
  auto total = ParseMeminfoField(*meminfo, "MemTotal");
  auto available = ParseMeminfoField(*meminfo, "MemAvailable");
  // Kernels before 3.14 have no MemAvailable; free memory is the floor.
  if (!available) available = ParseMeminfoField(*meminfo, "MemFree");
  // All three figures are required; one missing field fails the whole call.
  if (!vm || !total || !available) return Status(kErrorInvalidData, "memory figures not found");
  return MemoryStatus{*vm, *available, *total};
}

}  // namespace platform
