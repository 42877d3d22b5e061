// The settings the panel can send to the dryer: one row per command item, in
// the order the message builder considers them, and the builder itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "link/status_frame.h"

namespace dryer_link {

class LinkState;

// Where the bytes of an item come from when it is placed in a message.
enum class Source : std::uint8_t {
  kRequested,   // the item's requested-value slot
  kStatusCopy,  // bytes of the status copy, as the dryer last reported them
};

// Whether the builder checks the write position before placing the item.
enum class Placement : std::uint8_t { kPositionTest, kAlways };

// How a pending item is retired.
enum class Retire : std::uint8_t {
  kEcho,           // the status copy of the field equals the request
  kEchoNextFrame,  // the status copy as it was before this frame equals the request
  kReload,         // a timer reload: the frame's time left equals the reload sent
  kByte161,        // frame byte 161 equals the status copy's byte the item sent (230)
  kMeterRoll,      // the meter roll rule of frame processing
  kAnyByte,        // any one byte of the counter equals the requested byte
  kSpeedEcho,      // frame bytes 160..162 equal status bytes 156..158
  kPerFlag,        // items 59, 60: each flag by its own column of `echoes`
  kOnce,           // the builder clears the flag when it places the item
  kOnceLowBits,    // as kOnce; bits 0 and 1 of the request are sent once
  kByScreen,       // the meter roll screen clears it
};

// How one flag of a multi-flag item is retired: when the bits `mask` of
// frame byte `offset` equal those of the requested value. A mask of 0 marks
// a flag that the builder retires when it places the item.
struct FlagEcho {
  std::uint16_t offset = 0;
  std::uint8_t mask = 0;
};

struct CommandItem {
  std::uint8_t number;   // 1..88, as the screens name it
  std::uint16_t offset;  // frame offset the data are stored at
  std::uint8_t length;   // 1..5
  Source source;
  std::uint16_t from;  // offset of the first byte sent, in the slot array or the status copy
  Placement placement;
  Retire retire;
  std::uint8_t flags = 1;            // pending flags leading to this item
  std::array<FlagEcho, 3> echoes{};  // kPerFlag: one per flag
};

inline constexpr int kCommandItemCount = 88;

// Items 59 and 60: the bits of the frame byte each of their flags waits for.
inline constexpr std::array<FlagEcho, 3> kEchoes59 = {{{216, 0xFF}, {217, 0x40}}};
inline constexpr std::array<FlagEcho, 3> kEchoes60 = {{{218, 0x0C}, {}, {219, 0x98}}};

using enum Source;
using enum Placement;
using enum Retire;

// Items 41, 42 and 87 are retired on their echo like the other settings: a
// request the dryer has taken must not keep overriding its own later changes
// for as long as the program runs.
inline constexpr CommandItem kCommandItems[kCommandItemCount] = {
    {1, 3, 1, kRequested, 3, kAlways, kEcho},               // fh_count_code
    {2, 4, 1, kRequested, 4, kPositionTest, kEcho},         // module_count_code
    {3, 5, 1, kRequested, 5, kPositionTest, kEcho},         // fuel_code
    {4, 6, 1, kRequested, 6, kPositionTest, kEcho},         // load_system_code
    {5, 7, 1, kRequested, 7, kPositionTest, kEcho},         // dryer_length_code
    {6, 8, 1, kRequested, 8, kPositionTest, kEcho},         // drying_mode
    {7, 11, 2, kRequested, 11, kPositionTest, kEcho},       // dry_timer_preset
    {8, 9, 2, kRequested, 9, kPositionTest, kReload},       // dry timer reload
    {9, 254, 2, kRequested, 254, kPositionTest, kEcho},     // lo_heat_timer_preset
    {10, 252, 2, kRequested, 252, kPositionTest, kReload},  // low-heat timer reload
    {11, 16, 2, kRequested, 16, kPositionTest, kEcho},      // cool_timer_preset
    {12, 14, 2, kRequested, 14, kPositionTest, kReload},    // cool timer reload
    {13, 21, 2, kRequested, 21, kPositionTest, kEcho},      // unload_timer_preset
    {14, 19, 2, kRequested, 19, kPositionTest, kReload},    // unload timer reload
    {15, 26, 2, kRequested, 26, kPositionTest, kEcho},      // oog_timer_preset
    {16, 31, 2, kRequested, 31, kPositionTest, kEcho},      // load_delay_preset
    {17, 41, 2, kRequested, 41, kPositionTest, kEcho},      // unload_delay_preset
    {18, 46, 2, kRequested, 46, kPositionTest, kEcho},      // fan_delay_preset
    {19, 49, 1, kRequested, 49, kPositionTest, kEcho},      // option_flags
    {20, 50, 1, kRequested, 50, kPositionTest, kEcho},      // plenum_manager_mode
    {21, 53, 5, kRequested, 53, kAlways, kOnce},            // panel clock
    {22, 59, 2, kRequested, 59, kPositionTest, kEcho},      // plenum_sp_6
    {23, 61, 2, kRequested, 61, kPositionTest, kEcho},      // plenum_sp_5
    {24, 63, 2, kRequested, 63, kPositionTest, kEcho},      // plenum_sp_4
    {25, 65, 2, kRequested, 65, kPositionTest, kEcho},      // plenum_sp_3
    {26, 67, 2, kRequested, 67, kPositionTest, kEcho},      // plenum_sp_2
    {27, 69, 2, kRequested, 69, kPositionTest, kEcho},      // plenum_sp_1
    {28, 95, 1, kRequested, 95, kPositionTest, kEcho},      // plenum_diff, plenum 6
    {29, 96, 1, kRequested, 96, kPositionTest, kEcho},
    {30, 97, 1, kRequested, 97, kPositionTest, kEcho},
    {31, 98, 1, kRequested, 98, kPositionTest, kEcho},
    {32, 99, 1, kRequested, 99, kPositionTest, kEcho},
    {33, 100, 1, kRequested, 100, kPositionTest, kEcho},  // plenum_diff, plenum 1
    {34, 101, 1, kRequested, 101, kPositionTest, kEcho},  // fh_config, fan/heater 6
    {35, 102, 1, kRequested, 102, kPositionTest, kEcho},
    {36, 103, 1, kRequested, 103, kPositionTest, kEcho},
    {37, 104, 1, kRequested, 104, kPositionTest, kEcho},
    {38, 105, 1, kRequested, 105, kPositionTest, kEcho},
    {39, 106, 1, kRequested, 106, kPositionTest, kEcho},           // fh_config, fan/heater 1
    {40, 149, 2, kRequested, 149, kPositionTest, kEchoNextFrame},  // temp_sp
    {41, 151, 2, kRequested, 151, kPositionTest, kEcho},           // temp_sp_2
    {42, 153, 2, kRequested, 153, kPositionTest, kEcho},           // temp_sp_3
    {43, 159, 1, kRequested, 159, kPositionTest, kByScreen},       // mr_control
    {44, 156, 1, kRequested, 156, kPositionTest, kEcho},           // mr_speed_high
    {45, 157, 1, kRequested, 157, kPositionTest, kEcho},           // mr_speed_med
    {46, 158, 1, kRequested, 158, kPositionTest, kEcho},           // mr_speed_low
    {47, 159, 4, kStatusCopy, 155, kPositionTest, kMeterRoll},     // meter roll re-send
    {48, 161, 1, kStatusCopy, 230, kPositionTest, kByte161},       // speed at the setpoint
    {49, 163, 1, kRequested, 163, kPositionTest, kEcho},           // bph_cal
    {50, 164, 4, kRequested, 164, kPositionTest, kAnyByte},        // bushel_seconds
    {51, 187, 1, kRequested, 187, kPositionTest, kEcho},           // mc_state
    {52, 160, 3, kStatusCopy, 156, kPositionTest, kSpeedEcho},     // the three speeds
    {53, 159, 4, kRequested, 159, kPositionTest, kMeterRoll},      // mr_control, requests 160..162
    {54, 199, 2, kRequested, 199, kPositionTest, kEcho},           // moisture_sp
    {55, 202, 1, kRequested, 202, kPositionTest, kEcho},           // log_aux
    {56, 203, 1, kRequested, 203, kPositionTest, kEcho},           // offset 203
    {57, 206, 2, kRequested, 206, kPositionTest, kEcho},           // unload_rate_limits, maximum
    {58, 208, 2, kRequested, 208, kPositionTest, kEcho},           // unload_rate_limits, minimum
    {59, 216, 2, kRequested, 216, kPositionTest, kPerFlag, 2, kEchoes59},  // offsets 216, 217
    {60, 218, 2, kRequested, 218, kPositionTest, kPerFlag, 3, kEchoes60},  // offsets 218, 219
    {61, 221, 2, kRequested, 221, kPositionTest, kEcho},                   // mc_values
    {62, 224, 1, kRequested, 224, kPositionTest, kEcho},                   // mc_config
    {63, 226, 1, kRequested, 226, kPositionTest, kEcho},                   // mc_status 226
    {64, 227, 1, kRequested, 227, kPositionTest, kEcho},                   // mc_status 227
    {65, 228, 1, kRequested, 228, kPositionTest, kEcho},                   // mc_status 228
    {66, 229, 1, kRequested, 229, kPositionTest, kEcho},                   // mc_status 229
    {67, 232, 2, kRequested, 232, kPositionTest, kEcho},                   // sensor_cal_a, dry
    {68, 234, 2, kRequested, 234, kPositionTest, kEcho},                   // sensor_cal_a, wet
    {69, 236, 1, kRequested, 236, kPositionTest, kEcho},                   // sensor_cal_v, maximum
    {70, 237, 1, kRequested, 237, kPositionTest, kEcho},                   // sensor_cal_v, minimum
    {71, 238, 1, kRequested, 238, kPositionTest, kEcho},                   // mr_adjust_mode
    {72, 241, 2, kRequested, 241, kPositionTest, kEcho},                   // sensor_cal_b, dry
    {73, 243, 2, kRequested, 243, kPositionTest, kEcho},                   // sensor_cal_b, wet
    {74, 246, 1, kRequested, 246, kPositionTest, kEcho},                   // mc_aux_5
    {75, 257, 1, kRequested, 257, kPositionTest, kEcho},                   // mc_mode_flags
    {76, 258, 2, kRequested, 258, kPositionTest, kEcho},         // mc_setpoints, plenum 2 low
    {77, 260, 2, kRequested, 260, kPositionTest, kEcho},         // mc_setpoints, plenum low
    {78, 266, 1, kRequested, 266, kPositionTest, kOnceLowBits},  // panel_options
    {79, 269, 2, kRequested, 269, kPositionTest, kEcho},         // fan_delay_2
    {80, 274, 2, kRequested, 274, kPositionTest, kEcho},         // drying_setup
    {81, 277, 2, kRequested, 277, kPositionTest, kEcho},         // drying_setup_2
    {82, 279, 1, kRequested, 279, kPositionTest, kEcho},         // auto_start_flags
    {83, 281, 2, kRequested, 281, kPositionTest, kEcho},         // auto_start_moisture
    {84, 283, 2, kRequested, 283, kPositionTest, kEcho},         // offsets 283, 284
    {85, 285, 1, kRequested, 285, kAlways, kEcho},               // auto_start_aux
    {86, 287, 1, kRequested, 287, kPositionTest, kEcho},         // setup_aux
    {87, 289, 1, kRequested, 289, kPositionTest, kEcho},         // log_flags
    {88, 293, 1, kRequested, 293, kPositionTest, kEcho},         // hw_aux
};

constexpr const CommandItem& Item(int number) {
  return kCommandItems[number - 1];
}

// Pending flags are numbered across all items; item 59 owns two and item 60
// three consecutive flags.
inline constexpr auto kFirstFlags = [] {
  std::array<std::uint8_t, kCommandItemCount + 2> first{};
  for (int n = 1; n <= kCommandItemCount + 1; ++n) {
    first[n] = static_cast<std::uint8_t>(first[n - 1] + (n > 1 ? Item(n - 1).flags : 0));
  }
  return first;
}();
constexpr int FirstFlag(int number) {
  return kFirstFlags[number];
}
inline constexpr int kPendingFlagCount = kFirstFlags[kCommandItemCount + 1];
static_assert(kPendingFlagCount == 91);
inline constexpr int kMostFlagsPerItem = 3;
static_assert([] {
  for (const CommandItem& item : kCommandItems) {
    if (item.flags < 1 || item.flags > kMostFlagsPerItem) return false;
  }
  return true;
}());

// Items that behaviour names; the others are reached through their field.
inline constexpr int kPanelClockItem = 21;
inline constexpr int kMeterRollResendItem = 47;  // status-copy bytes 155..158
inline constexpr int kSpeedAtSetpointItem = 48;  // status-copy byte 230
inline constexpr int kMeterRollSpeedsItem = 52;  // status-copy bytes 156..158
inline constexpr int kMeterRollControlItem = 53;

// Flags of items 59 and 60, by their role (the columns of their `echoes`).
inline constexpr int kItem59ByteFlag = 0;     // offset 216
inline constexpr int kItem59Bit6Flag = 1;     // bit 6 of offset 217
inline constexpr int kItem60Bits23Flag = 0;   // bits 2 and 3 of offset 218
inline constexpr int kItem60OnceFlag = 1;     // sent once
inline constexpr int kItem60Bits347Flag = 2;  // bits 3, 4 and 7 of offset 219
static_assert(Item(59).echoes[kItem59ByteFlag].offset == 216 &&
              Item(59).echoes[kItem59Bit6Flag].mask == 0x40 &&
              Item(60).echoes[kItem60Bits23Flag].mask == 0x0C &&
              Item(60).echoes[kItem60OnceFlag].mask == 0 &&
              Item(60).echoes[kItem60Bits347Flag].offset == 219);

// The item a field element is edited through: the first item whose data come
// from the requested slot at that offset with that length; 0 when the field
// cannot be set from the panel.
constexpr int ItemAt(int offset, int length) {
  for (const CommandItem& item : kCommandItems) {
    if (item.source == kRequested && item.offset == offset && item.length == length) {
      return item.number;
    }
  }
  return 0;
}

// The item that sets element `index` of `field`; 0 when the panel cannot
// set it.
constexpr int ItemFor(Field field, int index = 0) {
  if (index < 0 || index >= field.count) return 0;
  return ItemAt(field.At(index), field.ElementSize());
}

// An item in a message: its frame offset (high byte first) and its length,
// then that many data bytes.
inline constexpr std::size_t kItemHeaderSize = 3;
inline constexpr std::size_t kLongestItem = 5;

// The message buffer reserves far more than the longest message needs.
inline constexpr std::size_t kTransmitBufferSize = 1000;
inline constexpr std::size_t kLongestCommandMessage = 118;
inline constexpr int kPositionLimit = 100;

// Fills `buffer` with every pending item that fits, in table order: byte 0
// the total length including the CRC still to be appended, byte 1 the item
// count. Returns true when at least one item was placed; otherwise the
// buffer holds a count of 0 and the idle message is due. Clears the flags of
// the items sent once. Runs on the communication thread.
bool BuildCommandMessage(LinkState& state, std::uint8_t* buffer);

// The two fixed messages, CRC included. The resync message's first byte is
// 6, not its length.
inline constexpr std::array<std::uint8_t, 7> kIdleMessage = {0x07, 0x00, 0x00, 0x00,
                                                             0x00, 0x91, 0xC0};
inline constexpr std::array<std::uint8_t, 4> kResyncMessage = {0x06, 0x00, 0x02, 0x10};

enum class MessageKind : std::uint8_t { kIdle, kResync, kCommand };

// The one place where the panel's messages are framed: puts the message of
// `kind` in `transmit`, CRC included, and returns it. For a command message
// `transmit` holds what BuildCommandMessage placed there and gets its CRC;
// the fixed messages are copied in whole.
std::span<const std::uint8_t> FrameMessage(MessageKind kind, std::uint8_t* transmit);

}  // namespace dryer_link
