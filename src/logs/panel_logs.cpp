/*
 * Passes each call of the shell on to the matching log, adding the program's file system and
 * clock. The fill level and the drying flag are kept here between calls.
 */
#include "logs/panel_logs.h"

#include "logs/data_logger_setup.h"
#include "logs/graph_log.h"
#include "logs/long_term_log.h"
#include "logs/short_term_log.h"

namespace logs {

void PanelDataLogs::MeasureLongTermFill() {
  const int percent = MeasureLongTerm(platform::ProgramFs());
  // A failed measurement returns -1, and the last known level is then kept.
  if (percent >= 0) percent_ = percent;
}

void PanelDataLogs::AddLongTermRecord(const shell::LongTermRecord& record) {
  (void)LongTermAppend(platform::ProgramFs(), record, active_, percent_);
  // Redraws whatever the append returned, since percent_ may have changed without a write.
  RedrawLogStatus();
}

void PanelDataLogs::AddShortTermRecord(const shell::ShortTermRecord& record) {
  (void)AppendSample(platform::ProgramFs(), record, platform::ProgramClock().Local());
}

int PanelDataLogs::AddGraphRecord(const shell::ShortTermRecord& record) {
  (void)GraphAppend(platform::ProgramFs(), record, platform::ProgramClock().Local());
  return kGraphIntervalSeconds;
}

void PanelDataLogs::RedrawLogStatus() {
  RefreshDataLoggerSetup();
}

std::shared_ptr<shell::DataLogs> MakeDataLogs() {
  return std::make_shared<PanelDataLogs>();
}

}  // namespace logs
