/*
 * Reads build facts from the dryer's codes and switch bytes by range check and bit mask, keeping
 * no state.
 */
#include "setup/dryer_build.h"

namespace setup {

namespace f = dryer_link;

std::optional<int> DryerLengthFeet(int code) {
  if (code < 0 || code >= static_cast<int>(kDryerLengthFeet.size())) return std::nullopt;
  return kDryerLengthFeet[static_cast<std::size_t>(code)];
}

bool IsQxSeries(std::uint8_t dryer_type_switches) {
  constexpr std::uint8_t kQxMask = f::kTypeQxSeries | f::kTypeTower | f::kTypeAf | f::kTypePort;
  // The mask drops bits 0 to 3 before comparing: 0x23 passes, 0x30 fails on bit 4.
  return (dryer_type_switches & kQxMask) == f::kTypeQxSeries;
}

bool HasFourInchMeterRolls(const f::StatusSnapshot& s) {
  constexpr std::uint8_t kFourInchRolls = 0x02;  // bit 1 of byte 183
  return (s.Byte(f::kDioSwitches, f::kSwitchByte183) & kFourInchRolls) != 0;
}

}  // namespace setup
