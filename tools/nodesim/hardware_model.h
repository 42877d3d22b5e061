// The dryer's build and panel switches as the setup screens read them: the
// configuration codes (offsets 3 to 7), the dryer type switches, the Display
// I/O node's switch byte 183 (bit 1: 4 inch metering rolls, bit 2: the
// hardware setup switch), and the settings those screens write back (grain
// inverters, cycled sampler, moisture sensors, unload limits, plenum
// manager, the batch counter's two bytes). The control command "hardware"
// shows them and sets them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nodesim {

// Writes the switch byte and the plausible defaults of the settings the
// setup screens edit: plenum temperature manager on, 90 minutes, 10 degrees.
void InitialiseHardware(std::uint8_t* image, int panel_switches);

// "hardware": one line naming every field; "hardware KEY VALUE" sets one
// (keys: modules fans load fuel length type switches). Codes outside their
// range are refused; the reply starts with "ok" or "error".
std::string HardwareCommand(std::uint8_t* image, const std::vector<std::string>& words);

}  // namespace nodesim
