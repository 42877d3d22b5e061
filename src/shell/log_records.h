// The sample records that the second tick builds from the status copy and
// hands to the data logs: 16 bytes for the long-term log, 18 for the
// short-term and graph logs. Values travel high byte first, as the logs
// store them.
#pragma once

#include <array>
#include <cstdint>

#include "link/status_copy.h"
#include "platform/clock.h"

namespace shell {

using LongTermRecord = std::array<std::uint8_t, 16>;
using ShortTermRecord = std::array<std::uint8_t, 18>;

// The dryer temperature in force: `temp_reading_0`, `_1` or `_2` as
// `temp_source` says; 0 for any other source.
int DryerTemperatureInForce(const dryer_link::StatusSnapshot& status);

// Bytes 0-1 the dryer temperature in force; 2-11 `grain_temp_in`,
// `moisture_in`, `grain_temp_out`, `moisture_out`, `mr_speed` as in the
// frame; 12 `log_aux`; 13-15 hour, minute, second.
LongTermRecord BuildLongTermRecord(const dryer_link::StatusSnapshot& status,
                                   const platform::LocalTime& now);

// Fills `record` for the short-term log: bytes 0-9 as the long-term record,
// 10 zero, 11 `mc_aux_4`, 12 left as it was, 13-15 hour, minute, second,
// 16 month, 17 day.
void FillShortTermRecord(const dryer_link::StatusSnapshot& status, const platform::LocalTime& now,
                         ShortTermRecord& record);

}  // namespace shell
