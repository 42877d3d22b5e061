/*
 * Keeps each shutdown as a record of warning text, node name and time on the program's disk, and
 * lists, counts, clears and exports the records. Every operation gets the store afresh from
 * `TheStore` and lets go of it on return, so no open store is shared between calls. Texts are
 * UTF-8 in the store, UTF-16 in the rows and in a Windows code page in the exported file. Most
 * failures are logged here, and a reader then gets an empty or shortened result.
 */
#include "warnings/shutdown_history.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "common/node_numbers.h"
#include "lang/string_table.h"
#include "platform/calendar.h"
#include "platform/panel_fs.h"
#include "platform/time_format.h"
#include "platform/utf.h"
#include "warnings/warning_tables.h"

namespace warnings {

namespace {

using platform::MakePropId;
using platform::PropType;

// The id joins the property's number with its type; `ReadHistory` finds a field by this whole id,
// so both must stay as they were written.
constexpr std::uint32_t kTextId = MakePropId(kTextProperty, PropType::kText);
constexpr std::uint32_t kNodeId = MakePropId(kNodeProperty, PropType::kText);
constexpr std::uint32_t kTimeId = MakePropId(kTimeProperty, PropType::kFileTime);

// Shared by the list and the export, so both format a shutdown's time alike. The quoted parts are
// literal characters.
constexpr std::string_view kDatePicture = "MMM dd',' yyy";
constexpr std::string_view kTimePicture = "h':'mm tt";

void Log(const std::string& line) {
  std::cerr << "dryer: shutdown history: " << line << "\n";
}

// The store on the program's disk; nothing when "\Hard Disk" is missing,
// which counts as a volume that cannot be mounted.
std::optional<platform::RecordStore> TheStore() {
  const platform::Result<std::filesystem::path> host =
      platform::ProgramFs().HostPath(kHistoryVolume);
  if (!host) {
    Log("no volume at " + std::string(kHistoryVolume) + ": " + host.status().ToString());
    return std::nullopt;
  }
  // Built directly inside the optional, so the store itself need not be moved or copied.
  return std::optional<platform::RecordStore>(std::in_place, host->string(), HistoryDatabaseInfo(),
                                              Log);
}

// `units` includes room for a terminator, so 10 units keep 9 characters. It must be at least 1: at
// 0 the subtraction wraps and nothing is cut.
std::u16string Cut(std::u16string text, std::size_t units) {
  if (text.size() > units - 1) text.resize(units - 1);
  return text;
}

// Widens byte by byte, which is right for ASCII only; text that may hold other characters goes
// through `Utf8ToUtf16`.
std::u16string Ascii(const std::string& text) {
  return std::u16string(text.begin(), text.end());
}

// Takes capital digits only; any other character, a small `a` included, counts as 0.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return 0;
}

// One field converted from UTF-8 to `code_page`; a character the code page
// lacks becomes the nearest it has (or "?") rather than ending the export.
platform::Result<std::string> Convert(std::string_view utf8, std::string_view code_page) {
  const std::string target = std::string(code_page) + "//TRANSLIT";
  // The target comes first in this call, the source second.
  iconv_t cd = iconv_open(target.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    return platform::Status(platform::kErrorInvalidParameter,
                            "no conversion to " + std::string(code_page));
  }
  std::string in(utf8);
  // The fixed size is the limit of one field in the exported file.
  std::string out(kExportFieldBytes, '\0');
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  char* out_ptr = out.data();
  std::size_t out_left = out.size();
  // `iconv` moves the pointers past what it has converted, so each round goes on from there. Every
  // round either leaves the loop or uses up at least one byte, so bad input cannot keep it
  // running.
  while (in_left > 0) {
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) break;  // the field is full: the rest is cut
    // An invalid sequence (never from the store's own texts): skip a byte.
    ++in_ptr;
    --in_left;
  }
  iconv_close(cd);
  // `out_left` is the unused rest of the buffer; taking it off leaves just the bytes written.
  out.resize(out.size() - out_left);
  return out;
}

std::string FieldText(const std::u16string& text) {
  return platform::Utf16ToUtf8(text);
}

}  // namespace

platform::DatabaseInfo HistoryDatabaseInfo() {
  platform::DatabaseInfo info;
  info.name = std::string(kHistoryDatabase);
  info.type = 0;
  // The position in this list is the number passed to `Open`, so it must agree with the values of
  // `HistoryOrder`; reordering one without the other would mix up the sorts.
  info.sort_orders = {
      {{kTextId, kNodeId, kTimeId}},  // SORT BY WARNING, and the writing order
      {{kNodeId, kTextId, kTimeId}},  // SORT BY NODE ID
      {{kTimeId, kTextId, kNodeId}},  // SORT BY DATE/TIME and the export
  };
  return info;
}

// Opened only for that effect and closed again on return. A failure is logged and start-up goes
// on.
void PrepareShutdownHistory() {
  std::optional<platform::RecordStore> store = TheStore();
  if (!store) return;
  // Opening creates the database when it is missing.
  const auto db = store->Open(static_cast<std::size_t>(HistoryOrder::kByWarning), false);
  if (!db) Log("cannot prepare " + store->path() + ": " + db.status().ToString());
}

// The text is stored as it reads now and is not looked up again for the list. The node is stored
// by name, so the hex digits that open the text are what `HelpPairOf` later gets the numbers from.
void RecordShutdownEntry(int node, int warning, const platform::LocalTime& now) {
  std::optional<platform::RecordStore> store = TheStore();
  if (!store) return;
  platform::Record record = {
      platform::Property::Text(kTextProperty, FieldText(GetWarningText(node, warning))),
      platform::Property::Text(kNodeProperty, std::string(common::ShutdownNodeName(node))),
      platform::Property::FileTime(kTimeProperty, platform::ToFileTime(now)),
  };
  if (const platform::Status written = store->Append(record); !written) {
    Log("shutdown of node " + std::to_string(node) + " warning " + std::to_string(warning) +
        " not recorded: " + written.ToString());
  }
}

// Returns 0 for an empty history and also when the store cannot be opened or read.
std::size_t ReadHistoryCount() {
  std::optional<platform::RecordStore> store = TheStore();
  if (!store) return 0;
  const auto db = store->Open(static_cast<std::size_t>(HistoryOrder::kByWarning), false);
  if (!db) return 0;
  const platform::Result<platform::DatabaseInfo> info = (*db)->ReadInfo();
  return info ? info->record_count : 0;
}

std::vector<HistoryRow> ReadHistory(HistoryOrder order, std::size_t count) {
  std::vector<HistoryRow> rows;
  std::optional<platform::RecordStore> store = TheStore();
  if (!store) return rows;
  auto db = store->Open(static_cast<std::size_t>(order), true);
  if (!db) {
    Log("cannot open the history: " + db.status().ToString());
    return rows;
  }
  if (!(*db)->SeekFirst()) return rows;
  // The limit holds for every caller, whatever count it asks for.
  count = std::min(count, kMaxHistoryRows);
  for (std::size_t i = 0; i < count; ++i) {
    // Nothing in the loop steps to the next record: it relies on a store opened this way moving on
    // after each read.
    platform::Result<platform::Record> record = (*db)->ReadCurrent();
    if (!record) {
      // Running out of records is the normal end and is not logged. After any other error the rows
      // read so far are still returned.
      if (record.code() != platform::kErrorNoMoreItems) {
        Log("history read stopped at record " + std::to_string(i) + ": " +
            record.status().ToString());
      }
      break;
    }
    HistoryRow row;
    // A property missing from the record leaves its field as the new row had it; the row is kept.
    if (const platform::Property* p = platform::FindProperty(*record, kTextId)) {
      row.text = platform::Utf8ToUtf16(p->text);
    }
    if (const platform::Property* p = platform::FindProperty(*record, kNodeId)) {
      row.node = platform::Utf8ToUtf16(p->text);
    }
    if (const platform::Property* p = platform::FindProperty(*record, kTimeId)) {
      row.time = platform::FromFileTime(p->file_time);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::u16string> ListCells(const HistoryRow& row) {
  return {Cut(row.text, kListTextUnits), Cut(row.node, kListNodeUnits),
          Cut(Ascii(platform::FormatLocalTime(row.time, kDatePicture)), kListStampUnits),
          Cut(Ascii(platform::FormatLocalTime(row.time, kTimePicture)), kListStampUnits)};
}

// Two hex digits for the node, then two for the warning: "1A03" gives node 1 * 16 + 10 = 26 and
// warning 3. Digits beyond the end count as 0, so an empty text gives 0 and 0.
HelpPair HelpPairOf(std::u16string_view text) {
  const auto digit = [&](std::size_t i) { return i < text.size() ? HexDigit(text[i]) : 0; };
  return {digit(0) * 16 + digit(1), digit(2) * 16 + digit(3)};
}

// A language number not listed gets the Western code page.
std::string_view ExportCodePage(int language) {
  switch (language) {
    case 2:   // Czech
    case 7:   // Hungarian
    case 8:   // Polish
    case 10:  // Romanian
      return "WINDOWS-1250";
    case 1:   // Bulgarian
    case 11:  // Russian
      return "WINDOWS-1251";
    default:
      return "WINDOWS-1252";
  }
}

// A missing volume is returned as an error and not taken for an empty history, so the caller can
// report it.
platform::Status ClearShutdownHistory() {
  std::optional<platform::RecordStore> store = TheStore();
  if (!store) return platform::Status(platform::kErrorPathNotFound, "no history volume");
  return store->Clear();
}

// Writes one line per row, `text;node;date;time;`. Fields are converted one at a time, so the
// length limit applies to each and not to the line. A code page without a converter ends the
// export at the first field; without rows the result is an empty text.
platform::Result<std::string> ExportText(const std::vector<HistoryRow>& rows,
                                         std::string_view code_page) {
  std::string out;
  for (const HistoryRow& row : rows) {
    const std::string fields[] = {
        FieldText(row.text) + ";",
        FieldText(row.node) + ";",
        platform::FormatLocalTime(row.time, kDatePicture) + ";",
        platform::FormatLocalTime(row.time, kTimePicture) + ";\n",
    };
    for (const std::string& field : fields) {
      platform::Result<std::string> converted = Convert(field, code_page);
      if (!converted) return converted.status();
      out += *converted;
    }
  }
  return out;
}

namespace {

// What the operator is told when the store cannot be read for an export;
// nothing when it can.
std::u16string ExportStoreProblem() {
  // `ReadHistory` returns no rows both for an empty store and for one it cannot open, so the store
  // is tried here first to give the operator a reason.
  std::optional<platform::RecordStore> store = TheStore();
  if (!store) return u"ERROR: CeMountDBVol failed (3)";
  const auto volume = store->Mount();
  if (!volume) {
    return Ascii("ERROR: CeMountDBVol failed (" + std::to_string(volume.code()) + ")");
  }
  const auto db =
      (*volume)->Open(kHistoryDatabase, static_cast<std::size_t>(HistoryOrder::kByDateTime), true);
  if (db) return {};
  switch (db.code()) {
    case platform::kErrorNotEnoughMemory:
      return u"NOT ENOUGHT MEMORY!";
    case platform::kErrorInvalidParameter:
      return u"INVALID PARAMETER!";
    case platform::kErrorFileNotFound:
      return u"FILE NOT FOUND!";
    default:
      return Ascii("ERROR: Handler (" + std::to_string(db.code()) + ")");
  }
}

}  // namespace

// Checks the store, reads the rows, converts them and writes the file, stopping at the first step
// that fails. Only a store problem carries a message; a failed conversion or write is logged.
ExportOutcome ExportShutdownHistory(std::size_t count) {
  if (std::u16string problem = ExportStoreProblem(); !problem.empty()) {
    return {false, std::move(problem)};
  }
  // The file keeps the store's order, while the screen inserts each row at the top and so lists
  // them the other way round.
  const std::vector<HistoryRow> rows = ReadHistory(HistoryOrder::kByDateTime, count);
  const platform::Result<std::string> text =
      ExportText(rows, ExportCodePage(lang::CurrentLanguage()));
  if (!text) {
    Log("export not written: " + text.status().ToString());
    return {false, {}};
  }
  const std::vector<std::uint8_t> bytes(text->begin(), text->end());
  if (const platform::Status written =
          platform::ProgramFs().WriteWholeFile(kHistoryExportFile, bytes);
      !written) {
    Log("export not written to " + std::string(kHistoryExportFile) + ": " + written.ToString());
    return {false, {}};
  }
  return {true, {}};
}

}  // namespace warnings
