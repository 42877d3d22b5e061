/*
 * Keeps the sampled records in a rolling pair of files and reads a window of them back for
 * plotting. GraphAppend orders the files by creation time, writes to the newest and drops the
 * older one when a fresh file is needed. Reading goes through StoredData, which joins up to two
 * files end to end as a Stretch, and ReadStretch, which fetches a byte range across the join.
 * Nothing is cached: the folder is listed again on each call.
 */
#include "logs/graph_log.h"

#include <algorithm>

#include "logs/log_files.h"

namespace logs {

namespace {

constexpr std::size_t kRecordBytes = 18;

std::vector<LogFile> Snapshot(const platform::PanelFs& fs) {
  return SnapshotLog(fs, kGraphFolder, kGraphPattern);
}

// Compares bytes, not a record count: 8640 x 18 = 155520.
bool IsFull(const LogFile& file) {
  return WholeRecords(file.size, kRecordBytes) >= kGraphFileFull;
}

bool AppendTo(const platform::PanelFs& fs, const std::string& path,
              const shell::ShortTermRecord& record) {
  return AppendRecord(fs, path, record, /*write_through=*/true).ok();
}

bool AppendToNewFile(const platform::PanelFs& fs, const shell::ShortTermRecord& record,
                     const platform::LocalTime& now) {
  return AppendTo(fs, std::string(kGraphFolder) + "\\" + DatedFileName(kGraphPrefix, now), record);
}

// The files oldest first (creation time, then the order found).
std::vector<LogFile> OldestFirst(std::vector<LogFile> files) {
  std::stable_sort(files.begin(), files.end(), [](const LogFile& a, const LogFile& b) {
    return a.creation_time < b.creation_time;
  });
  return files;
}

// The stored data as one stretch: the older file, then the newer.
struct Stretch {
  std::vector<LogFile> parts;
  std::uint64_t total = 0;
};

Stretch StoredData(const platform::PanelFs& fs) {
  std::vector<LogFile> files = Snapshot(fs);
  if (files.size() > 2) files.resize(2);
  Stretch s;
  // Puts the newer file last, so that larger offsets in the stretch mean later samples.
  if (files.size() == 2 && NewerOf(files) == 0) std::swap(files[0], files[1]);
  for (LogFile& f : files) {
    // Cutting each size to whole records keeps the second file's records in 18-byte steps after
    // the first file's.
    f.size = WholeRecords(f.size, kRecordBytes);
    s.total += f.size;
  }
  s.parts = std::move(files);
  return s;
}

// Reads bytes [from, from + out.size()) of the stretch, file by file.
bool ReadStretch(const platform::PanelFs& fs, const Stretch& s, std::uint64_t from,
                 std::span<std::uint8_t> out) {
  // With parts of 12960 and 6480 bytes, from = 6480 and 12960 bytes wanted, the first file gives
  // its last 6480 bytes and the second all of its 6480. A range past the end leaves done short and
  // gives false.
  std::uint64_t start_of_part = 0;
  std::size_t done = 0;
  for (const LogFile& part : s.parts) {
    const std::uint64_t end_of_part = start_of_part + part.size;
    const std::uint64_t at = from + done;
    if (done < out.size() && at < end_of_part) {
      const std::size_t n =
          static_cast<std::size_t>(std::min<std::uint64_t>(end_of_part - at, out.size() - done));
      auto file = fs.OpenForRead(part.path);
      if (!file || !ReadAt(*file, at - start_of_part, out.subspan(done, n)).ok()) return false;
      done += n;
    }
    start_of_part = end_of_part;
  }
  return done == out.size();
}

}  // namespace

bool GraphAppend(const platform::PanelFs& fs, const shell::ShortTermRecord& record,
                 const platform::LocalTime& now) {
  if (!fs.CreateFolder(kGraphFolder).ok()) return false;
  std::vector<LogFile> files = OldestFirst(Snapshot(fs));
  // Three files or more only come from outside interference (a copy, a
  // clock set back); the newest alone stays.
  if (files.size() > 2) {
    while (files.size() > 1) {
      if (!fs.DeleteFile(files.front().path).ok()) return false;
      files.erase(files.begin());
    }
  }
  if (files.empty()) return AppendToNewFile(fs, record, now);
  const LogFile& newest = files.back();
  if (!IsFull(newest)) return AppendTo(fs, newest.path, record);
  // The older file goes before the new one is made, so there are never three; if the delete fails,
  // nothing is written.
  if (files.size() == 2 && !fs.DeleteFile(files.front().path).ok()) return false;
  return AppendToNewFile(fs, record, now);
}

int GraphPageCount(const platform::PanelFs& fs) {
  return static_cast<int>(std::min<std::uint64_t>(StoredData(fs).total / kPageBytes, kMaxPages));
}

bool LoadGraphWindow(const platform::PanelFs& fs, int scale, int page_offset, GraphWindow& out) {
  const int factor = ZoomFactor(std::clamp(scale, 0, kMaxScale));
  const std::uint64_t window = kPageBytes * static_cast<std::uint64_t>(factor);
  const Stretch s = StoredData(fs);
  const int pages = static_cast<int>(s.total / kPageBytes);
  out.page_count = std::min(pages, kMaxPages);
  out.max_offset = std::max(pages - factor, 0);
  out.page_offset = std::clamp(page_offset, 0, out.page_count);
  out.bytes.assign(window, 0);
  // Too little data for the window: the offset plays no part in the read, and the gap at the front
  // keeps the zeros from assign.
  if (s.total < window) {
    return ReadStretch(fs, s, 0,
                       std::span(out.bytes).subspan(static_cast<std::size_t>(window - s.total)));
  }
  const std::uint64_t latest_start = s.total - window;
  // With 32400 bytes stored at scale 1, the window is 12960 and latest_start 19440, so page_offset
  // 1 reads from 12960. The min stops a larger offset at the oldest byte.
  const std::uint64_t back =
      std::min(static_cast<std::uint64_t>(out.page_offset) * kPageBytes, latest_start);
  return ReadStretch(fs, s, latest_start - back, out.bytes);
}

}  // namespace logs
