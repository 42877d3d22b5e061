// What the status copy says about the dryer's build, as the setup screens
// read it: the length in feet, the QX series and PORT dryer types, the
// metering roll size switch. Codes arrive from the wire, so every table
// lookup checks its range: a code the panel does not know reads as unknown,
// never past the end of a table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "link/status_copy.h"

namespace setup {

// `dryer_length_code` 0 to 14 in feet.
inline constexpr std::array<int, 15> kDryerLengthFeet = {8,  10, 12, 14, 16, 18, 20, 22,
                                                         24, 26, 28, 34, 36, 38, 40};

// The length of a code, nothing for a code outside 0..14.
std::optional<int> DryerLengthFeet(int code);

// Bit 5 of `dryer_type_switches` set with bits 4, 6 and 7 clear.
bool IsQxSeries(std::uint8_t dryer_type_switches);

// Bit 1 of `dio_switches` byte 183: the 4 inch metering rolls (else 7 inch).
bool HasFourInchMeterRolls(const dryer_link::StatusSnapshot& s);

}  // namespace setup
