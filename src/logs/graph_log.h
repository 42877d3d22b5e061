// The graph data log: the 18-byte sample every ten seconds while the dryer
// discharges, in up to two files of 8640 records (a day each), and the
// window of it that the graph plots.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/clock.h"
#include "platform/panel_fs.h"
#include "shell/log_records.h"

namespace logs {

inline constexpr int kGraphIntervalSeconds = 10;
inline constexpr std::uint64_t kGraphFileFull = 155520;  // 8640 records
inline constexpr char kGraphFolder[] = "\\Hard Disk\\GraphDataLog";
inline constexpr char kGraphPrefix[] = "GRAPH_DATA_LOG_24HR";
inline constexpr char kGraphPattern[] = "GRAPH_DATA_LOG_24HR??_??_??_??_??_??.DAT";
inline constexpr int kPagePoints = 360;            // records of one page, one hour
inline constexpr std::uint64_t kPageBytes = 6480;  // 360 records
inline constexpr int kMaxPages = 24;
inline constexpr int kMaxScale = 3;  // zoom 0..3: 1, 2, 4, 8 records a point

// Records per point at zoom `scale` (0..3).
constexpr int ZoomFactor(int scale) {
  return 1 << scale;
}

// Stores one record: to the newer file unless it is full, else to a new
// file in place of the older one; a third file or more is deleted, oldest
// first, down to one. False when nothing was written.
bool GraphAppend(const platform::PanelFs& fs, const shell::ShortTermRecord& record,
                 const platform::LocalTime& now);

// Whole pages stored in the first two files, at most 24.
int GraphPageCount(const platform::PanelFs& fs);

// The bytes the plot shows at one zoom and page offset.
struct GraphWindow {
  // 6480 x ZoomFactor(scale) bytes: the data right-aligned, missing older
  // data zero.
  std::vector<std::uint8_t> bytes;
  int max_offset = 0;   // the largest page offset this data allows
  int page_count = 0;   // GraphPageCount
  int page_offset = 0;  // the offset asked for, kept within the data
};

// Reads the window ending `page_offset` pages before the newest record;
// false when a read failed (the caller keeps what it showed before).
bool LoadGraphWindow(const platform::PanelFs& fs, int scale, int page_offset, GraphWindow& out);

}  // namespace logs
