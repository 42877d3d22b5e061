// The short-term data log: one 18-byte sample every few minutes while the
// dryer discharges, in at most two files of 144 samples (a day at the
// default ten-minute sample time). The status chart reads it back eight
// samples at a time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/clock.h"
#include "platform/panel_fs.h"
#include "shell/log_records.h"

namespace logs {

inline constexpr std::size_t kSampleBytes = 18;
inline constexpr std::uint64_t kShortTermFileFull = 2592;  // 144 samples
inline constexpr int kShortTermMaxSamples = 144;
inline constexpr char kShortTermFolder[] = "ShortTermDataLog";
inline constexpr char kShortTermPrefix[] = "DATA_LOG_24HR";
inline constexpr char kShortTermPattern[] = "DATA_LOG_24HR??_??_??_??_??_??.DAT";

// What ReadSamples returns when it cannot open a file, or a read fails.
inline constexpr int kSamplesOpenFailed = 65536;
inline constexpr int kSamplesReadFailed = 65537;

using Sample = shell::ShortTermRecord;

// The log's folder on the data root of `fs`.
std::string ShortTermFolder(const platform::PanelFs& fs);

// Stores one sample, starting a file (named after `now`) or replacing the
// older of two full ones as needed; false when nothing was written (three
// files, or a file that cannot be made or opened).
bool AppendSample(const platform::PanelFs& fs, const Sample& sample,
                  const platform::LocalTime& now);

// Whole samples in the first two files, at most 144.
int SampleCount(const platform::PanelFs& fs);

// Up to out.size() samples, the newest `skip` left out, oldest first from
// out[0]; returns how many were read, 0 without files, or one of the two
// failure codes. Three or more files are an inconsistent log: all are
// deleted and 0 is returned.
int ReadSamples(const platform::PanelFs& fs, std::span<Sample> out, int skip);

// Deletes the first two files (the averages setup's CLEAR TABLE).
void ClearShortTermLog(const platform::PanelFs& fs);

}  // namespace logs
