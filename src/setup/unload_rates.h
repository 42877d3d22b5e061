// The unload rate limits as the operator sees them: a percentage of the
// metering capacity and the bushels per hour it gives on this dryer.
#pragma once

#include <cstdint>
#include <string>

#include "link/status_copy.h"

namespace setup {

// What the bushels-per-hour figure depends on, read from the status copy.
struct MeteringCapacity {
  int length_code = 0;                   // `dryer_length_code`
  std::uint8_t dryer_type_switches = 0;  // PORT bit 7, QX SERIES bit 5
  bool four_inch_rolls = false;          // bit 1 of byte 183
};
MeteringCapacity CapacityOf(const dryer_link::StatusSnapshot& s);

// The bushels per hour of the QX series by length code: their metering
// does not scale with the length.
int QxCapacity(int length_code);

// Bushels per hour at `percent` of the metering capacity. A length code
// outside the table counts no length (0 bushels on a non-QX dryer).
double BushelsPerHour(const MeteringCapacity& c, int percent);
// The figure as the dialog shows it ("%0.0f"); "--" when the length is
// unknown.
std::u16string BushelsPerHourText(const MeteringCapacity& c, int percent);

// The note under each rate: what the figures are based on, or empty.
std::u16string CapacityNote(const MeteringCapacity& c);

// Both limits in percent; the maximum must stay above the minimum.
struct UnloadLimits {
  int maximum = 0;
  int minimum = 0;
  friend bool operator==(const UnloadLimits&, const UnloadLimits&) = default;
};
inline constexpr UnloadLimits kDefaultUnloadLimits{80, 10};
inline constexpr int kMostUnloadPercent = 100;

}  // namespace setup
