/*
 * Keeps the short-term log by looking at the folder afresh on each call: no file list or position
 * is held between calls, so the number of files and their sizes alone decide what happens.
 * Appending fills a file that has room and, when two are full, drops the older before starting
 * another. Reading counts back from the newest sample and may span both files. Three or more files
 * stop appending until ReadSamples has deleted them.
 */
#include "logs/short_term_log.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/disk_path.h"
#include "logs/log_files.h"

namespace logs {

namespace {

std::vector<LogFile> Snapshot(const platform::PanelFs& fs) {
  return SnapshotLog(fs, ShortTermFolder(fs), kShortTermPattern);
}

// The division drops an incomplete record at the end: 40 bytes count as 2 samples.
std::uint64_t SamplesIn(const LogFile& file) {
  return file.size / kSampleBytes;
}

bool IsFull(const LogFile& file) {
  return WholeRecords(file.size, kSampleBytes) >= kShortTermFileFull;
}

bool AppendTo(const platform::PanelFs& fs, const std::string& path, const Sample& sample) {
  return AppendRecord(fs, path, sample).ok();
}

bool AppendToNewFile(const platform::PanelFs& fs, const Sample& sample,
                     const platform::LocalTime& now) {
  const std::string folder = ShortTermFolder(fs);
  if (!fs.CreateFolder(folder).ok()) return false;
  return AppendTo(fs, folder + "\\" + DatedFileName(kShortTermPrefix, now), sample);
}

// Reads `count` samples ending `skip` samples before the end of `file` into
// `out`; a file with no more than `count` samples is read whole. Returns
// the samples read or a failure code.
int ReadTail(const platform::PanelFs& fs, const LogFile& file, std::uint64_t count,
             std::uint64_t skip, Sample* out) {
  // With 100 samples held, a count of 8 and a skip of 4, reading starts at sample 88 and ends with
  // 95. A skip of 98 is cut to 92, so the window stops at the file's start and the unsigned
  // subtraction cannot wrap.
  const std::uint64_t held = SamplesIn(file);
  std::uint64_t first = 0;
  if (count < held) {
    skip = std::min(skip, held - count);
    first = held - skip - count;
  } else {
    // The whole file is wanted here, so `skip` plays no part.
    count = held;
  }
  if (count == 0) return 0;
  auto opened = fs.OpenForRead(file.path);
  if (!opened) return kSamplesOpenFailed;
  // `out` must have room for `count` samples; callers ask for no more than their own buffer holds.
  std::span<std::uint8_t> bytes(out->data(), count * kSampleBytes);
  if (!ReadAt(*opened, first * kSampleBytes, bytes).ok()) return kSamplesReadFailed;
  return static_cast<int>(count);
}

// Both codes are positive, so a failure is told from a sample count by exact value, not by sign.
bool Failed(int read) {
  return read == kSamplesOpenFailed || read == kSamplesReadFailed;
}

}  // namespace

std::string ShortTermFolder(const platform::PanelFs& fs) {
  return common::DiskPath(fs, kShortTermFolder);
}

bool AppendSample(const platform::PanelFs& fs, const Sample& sample,
                  const platform::LocalTime& now) {
  const std::vector<LogFile> files = Snapshot(fs);
  switch (files.size()) {
    case 0:
      return AppendToNewFile(fs, sample, now);
    case 1:
      if (IsFull(files[0])) return AppendToNewFile(fs, sample, now);
      return AppendTo(fs, files[0].path, sample);
    case 2:
      if (!IsFull(files[0])) return AppendTo(fs, files[0].path, sample);
      if (!IsFull(files[1])) return AppendTo(fs, files[1].path, sample);
      // NewerOf gives 0 or 1, so one minus it is the older file. It must be gone before a new one
      // is started: a third file would make the next ReadSamples delete the whole log.
      if (!fs.DeleteFile(files[1 - NewerOf(files)].path).ok()) return false;
      return AppendToNewFile(fs, sample, now);
    default:
      return false;  // three files: an inconsistent log; the next read clears it
  }
}

int SampleCount(const platform::PanelFs& fs) {
  const std::vector<LogFile> files = Snapshot(fs);
  std::uint64_t samples = 0;
  for (std::size_t i = 0; i < files.size() && i < 2; ++i) samples += SamplesIn(files[i]);
  // Two files can hold 288 samples, but the figure stops at 144.
  return static_cast<int>(std::min<std::uint64_t>(samples, kShortTermMaxSamples));
}

int ReadSamples(const platform::PanelFs& fs, std::span<Sample> out, int skip_samples) {
  const std::vector<LogFile> files = Snapshot(fs);
  const std::uint64_t count = out.size();
  // A negative skip becomes 0 before the cast, which would otherwise turn it into a huge unsigned
  // number.
  const std::uint64_t skip = static_cast<std::uint64_t>(std::max(skip_samples, 0));
  // An empty request returns before the check for three files, so it deletes nothing.
  if (files.empty() || count == 0) return 0;
  if (files.size() >= 3) {
    for (const LogFile& file : files) (void)fs.DeleteFile(file.path);
    return 0;
  }
  if (files.size() == 1) return ReadTail(fs, files[0], count, skip, out.data());

  const LogFile& newer = files[NewerOf(files)];
  const LogFile& older = files[1 - NewerOf(files)];
  const std::uint64_t newer_held = SamplesIn(newer);
  // The whole window lies in the older file: with 10 samples in the newer one, a skip of 18 leaves
  // out the last 8 of the older.
  if (skip > newer_held) return ReadTail(fs, older, count, skip - newer_held, out.data());
  if (newer_held >= count + skip) return ReadTail(fs, newer, count, skip, out.data());

  // The window crosses from the older file into the newer: the older file's
  // tail first, the newer file's head right after it (packed together when
  // the older file holds fewer than the rest asked for).
  const std::uint64_t from_newer = newer_held - skip;
  // With 5 samples in the newer file, a count of 8 and a skip of 2, 3 come from the newer file and
  // 5 from the end of the older.
  const int from_older = ReadTail(fs, older, count - from_newer, 0, out.data());
  if (Failed(from_older)) return from_older;
  std::vector<Sample> head(from_newer);
  const int got = ReadTail(fs, newer, from_newer, skip, head.data());
  // The older file's samples are already in `out` when this fails, so its content means nothing
  // after a failure code.
  if (Failed(got)) return got;
  std::copy(head.begin(), head.end(), out.begin() + from_older);
  return from_older + got;
}

void ClearShortTermLog(const platform::PanelFs& fs) {
  const std::vector<LogFile> files = Snapshot(fs);
  for (std::size_t i = 0; i < files.size() && i < 2; ++i) (void)fs.DeleteFile(files[i].path);
}

}  // namespace logs
