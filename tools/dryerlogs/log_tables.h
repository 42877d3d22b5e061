// The panel's logs as CSV tables: the short-term and graph logs (the same
// 18-byte sample), the long-term log and the shutdown history. Each reads
// its files as far as they are whole and says on the problem stream what it
// left out; nothing is written to the panel root.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/draw/surface.h"
#include "platform/panel_fs.h"

namespace dryerlogs {

// Where warnings go, and whether any part of a log was refused.
struct Problems {
  std::ostream& out;
  bool refused = false;
  void Note(const std::string& line) const { out << "dryer-logs: " << line << "\n"; }
  void Refuse(const std::string& line) {
    Note(line);
    refused = true;
  }
};

std::string ShortTermCsv(const platform::PanelFs& fs, Problems& problems);
std::string GraphCsv(const platform::PanelFs& fs, Problems& problems);
// With a flash drive in `fs`, the log's copies on it come first.
std::string LongTermCsv(const platform::PanelFs& fs, Problems& problems);
// The history of the program's panel root (the settings' root, which must
// be the root of `fs`); a missing store is an empty table and is not made.
std::string HistoryCsv(const platform::PanelFs& fs, Problems& problems);

// The graph as the panel's graph window draws it, zoomed out far enough to
// hold the whole log (at most eight hours of records at the widest zoom).
platform::draw::Surface GraphPicture(const platform::PanelFs& fs);

}  // namespace dryerlogs
