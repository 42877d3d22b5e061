// The panel's logs as CSV tables (RFC 4180): the short-term and graph logs
// (the same 18-byte sample), the long-term log and the shutdown history.
// Each reads its files as far as they are whole and says on the problem
// stream what it left out; nothing is written to the panel root. The
// dryer-logs command writes them as files, the web view serves them.
#pragma once

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/panel_fs.h"

namespace remote {

// Where warnings go, under whose name, and whether any part of a log was
// refused.
struct Problems {
  std::ostream& out;
  std::string_view source;  // "dryer-logs: ..."
  bool refused = false;
  void Note(const std::string& line) const { out << source << ": " << line << "\n"; }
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

// One row per log: its short name (dryer-logs' --log), its CSV file name,
// its table.
struct LogCsvKind {
  std::string_view name;
  std::string_view file;
  std::string (*table)(const platform::PanelFs&, Problems&);
};
inline constexpr std::array<LogCsvKind, 4> kLogCsvKinds = {{
    {"short", "short_term_log.csv", ShortTermCsv},
    {"long", "long_term_log.csv", LongTermCsv},
    {"graph", "graph_log.csv", GraphCsv},
    {"history", "shutdown_history.csv", HistoryCsv},
}};

}  // namespace remote
