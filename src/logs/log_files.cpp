/*
 * Holds the file work the data logs have in common: naming, listing, appending and exact reads.
 * Failures of opening, sizing, seeking, reading or writing go back to the caller as a status,
 * while a failed listing counts as no files.
 */
#include "logs/log_files.h"

#include <cstdio>

namespace logs {

std::string DatedFileName(std::string_view prefix, const platform::LocalTime& now) {
  char stamp[32];
  // The year is cut to two digits, so 2015 gives 15.
  std::snprintf(stamp, sizeof stamp, "%02d_%02d_%02d_%02d_%02d_%02d.DAT", now.year % 100, now.month,
                now.day, now.hour, now.minute, now.second);
  return std::string(prefix) + stamp;
}

std::vector<LogFile> SnapshotLog(const platform::PanelFs& fs, std::string_view folder,
                                 std::string_view pattern) {
  std::vector<LogFile> files;
  const std::string dir(folder);
  auto found = fs.FindFiles(dir + "\\" + std::string(pattern));
  if (!found) return files;
  for (const platform::FileInfo& info : *found) {
    if (info.is_folder) continue;
    files.push_back({dir + "\\" + info.name, info.size, info.creation_time});
    // Counted after folders are skipped, so a folder does not use up one of the three places.
    if (files.size() == 3) break;
  }
  return files;
}

// Reads entries 0 and 1 unchecked, so the caller must pass at least two files.
int NewerOf(const std::vector<LogFile>& files) {
  return files[0].creation_time > files[1].creation_time ? 0 : 1;
}

platform::Status AppendRecord(const platform::PanelFs& fs, const std::string& path,
                              std::span<const std::uint8_t> record, bool write_through) {
  platform::OpenOptions options;
  options.read = true;
  options.write = true;
  options.exclusive = true;
  options.disposition = platform::Disposition::kOpenAlways;
  options.write_through = write_through;
  auto file = fs.Open(path, options);
  if (!file) return file.status();
  auto size = file->Size();
  if (!size) return size.status();
  // With 16-byte records, a 35-byte file is written at 32, over the 3 torn bytes. The record must
  // not be empty, as its size is the divisor.
  auto at = file->Seek(static_cast<std::int64_t>(WholeRecords(*size, record.size())));
  if (!at) return at.status();
  return file->Write(record);
}

platform::Status ReadAt(platform::File& file, std::uint64_t offset, std::span<std::uint8_t> out) {
  auto at = file.Seek(static_cast<std::int64_t>(offset));
  if (!at) return at.status();
  std::size_t done = 0;
  // A read may deliver fewer bytes than asked for, so it repeats until the span is full. Zero
  // bytes means the end of the file.
  while (done < out.size()) {
    auto got = file.Read(out.subspan(done));
    if (!got) return got.status();
    if (*got == 0) return platform::Status(platform::kErrorInvalidData, "the file ended early");
    done += *got;
  }
  return {};
}

}  // namespace logs
