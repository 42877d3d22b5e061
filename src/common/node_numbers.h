// The nodes of the dryer's controller network, by the number they carry on
// the line (the shutdown node of the status frame, the loader's requests).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace common {

inline constexpr std::uint8_t kNoNode = 0;
inline constexpr std::uint8_t kDisplayIoNode = 1;
inline constexpr std::uint8_t kFirstFanHeaterNode = 2;           // Fan/Heater #1; #6 is 7
inline constexpr std::uint8_t kFirstFanHeaterInterfaceNode = 8;  // Interface #1; #6 is 13
inline constexpr std::uint8_t kMainIoNode = 14;
inline constexpr std::uint8_t kMoistureControlNode = 15;
inline constexpr std::uint8_t kLastNode = 15;

struct NodeNames {
  std::uint8_t number;
  // The name the loader writes into its log lines ("Display I/O").
  std::string_view name;
  // The name the shutdown history stores ("DISPLAY I/O").
  std::string_view shutdown_name;
};

// One row per node number 1..15.
inline constexpr std::array<NodeNames, 15> kNodeNames = {{
    {1, "Display I/O", "DISPLAY I/O"},
    {2, "Fan/Heater #1", "FAN/HEATER #1"},
    {3, "Fan/Heater #2", "FAN/HEATER #2"},
    {4, "Fan/Heater #3", "FAN/HEATER #3"},
    {5, "Fan/Heater #4", "FAN/HEATER #4"},
    {6, "Fan/Heater #5", "FAN/HEATER #5"},
    {7, "Fan/Heater #6", "FAN/HEATER #6"},
    {8, "Fan/Heater Interface #1", "FAN/HEATER INT #1"},
    {9, "Fan/Heater Interface #2", "FAN/HEATER INT #2"},
    {10, "Fan/Heater Interface #3", "FAN/HEATER INT #3"},
    {11, "Fan/Heater Interface #4", "FAN/HEATER INT #4"},
    {12, "Fan/Heater Interface #5", "FAN/HEATER INT #5"},
    {13, "Fan/Heater Interface #6", "FAN/HEATER INT #6"},
    {14, "Main I/O", "MAIN I/O"},
    {15, "Moisture Control", "MOISTURE CONT"},
}};

// True for 1..15.
bool IsNodeNumber(int number);
// The loader's name of a node; empty for 0 and any number outside 1..15.
std::string_view NodeName(int number);
// The shutdown history's name of a node; empty outside 1..15.
std::string_view ShutdownNodeName(int number);
bool IsFanHeaterNode(int number);           // 2..7
bool IsFanHeaterInterfaceNode(int number);  // 8..13

}  // namespace common
