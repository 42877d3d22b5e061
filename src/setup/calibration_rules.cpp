/*
 * Keeps the values behind the calibration, bushels and clock dialogs, with the limits and
 * conversions they need. Offsets and the bushel multiplier are edited in the link's request slots,
 * loaded by the constructors, and Accept commits those that differ from the status copy. ClockEdit
 * works on its own copy of the time and holds the hour in 12-hour form until Result joins it with
 * the AM flag.
 */
#include "setup/calibration_rules.h"

#include <algorithm>
#include <cstdio>

#include "link/command_items.h"
#include "link/setting_editor.h"
#include "link/status_frame.h"

namespace setup {

namespace f = dryer_link;

namespace {

// Says where an offset lives: a field and the index of its 16-bit element within it.
struct OffsetPlace {
  f::Field field;
  int index;
};

// By SensorOffset: wet moisture is the second half of `sensor_cal_a`, dry
// moisture the first; the same for the temperatures in `sensor_cal_b`.
constexpr std::array<OffsetPlace, kSensorOffsetCount> kOffsetPlaces = {{
    {f::kSensorCalA, 1},
    {f::kSensorCalA, 0},
    {f::kSensorCalB, 1},
    {f::kSensorCalB, 0},
}};

// Wraps `value` + `delta` into first..last.
int Wrap(int value, int delta, int first, int last) {
  // The added span keeps the remainder from going negative: minute 0 stepped by -1 in 0..59 gives
  // (-1 + 60) % 60 = 59. Month 12 stepped by 1 in 1..12 gives 1 + 0 = 1.
  const int span = last - first + 1;
  return first + ((value - first + delta) % span + span) % span;
}

// Joins two slots, high byte first, and reads them as signed: 0xFF and 0xFB make -5, which is
// -0.5.
std::int16_t RequestedOffset(const f::LinkState& state, const OffsetPlace& p) {
  const int at = p.field.At(p.index);
  return static_cast<std::int16_t>((state.requested.Get(at) << 8) | state.requested.Get(at + 1));
}

// The inverse of RequestedOffset; both must keep the same byte order.
void SetRequestedOffset(f::LinkState& state, const OffsetPlace& p, int value) {
  const int at = p.field.At(p.index);
  const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
  state.requested.Set(at, static_cast<std::uint8_t>(bits >> 8));
  state.requested.Set(at + 1, static_cast<std::uint8_t>(bits & 0xFF));
}

}  // namespace

SensorCalibration::SensorCalibration(f::LinkState& state) : state_(state) {
  for (const OffsetPlace& p : kOffsetPlaces) {
    // Only the low 16 bits are stored, so the sign survives in the bit pattern.
    SetRequestedOffset(state_, p, static_cast<int>(f::StartValue(state_, p.field, p.index)));
  }
}

int SensorCalibration::Offset(SensorOffset which) const {
  return RequestedOffset(state_, kOffsetPlaces[static_cast<int>(which)]);
}

void SensorCalibration::Step(SensorOffset which, int delta) {
  const OffsetPlace& p = kOffsetPlaces[static_cast<int>(which)];
  // Clamped before it is stored, so a step past either limit leaves the offset at that limit.
  SetRequestedOffset(state_, p,
                     std::clamp(RequestedOffset(state_, p) + delta, -kOffsetLimit, kOffsetLimit));
}

void SensorCalibration::Accept() {
  const f::StatusSnapshot s = state_.status.Snapshot();
  for (const OffsetPlace& p : kOffsetPlaces) {
    const int request = RequestedOffset(state_, p);
    // An offset that already matches the status is not sent.
    if (request != s.Value(p.field, p.index)) f::CommitValue(state_, p.field, request, p.index);
  }
}

std::string OffsetText(int tenths) {
  char text[16];
  std::snprintf(text, sizeof text, "%3.1f", tenths * 0.1);
  return text;
}

std::string TenthsText(int tenths, int width) {
  // Taken as unsigned 16 bits, unlike OffsetText, which handles negative tenths. A value of 153
  // splits into 15 and 3; `width` pads only the whole part.
  const auto value = static_cast<std::uint16_t>(tenths);
  char text[16];
  std::snprintf(text, sizeof text, "%*d.%1d", width, value / 10, value % 10);
  return text;
}

BushelsSetup::BushelsSetup(f::LinkState& state) : state_(state) {
  state_.requested.Set(f::kBphCal.offset,
                       static_cast<std::uint8_t>(f::StartValue(state_, f::kBphCal)));
}

int BushelsSetup::multiplier() const {
  return state_.requested.Get(f::kBphCal.offset);
}

void BushelsSetup::Step(int delta) {
  // The clamp works on an int, before the cast to a byte, so a step below the lowest value cannot
  // wrap round to a high one.
  state_.requested.Set(f::kBphCal.offset, static_cast<std::uint8_t>(
                                              std::clamp(multiplier() + delta, kLowest, kHighest)));
}

void BushelsSetup::Accept() {
  if (multiplier() != state_.status.Byte(f::kBphCal.offset)) {
    f::CommitValue(state_, f::kBphCal, multiplier());
  }
}

void BushelsSetup::ZeroCounter() {
  // Asks through a bit of the mode field; the total itself is not written here.
  f::CommitBits(state_, f::kMrAdjustMode, f::kMrAdjustZeroBushels, f::kMrAdjustZeroBushels);
}

std::uint32_t BushelsSetup::TotalBushels() const {
  // Turns the raw count into whole bushels and drops the remainder: 9000 gives 2. The unsigned
  // cast comes first, so a count with its top bit set does not turn negative.
  return static_cast<std::uint32_t>(state_.status.Value(f::kBushelSeconds)) / 3600;
}

// `month` must be 1 to 12, as it indexes the table. February has 29 days in 2000 and 2024 but 28
// in 2100.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

ClockEdit::ClockEdit(const platform::LocalTime& now) : time_(now) {
  am_ = now.hour < 12;
  // Hours 0 and 12 both become 12 and are told apart by `am_`; 13 becomes 1 PM.
  hour12_ = now.hour % 12 == 0 ? 12 : now.hour % 12;
}

// Keeps the date real after a month or year step: 31 January moved to February becomes 28 or 29.
// The old day is not remembered, so stepping back does not restore 31.
void ClockEdit::KeepDayInMonth() {
  time_.day = std::min(time_.day, DaysInMonth(time_.year, time_.month));
}

void ClockEdit::StepMonth(int delta) {
  time_.month = Wrap(time_.month, delta, 1, 12);
  KeepDayInMonth();
}

void ClockEdit::StepDay(int delta) {
  time_.day = Wrap(time_.day, delta, 1, DaysInMonth(time_.year, time_.month));
}

void ClockEdit::StepYear(int delta) {
  // 2050 steps up to 2000. The day is then checked, since 29 February may not exist in the new
  // year.
  time_.year = Wrap(time_.year, delta, 2000, 2050);
  KeepDayInMonth();
}

void ClockEdit::StepDayOfWeek(int delta) {
  // Stepped on its own; it is not worked out from the date, and date steps do not move it.
  time_.day_of_week = Wrap(time_.day_of_week, delta, 0, 6);
}

void ClockEdit::StepHour(int delta) {
  // Passing 12 does not change the AM flag: 11 AM stepped up is 12 AM, not noon.
  hour12_ = Wrap(hour12_, delta, 1, 12);
}

void ClockEdit::StepMinute(int delta) {
  time_.minute = Wrap(time_.minute, delta, 0, 59);
}

// Until this point `time_.hour` still holds the opening hour, so it is replaced here. 12 AM gives
// 0, 12 PM gives 12 and 3 PM gives 15.
platform::LocalTime ClockEdit::Result() const {
  platform::LocalTime t = time_;
  if (am_) {
    t.hour = hour12_ == 12 ? 0 : hour12_;
  } else {
    t.hour = hour12_ == 12 ? 12 : hour12_ + 12;
  }
  return t;
}

// Hands the clock's own status back, so the caller can tell the operator why a change failed.
platform::Status SetPanelClock(const ClockEdit& edit) {
  return platform::ProgramClock().SetLocal(edit.Result());
}

}  // namespace setup
