/*
 * Turns an unload rate in percent into bushels per hour and words the note on what the figure
 * rests on. CapacityOf extracts the needed status values once, and the other functions work from
 * that copy alone.
 */
#include "setup/unload_rates.h"

#include <cstdio>

#include "platform/utf.h"
#include "setup/dryer_build.h"

namespace setup {

namespace f = dryer_link;

namespace {

// Bushels per hour per foot of dryer at full speed, by metering roll size.
constexpr double kFourInchBushelsPerFoot = 129.6;
constexpr double kSevenInchBushelsPerFoot = 140.62021;

}  // namespace

MeteringCapacity CapacityOf(const f::StatusSnapshot& s) {
  return {s.Byte(f::kDryerLengthCode), s.Byte(f::kDryerTypeSwitches), HasFourInchMeterRolls(s)};
}

// Steps by length code: 5 gives 4000, 6 gives 6400, 7 and 8 give 7000, and anything higher 8000.
int QxCapacity(int length_code) {
  if (length_code <= 3) return 3000;
  if (length_code <= 5) return 4000;
  if (length_code == 6) return 6400;
  if (length_code <= 8) return 7000;
  return 8000;
}

// The Qx bit selects a fixed capacity, so 50 percent at code 6 is 3200. Otherwise length counts:
// 10 feet at 50 percent with four inch rolls gives 648. An unknown length gives 0.
double BushelsPerHour(const MeteringCapacity& c, int percent) {
  const double fraction = percent * 0.01;
  if ((c.dryer_type_switches & f::kTypeQxSeries) != 0) return fraction * QxCapacity(c.length_code);
  const double per_foot = c.four_inch_rolls ? kFourInchBushelsPerFoot : kSevenInchBushelsPerFoot;
  return DryerLengthFeet(c.length_code).value_or(0) * fraction * per_foot;
}

std::u16string BushelsPerHourText(const MeteringCapacity& c, int percent) {
  const bool qx = (c.dryer_type_switches & f::kTypeQxSeries) != 0;
  // Tested first so that an unknown length reads "--" and not 0; Qx figures do not need the length
  // in feet.
  if (!qx && !DryerLengthFeet(c.length_code)) return u"--";
  char text[32];
  std::snprintf(text, sizeof text, "%0.0f", BushelsPerHour(c, percent));
  return platform::Utf8ToUtf16(text);
}

// The port bit is tested before the Qx bit, and with neither set the note is empty.
std::u16string CapacityNote(const MeteringCapacity& c) {
  char text[64] = "";
  if ((c.dryer_type_switches & f::kTypePort) != 0) {
    const std::optional<int> feet = DryerLengthFeet(c.length_code);
    if (feet) {
      std::snprintf(text, sizeof text, "*Based upon %dft dryer @ 17.5 RPM.", *feet);
    } else {
      std::snprintf(text, sizeof text, "*Based upon --ft dryer @ 17.5 RPM.");
    }
  } else if ((c.dryer_type_switches & f::kTypeQxSeries) != 0) {
    std::snprintf(text, sizeof text, "*Based upon %d BPH capacity.", QxCapacity(c.length_code));
  }
  return platform::Utf8ToUtf16(text);
}

}  // namespace setup
