// The shutdown history: one record per dryer shutdown in a small record
// store on the panel's disk (the warning text as the operator saw it, the
// node's name, the local time), read back in one of three orders for the
// history screen and written out as a text file on the flash drive.
//
// The store is mounted and unmounted around every use, so the link thread
// can record while the history screen reads: neither keeps it open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/record_store.h"
#include "platform/status.h"

namespace warnings {

// A fixed path: the one file a clear empties, whatever the disk prefix.
inline constexpr std::string_view kHistoryVolume = "\\Hard Disk\\ShutdownHistoryDB";
inline constexpr std::string_view kHistoryDatabase = "ShutdownHistoryDB";
inline constexpr std::string_view kHistoryUsbFolder = "\\Hard Disk2";
inline constexpr std::string_view kHistoryExportFile = "\\Hard Disk2\\DryerShutdownHistory.txt";

// The record's properties, in the order they are written.
inline constexpr std::uint16_t kTextProperty = 1;
inline constexpr std::uint16_t kNodeProperty = 2;
inline constexpr std::uint16_t kTimeProperty = 3;

// The three sort orders of the database.
enum class HistoryOrder : std::uint8_t { kByWarning = 0, kByNode = 1, kByDateTime = 2 };

// The list's fields, in UTF-16 units with their terminator: a stored text
// is cut to 99 characters in the list, a node name to 24.
inline constexpr std::size_t kListTextUnits = 100;
inline constexpr std::size_t kListNodeUnits = 25;
inline constexpr std::size_t kListStampUnits = 50;
// The list view holds at most this many rows (the record count is 16-bit).
inline constexpr std::size_t kMaxHistoryRows = 65535;
// What one export field with its separator may take, in bytes.
inline constexpr std::size_t kExportFieldBytes = 500;

platform::DatabaseInfo HistoryDatabaseInfo();

// Start-up: makes the volume and the database when they are missing.
// Nothing happens when the volume cannot be mounted (logged).
void PrepareShutdownHistory();

// Stores one record: the warning text of `node` and `warning` in the
// selected language, the node's name and `now`. Any thread; a failure is
// logged and nothing else happens.
void RecordShutdownEntry(int node, int warning, const platform::LocalTime& now);

// The number of records, as the database describes itself; 0 when the
// store cannot be read.
std::size_t ReadHistoryCount();

struct HistoryRow {
  std::u16string text;  // the stored warning text
  std::u16string node;  // the node's name
  platform::LocalTime time;
};

// At most `count` records (and never more than kMaxHistoryRows) in `order`,
// stopping at the first record that cannot be read. Empty when the store
// cannot be opened.
std::vector<HistoryRow> ReadHistory(HistoryOrder order, std::size_t count);

// The four cells of a row as the list shows them: the text and the node
// cut to their fields, the date as "Dec 16, 2026", the time as "3:05 PM".
std::vector<std::u16string> ListCells(const HistoryRow& row);

// The node and warning that a stored text names in its first four
// characters, two uppercase hexadecimal digits each; any other character
// counts as 0 ("0E05": node 14, warning 5; "0e05": node 0, warning 5).
struct HelpPair {
  int node = 0;
  int warning = 0;
  friend bool operator==(const HelpPair&, const HelpPair&) = default;
};
HelpPair HelpPairOf(std::u16string_view text);

// The 8-bit code page of a language's texts, as iconv names it.
std::string_view ExportCodePage(int language);

// Empties the history in one transaction (a damaged volume is replaced by an
// empty one); a record written meanwhile lands before the clear or after it.
platform::Status ClearShutdownHistory();

// Writes the first `count` records, oldest first, to the export file: one
// line per record, "text;node;date;time;" and LF, in the selected
// language's code page. The store is read first and the file is written
// through a temporary file and renamed, so a failure leaves the previous
// export as it was. `message` is what the operator is told of a failure
// (empty: nothing to show, as for a missing flash drive, which is logged).
struct ExportOutcome {
  bool written = false;
  std::u16string message;
};
ExportOutcome ExportShutdownHistory(std::size_t count);

// The lines of an export, already converted (for the export and its tests).
platform::Result<std::string> ExportText(const std::vector<HistoryRow>& rows,
                                         std::string_view code_page);

}  // namespace warnings
