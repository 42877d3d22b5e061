#include "remote/log_csv.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "logs/graph_log.h"
#include "logs/log_files.h"
#include "logs/long_term_log.h"
#include "logs/short_term_log.h"
#include "platform/record_store.h"
#include "platform/utf.h"
#include "remote/csv.h"
#include "warnings/shutdown_history.h"

namespace remote {

namespace {

// The columns the two sample logs share after the time stamp; bytes 0-9 are
// also the long-term record's.
const std::vector<std::string> kValueColumns = {
    "dryer_temperature_F",     "grain_temperature_in_F", "moisture_in_percent",
    "grain_temperature_out_F", "moisture_out_percent",
};

int Signed16(const std::uint8_t* at) {
  return static_cast<std::int16_t>((at[0] << 8) | at[1]);
}

std::string Tenths(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%d.%d", value < 0 ? "-" : "", std::abs(value) / 10,
                std::abs(value) % 10);
  return text;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string IsoTime(const platform::LocalTime& t) {
  return std::to_string(t.year) + "-" + TwoDigits(t.month) + "-" + TwoDigits(t.day) + "T" +
         TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

// Bytes 0-9: the dryer temperature in whole degrees, then four values in
// tenths.
std::vector<std::string> ProcessValues(const std::uint8_t* record) {
  std::vector<std::string> fields = {std::to_string(Signed16(record))};
  for (int at = 2; at < 10; at += 2) fields.push_back(Tenths(Signed16(record + at)));
  return fields;
}

std::string Header(std::vector<std::string> first, const std::vector<std::string>& last) {
  first.insert(first.end(), kValueColumns.begin(), kValueColumns.end());
  first.insert(first.end(), last.begin(), last.end());
  return CsvLine(first);
}

// The whole records of `file`; a cut tail or a failed read is refused.
std::optional<std::vector<std::uint8_t>> ReadWhole(const platform::PanelFs& fs,
                                                   const logs::LogFile& file, std::size_t record,
                                                   Problems& problems) {
  std::vector<std::uint8_t> bytes(logs::WholeRecords(file.size, record));
  auto opened = fs.OpenForRead(file.path);
  if (!opened) {
    problems.Refuse(file.path + ": cannot be opened: " + opened.status().ToString());
    return std::nullopt;
  }
  if (const platform::Status read = logs::ReadAt(*opened, 0, bytes); !read) {
    problems.Refuse(file.path + ": cannot be read: " + read.ToString());
    return std::nullopt;
  }
  if (bytes.size() != file.size) {
    problems.Refuse(file.path + ": ends in a cut record (" + std::to_string(file.size % record) +
                    " bytes left out)");
  }
  return bytes;
}

// Files whose names are dated, oldest first.
void SortByName(std::vector<logs::LogFile>& files) {
  std::sort(files.begin(), files.end(),
            [](const logs::LogFile& a, const logs::LogFile& b) { return a.path < b.path; });
}

// The records of one log file, with the file's own name, which dates it.
struct LogRecords {
  std::string file_name;
  std::vector<std::uint8_t> bytes;
};

// Every file of a dated log, oldest first. The order comes from the names,
// which carry the moment each file was made: a copy on a flash drive has
// new creation times.
std::vector<LogRecords> ReadDatedLog(const platform::PanelFs& fs, const std::string& folder,
                                     std::string_view pattern, Problems& problems) {
  std::vector<logs::LogFile> files = logs::SnapshotLog(fs, folder, pattern);
  SortByName(files);
  std::vector<LogRecords> logs;
  for (const logs::LogFile& file : files) {
    std::optional<std::vector<std::uint8_t>> bytes =
        ReadWhole(fs, file, logs::kSampleBytes, problems);
    if (!bytes) continue;
    logs.push_back({file.path.substr(folder.size() + 1), std::move(*bytes)});
  }
  if (files.empty()) problems.Note("no files " + folder + "\\" + std::string(pattern));
  return logs;
}

// The year and month in a name "<prefix>yy_MM_dd_HH_mm_ss.DAT".
struct FileDate {
  int year = 2000;
  int month = 1;
};
FileDate DateOfName(const std::string& name, std::size_t prefix) {
  FileDate date;
  int yy = 0;
  if (std::sscanf(name.c_str() + prefix, "%2d_%2d", &yy, &date.month) == 2) date.year += yy;
  return date;
}

// The sample records carry month and day; the year is the file's, one more
// for samples past a new year.
std::string SampleCsv(const std::vector<LogRecords>& files, std::size_t prefix) {
  std::string csv = Header({"time"}, {"meter_rolls_percent"});
  for (const LogRecords& file : files) {
    const FileDate date = DateOfName(file.file_name, prefix);
    for (std::size_t at = 0; at < file.bytes.size(); at += logs::kSampleBytes) {
      const std::uint8_t* r = file.bytes.data() + at;
      const int year = r[16] < date.month ? date.year + 1 : date.year;
      std::vector<std::string> fields = {IsoTime({year, r[16], r[17], r[13], r[14], r[15]})};
      for (std::string& value : ProcessValues(r)) fields.push_back(std::move(value));
      fields.push_back(std::to_string(r[11]));
      csv += CsvLine(fields);
    }
  }
  return csv;
}

}  // namespace

std::string ShortTermCsv(const platform::PanelFs& fs, Problems& problems) {
  return SampleCsv(ReadDatedLog(fs, logs::ShortTermFolder(fs), logs::kShortTermPattern, problems),
                   std::string_view(logs::kShortTermPrefix).size());
}

std::string GraphCsv(const platform::PanelFs& fs, Problems& problems) {
  return SampleCsv(ReadDatedLog(fs, logs::kGraphFolder, logs::kGraphPattern, problems),
                   std::string_view(logs::kGraphPrefix).size());
}

// The record holds the time of day only: the file is one stretch of
// discharging, so the time column is an ISO 8601 time without a date. The
// copies that SEND left on the flash drive (the fs's drive, when it has one)
// come first, in the order of their dated names: each is an older part of
// the log, deleted from the panel after it was copied.
std::string LongTermCsv(const platform::PanelFs& fs, Problems& problems) {
  std::string csv = Header({"time_of_day"}, {"meter_roll_speed", "log_aux"});
  constexpr std::size_t kRecord = std::tuple_size_v<shell::LongTermRecord>;
  std::vector<logs::LogFile> files;
  if (!fs.UsbDir().empty()) {
    const std::string drive = logs::kFlashDrive;
    auto copies = fs.FindFiles(drive + "\\" + logs::kCopyPrefix + "??_??_??_??_??_??.DAT");
    for (const platform::FileInfo& info : copies ? *copies : std::vector<platform::FileInfo>{}) {
      if (!info.is_folder) files.push_back({drive + "\\" + info.name, info.size, 0});
    }
    SortByName(files);
  }
  if (auto attributes = fs.GetAttributes(logs::kLongTermFile)) {
    files.push_back({logs::kLongTermFile, attributes->size, 0});
  }
  if (files.empty()) problems.Note(std::string("no file ") + logs::kLongTermFile);
  for (const logs::LogFile& file : files) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadWhole(fs, file, kRecord, problems);
    if (!bytes) continue;
    for (std::size_t at = 0; at < bytes->size(); at += kRecord) {
      const std::uint8_t* r = bytes->data() + at;
      std::vector<std::string> fields = {TwoDigits(r[13]) + ":" + TwoDigits(r[14]) + ":" +
                                         TwoDigits(r[15])};
      for (std::string& value : ProcessValues(r)) fields.push_back(std::move(value));
      fields.push_back(Tenths(Signed16(r + 10)));
      fields.push_back(std::to_string(r[12]));
      csv += CsvLine(fields);
    }
  }
  return csv;
}

std::string HistoryCsv(const platform::PanelFs& fs, Problems& problems) {
  std::string csv = CsvLine({"time", "node", "warning"});
  if (!fs.Exists(warnings::kHistoryVolume)) {
    problems.Note("no file " + std::string(warnings::kHistoryVolume));
    return csv;
  }
  // A store that mounts but is damaged still gives the records before the
  // damage; one that does not mount gives none.
  auto host = fs.HostPath(warnings::kHistoryVolume);
  if (!host) {
    problems.Refuse(std::string(warnings::kHistoryVolume) + ": " + host.status().ToString());
    return csv;
  }
  platform::RecordStore store(host->string(), warnings::HistoryDatabaseInfo(),
                              [](const std::string&) {});
  auto volume = store.Mount();
  if (!volume) {
    problems.Refuse(std::string(warnings::kHistoryVolume) + ": " + volume.status().ToString());
    return csv;
  }
  if (const platform::Status checked = (*volume)->Check(); !checked) {
    problems.Refuse(std::string(warnings::kHistoryVolume) + ": damaged: " + checked.ToString());
  }
  volume->reset();
  const std::size_t stored = warnings::ReadHistoryCount();
  const std::vector<warnings::HistoryRow> rows =
      warnings::ReadHistory(warnings::HistoryOrder::kByDateTime, warnings::kMaxHistoryRows);
  if (rows.size() < stored) {
    problems.Refuse("the shutdown history holds " + std::to_string(stored) + " records, " +
                    std::to_string(rows.size()) + " could be read");
  }
  for (const warnings::HistoryRow& row : rows) {
    csv += CsvLine(
        {IsoTime(row.time), platform::Utf16ToUtf8(row.node), platform::Utf16ToUtf8(row.text)});
  }
  return csv;
}

}  // namespace remote
