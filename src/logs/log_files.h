// What the three data logs share: files named for the moment they were
// made, a snapshot of the matching files, and record-aligned appends and
// reads.
//
// A power cut during an append can leave a file ending in part of a record.
// Appends therefore write at the last whole-record boundary (over the torn
// tail) and reads take whole records only, so one cut record never shifts
// every later one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/panel_fs.h"
#include "platform/status.h"

namespace logs {

// "<prefix>yy_MM_dd_HH_mm_ss.DAT", e.g. DATA_LOG_24HR15_11_13_16_23_59.DAT.
std::string DatedFileName(std::string_view prefix, const platform::LocalTime& now);

// One file of a log as the snapshot saw it.
struct LogFile {
  std::string path;  // panel path: folder, separator, name
  std::uint64_t size = 0;
  std::uint64_t creation_time = 0;
};

// Up to three files matching `folder`\`pattern`, folders skipped, in the
// order the file system lists them. A missing folder is no file.
std::vector<LogFile> SnapshotLog(const platform::PanelFs& fs, std::string_view folder,
                                 std::string_view pattern);

// Of two snapshot files, the index (0 or 1) of the newer: the later
// creation time, the second on equal times.
int NewerOf(const std::vector<LogFile>& files);

// The bytes of the whole records in a file of `size` bytes.
constexpr std::uint64_t WholeRecords(std::uint64_t size, std::size_t record) {
  return size - size % record;
}

// Opens (creating) `path` exclusively and writes `record` at the file's last
// whole-record boundary; write-through when asked.
platform::Status AppendRecord(const platform::PanelFs& fs, const std::string& path,
                              std::span<const std::uint8_t> record, bool write_through = false);

// Reads exactly out.size() bytes of `file` from `offset`; a file that ends
// sooner is a failed read.
platform::Status ReadAt(platform::File& file, std::uint64_t offset, std::span<std::uint8_t> out);

}  // namespace logs
