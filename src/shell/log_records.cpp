/*
 * Packs one status snapshot and the local time into the fixed byte layouts of the data logs. Both
 * builders start with the same ten bytes from FillCommonBytes and then add their own tail. Only
 * the temperature is chosen and encoded again; the other process values are copied byte for byte
 * from the frame.
 */
#include "shell/log_records.h"

#include "link/status_frame.h"

namespace shell {

namespace f = dryer_link;

int DryerTemperatureInForce(const f::StatusSnapshot& status) {
  switch (status.Byte(f::kTempSource.offset)) {
    case 0:
      return static_cast<int>(status.Value(f::kTempReading0));
    case 1:
      return static_cast<int>(status.Value(f::kTempReading1));
    case 2:
      return static_cast<int>(status.Value(f::kTempReading2));
    default:
      return 0;
  }
}

namespace {

// The five process values as the frame carries them, high byte first.
void CopyField(const f::StatusSnapshot& status, f::Field field, std::uint8_t* out) {
  // `out` needs room for two bytes; the frame's order is already the log's, so nothing is swapped.
  out[0] = status.Byte(field.offset);
  out[1] = status.Byte(field.offset + 1);
}

void FillCommonBytes(const f::StatusSnapshot& status, std::uint8_t* r) {
  // Cut to 16 bits, then split: 300 is 0x012C, so r[0] becomes 1 and r[1] becomes 44.
  const auto temperature = static_cast<std::uint16_t>(DryerTemperatureInForce(status));
  r[0] = static_cast<std::uint8_t>(temperature >> 8);
  r[1] = static_cast<std::uint8_t>(temperature);
  CopyField(status, f::kGrainTempIn, r + 2);
  CopyField(status, f::kMoistureIn, r + 4);
  CopyField(status, f::kGrainTempOut, r + 6);
  CopyField(status, f::kMoistureOut, r + 8);
}

}  // namespace

LongTermRecord BuildLongTermRecord(const f::StatusSnapshot& status,
                                   const platform::LocalTime& now) {
  LongTermRecord r{};
  FillCommonBytes(status, r.data());
  CopyField(status, f::kMrSpeed, r.data() + 10);
  r[12] = status.Byte(f::kLogAux.offset);
  r[13] = static_cast<std::uint8_t>(now.hour);
  r[14] = static_cast<std::uint8_t>(now.minute);
  r[15] = static_cast<std::uint8_t>(now.second);
  return r;
}

// Works in the caller's record because byte 12 is not written here and keeps the value the caller
// gave it.
void FillShortTermRecord(const f::StatusSnapshot& status, const platform::LocalTime& now,
                         ShortTermRecord& record) {
  FillCommonBytes(status, record.data());
  record[10] = 0;
  record[11] = status.Byte(f::kMcAux4.offset);
  record[13] = static_cast<std::uint8_t>(now.hour);
  record[14] = static_cast<std::uint8_t>(now.minute);
  record[15] = static_cast<std::uint8_t>(now.second);
  record[16] = static_cast<std::uint8_t>(now.month);
  record[17] = static_cast<std::uint8_t>(now.day);
}

}  // namespace shell
