// The long-term data log: one 16-byte record every 12 seconds while the
// dryer discharges and its data logger is on, in a single file that stops
// growing at 5 MiB. Technicians copy it to a flash drive under a dated name.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/panel_fs.h"
#include "shell/log_records.h"

namespace logs {

inline constexpr std::uint64_t kLongTermLimit = 5242880;
inline constexpr char kLongTermFolder[] = "\\Hard Disk\\DataLog";
inline constexpr char kLongTermFile[] = "\\Hard Disk\\DataLog\\LongTermDataLog.dat";
// Where SEND looks for the flash drive, and the start of the copy's name.
inline constexpr char kFlashDrive[] = "\\Hard Disk2";
inline constexpr char kCopyPrefix[] = "LongTermDataLog";

// What LongTermAppend did.
enum class AppendResult : std::uint8_t {
  kWritten = 0,
  kNotActive = 1,  // the dryer does not discharge
  kOpenFailed = 2,
  kFull = 4,
};

// How full a file of `size` bytes is, in whole percent (100 at the limit).
int FillPercent(std::uint64_t size);

// Appends `record` while `active`; `percent` gets the fill level found
// before the write, in every case but kOpenFailed.
AppendResult LongTermAppend(const platform::PanelFs& fs, const shell::LongTermRecord& record,
                            bool active, int& percent);

// The logger-off path: makes the folder and the file when missing and
// returns the fill level, or -1 when the file cannot be opened.
int MeasureLongTerm(const platform::PanelFs& fs);

// The copy's name on the flash drive, "LongTermDataLogyy_MM_dd_HH_mm_ss.DAT".
std::string LongTermCopyName(const platform::LocalTime& now);

}  // namespace logs
