// The data logs as the shell's second tick drives them: the short-term,
// long-term and graph logs on the program's file system and clock.
#pragma once

#include <memory>

#include "shell/plug_ins.h"

namespace logs {

class PanelDataLogs : public shell::DataLogs {
 public:
  void MeasureLongTermFill() override;
  void AddLongTermRecord(const shell::LongTermRecord& record) override;
  int LongTermPercentFull() const override { return percent_; }
  void SetDryingActive(bool active) override { active_ = active; }
  void AddShortTermRecord(const shell::ShortTermRecord& record) override;
  int AddGraphRecord(const shell::ShortTermRecord& record) override;
  void RedrawLogStatus() override;

 private:
  int percent_ = 0;
  bool active_ = false;
};

std::shared_ptr<shell::DataLogs> MakeDataLogs();

}  // namespace logs
