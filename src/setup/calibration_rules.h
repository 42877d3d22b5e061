// The rules of the moisture sensor calibration (223), the unload bushels
// setup (226) and the time and date (199) dialogs, apart from their windows.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "link/link_state.h"
#include "platform/clock.h"
#include "platform/status.h"

namespace setup {

// The four offsets, signed 16-bit high byte first, in tenths.
enum class SensorOffset : std::uint8_t {
  kWetMoisture,
  kDryMoisture,
  kWetTemperature,
  kDryTemperature
};
inline constexpr int kSensorOffsetCount = 4;
inline constexpr int kOffsetLimit = 100;  // -10.0 .. +10.0

class SensorCalibration {
 public:
  // Opening: the requests start from the status copy.
  explicit SensorCalibration(dryer_link::LinkState& state);
  int Offset(SensorOffset which) const;
  // Up / Down: +1 up to 100, -1 down to -100 on the request.
  void Step(SensorOffset which, int delta);
  // ACCEPT: the offsets whose request differs from the status copy go out.
  void Accept();

 private:
  dryer_link::LinkState& state_;
};

// "%3.1f" of an offset in tenths.
std::string OffsetText(int tenths);
// "15.2" of a reading in tenths, taken as unsigned 16-bit; the whole part
// at least `width` characters wide (moistures are shown with two).
std::string TenthsText(int tenths, int width = 0);

class BushelsSetup {
 public:
  static constexpr int kLowest = 50;
  static constexpr int kHighest = 150;

  explicit BushelsSetup(dryer_link::LinkState& state);
  int multiplier() const;
  void Step(int delta);
  // ACCEPT: item 49 when the multiplier differs from `bph_cal`.
  void Accept();
  // CLEAR answered yes: bit 3 of the meter roll command byte (the other
  // bits as they are) asks the dryer to zero the counter.
  void ZeroCounter();
  // The total shown: `bushel_seconds` / 3600.
  std::uint32_t TotalBushels() const;

 private:
  dryer_link::LinkState& state_;
};

// The time and date dialog's working record: the hour as 1..12 with AM/PM.
class ClockEdit {
 public:
  explicit ClockEdit(const platform::LocalTime& now);

  int month() const { return time_.month; }
  int day() const { return time_.day; }
  int year() const { return time_.year; }
  int day_of_week() const { return time_.day_of_week; }
  int hour12() const { return hour12_; }
  int minute() const { return time_.minute; }
  bool am() const { return am_; }

  // Each wraps within its range; the day stays within the month's length
  // (leap years included) as month or year change.
  void StepMonth(int delta);
  void StepDay(int delta);
  void StepYear(int delta);
  void StepDayOfWeek(int delta);
  void StepHour(int delta);
  void StepMinute(int delta);
  void SetAm(bool am) { am_ = am; }

  // The edited record, 24-hour, seconds and milliseconds as read.
  platform::LocalTime Result() const;

 private:
  void KeepDayInMonth();

  platform::LocalTime time_;
  int hour12_;
  bool am_;
};

int DaysInMonth(int year, int month);

// ACCEPT: sets the program clock; the failure when it refused.
platform::Status SetPanelClock(const ClockEdit& edit);

}  // namespace setup
