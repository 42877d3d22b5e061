/*
 * Keeps the single long-term file and reports how full it is. Both entry points open it through
 * OpenLog, which creates what is missing, so even a mere measurement leaves a file behind.
 */
#include "logs/long_term_log.h"

#include "logs/log_files.h"

namespace logs {

namespace {

// Opens (creating) the log file exclusively, after its folder.
platform::Result<platform::File> OpenLog(const platform::PanelFs& fs) {
  // Opening can create the file but not its folder, so the folder comes first.
  if (platform::Status made = fs.CreateFolder(kLongTermFolder); !made.ok()) return made;
  platform::OpenOptions options;
  options.write = true;
  options.exclusive = true;
  options.disposition = platform::Disposition::kOpenAlways;
  return fs.Open(kLongTermFile, options);
}

}  // namespace

int FillPercent(std::uint64_t size) {
  if (size >= kLongTermLimit) return 100;
  const double free_share =
      static_cast<double>(kLongTermLimit - size) * 100.0 / static_cast<double>(kLongTermLimit);
  // The cast drops the fraction, so one record short of the limit still gives 99, and 100 means
  // the limit is reached.
  return static_cast<int>(100.0 - free_share);
}

AppendResult LongTermAppend(const platform::PanelFs& fs, const shell::LongTermRecord& record,
                            bool active, int& percent) {
  auto file = OpenLog(fs);
  if (!file) return AppendResult::kOpenFailed;
  auto size = file->Size();
  if (!size) return AppendResult::kOpenFailed;
  // The level is taken from whole records, leaving out a torn tail that the write will cover.
  const std::uint64_t whole = WholeRecords(*size, record.size());
  percent = FillPercent(whole);
  // Tested before `active`, so a full log is reported even while the dryer is idle.
  if (percent >= 100) return AppendResult::kFull;
  if (!active) return AppendResult::kNotActive;
  if (!file->Seek(static_cast<std::int64_t>(whole)).ok() || !file->Write(record).ok()) {
    return AppendResult::kOpenFailed;
  }
  return AppendResult::kWritten;
}

int MeasureLongTerm(const platform::PanelFs& fs) {
  auto file = OpenLog(fs);
  if (!file) return -1;
  auto size = file->Size();
  if (!size) return -1;
  return FillPercent(*size);
}

std::string LongTermCopyName(const platform::LocalTime& now) {
  return DatedFileName(kCopyPrefix, now);
}

}  // namespace logs
