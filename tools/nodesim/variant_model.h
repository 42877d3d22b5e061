// The dryer variants the panel draws differently: one, two or three tower
// modules, or a bin dryer. The "variant" control command switches the
// running simulator between them by the bytes the panel chooses its picture
// and plenum layout by; the model's fans and burners follow the new count.
#pragma once

#include <cstdint>
#include <string>

namespace nodesim {

// Writes the variant `name` (single, two, three or bin) into the node's
// data: module count code, fan/heater count code and dryer type switches.
// Returns the control reply ("ok ..." or "error ...").
std::string ApplyVariant(const std::string& name, std::uint8_t* image);

// The names, for the help text.
inline constexpr const char* kVariantNames = "single|two|three|bin";

}  // namespace nodesim
