// The wire as the dryer's side sees it, written down a second time for the
// tests: every named field of the 331-byte status frame and every command
// item, with its place, width and byte order, kept apart from the link's own
// tables so that a wrong offset or byte order there cannot hide behind the
// same mistake here. A frame built from this list and decoded through the
// link's named fields checks one against the other.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace wire {

// How one element of a field travels.
enum class Enc : std::uint8_t {
  kByte,    // one unsigned byte
  kLe16,    // unsigned, low byte first
  kLe16S,   // signed, low byte first
  kBe16,    // unsigned, high byte first
  kBe16S,   // signed, high byte first
  kMinSec,  // minutes, then seconds
  kLe32,    // unsigned 32-bit, low byte first
};

constexpr int Size(Enc e) {
  return e == Enc::kByte ? 1 : e == Enc::kLe32 ? 4 : 2;
}

struct StatusField {
  std::string_view name;
  int offset;
  int count;  // elements of `enc`, back to back
  Enc enc;
  // False where frame processing does not take the frame's byte into the
  // status copy as it is (the meter roll bytes, byte 256).
  bool copied = true;

  constexpr int Width() const { return count * Size(enc); }
};

using enum Enc;

// Temperatures (plenum, dryer, grain, their setpoints and the sensor
// offsets) are signed; moistures, rates, counters and codes are not.
inline constexpr StatusField kStatusFields[] = {
    {"frame_header", 0, 3, kByte},
    {"fh_count_code", 3, 1, kByte},
    {"module_count_code", 4, 1, kByte},
    {"fuel_code", 5, 1, kByte},
    {"load_system_code", 6, 1, kByte},
    {"dryer_length_code", 7, 1, kByte},
    {"drying_mode", 8, 1, kByte},
    {"dry_timer_left", 9, 1, kMinSec},
    {"dry_timer_preset", 11, 1, kMinSec},
    {"dry_timer_flags", 13, 1, kByte},
    {"cool_timer_left", 14, 1, kMinSec},
    {"cool_timer_preset", 16, 1, kMinSec},
    {"unload_timer_left", 19, 1, kMinSec},
    {"unload_timer_preset", 21, 1, kMinSec},
    {"oog_timer_count", 24, 1, kMinSec},
    {"oog_timer_preset", 26, 1, kMinSec},
    {"oog_timer_flags", 28, 1, kByte},
    {"load_delay_count", 29, 1, kMinSec},
    {"load_delay_preset", 31, 1, kMinSec},
    {"unload_delay_count", 39, 1, kMinSec},
    {"unload_delay_preset", 41, 1, kMinSec},
    {"unload_delay_flags", 43, 1, kByte},
    {"fan_delay_count", 44, 1, kMinSec},
    {"fan_delay_preset", 46, 1, kMinSec},
    {"option_flags", 49, 1, kByte},
    {"plenum_manager_mode", 50, 1, kByte},
    {"mc_learning_minutes", 52, 1, kByte},
    {"timer_status_flags", 58, 1, kByte},
    {"plenum_sp_6", 59, 1, kLe16S},
    {"plenum_sp_5", 61, 1, kLe16S},
    {"plenum_sp_4", 63, 1, kLe16S},
    {"plenum_sp_3", 65, 1, kLe16S},
    {"plenum_sp_2", 67, 1, kLe16S},
    {"plenum_sp_1", 69, 1, kLe16S},
    {"plenum_temp_6", 71, 1, kLe16S},
    {"plenum_temp_5", 73, 1, kLe16S},
    {"plenum_temp_4", 75, 1, kLe16S},
    {"plenum_temp_3", 77, 1, kLe16S},
    {"plenum_temp_2", 79, 1, kLe16S},
    {"plenum_temp_1", 81, 1, kLe16S},
    {"temp_reading_2", 89, 1, kLe16S},
    {"temp_reading_1", 91, 1, kLe16S},
    {"temp_reading_0", 93, 1, kLe16S},
    {"plenum_diff", 95, 6, kByte},
    {"fh_config", 101, 6, kByte},
    {"aux_flags", 118, 1, kByte},
    {"fh_state_a", 125, 6, kByte},
    {"fh_state_b", 131, 6, kByte},
    {"fh_state_c", 143, 6, kByte},
    {"temp_sp", 149, 1, kLe16S},
    {"temp_sp_2", 151, 1, kLe16S},
    {"temp_sp_3", 153, 1, kLe16S},
    {"mr_speed_select", 155, 1, kByte},
    {"mr_speed_high", 156, 1, kByte},
    {"mr_speed_med", 157, 1, kByte},
    {"mr_speed_low", 158, 1, kByte},
    {"mr_control", 159, 1, kByte, false},
    {"mr_speed_echo", 160, 3, kByte, false},
    {"bph_cal", 163, 1, kByte},
    {"bushel_seconds", 164, 1, kLe32},
    {"pic_aux", 168, 2, kByte},
    {"status_flags_a", 171, 1, kByte},
    {"status_flags_b", 172, 1, kByte},
    {"bushels_per_hour", 173, 1, kBe16},
    {"dio_light_shorted_1", 177, 1, kByte},
    {"dio_light_shorted_2", 178, 1, kByte},
    {"dio_switches", 179, 5, kByte},
    {"temp_source", 184, 1, kByte},
    {"shutdown_warning_id", 185, 1, kByte},
    {"shutdown_node_id", 186, 1, kByte},
    {"mc_state", 187, 1, kByte},
    {"run_flags", 188, 1, kByte},
    {"moisture_out", 189, 1, kBe16},
    {"moisture_in", 191, 1, kBe16},
    {"grain_temp_out", 193, 1, kBe16S},
    {"grain_temp_in", 195, 1, kBe16S},
    {"mr_speed", 197, 1, kBe16},
    {"moisture_sp", 199, 1, kBe16},
    {"mc_aux", 201, 1, kByte},
    {"log_aux", 202, 1, kByte},
    {"unload_rate_limits", 206, 2, kBe16},
    {"mc_aux_2", 220, 1, kByte},
    {"mc_values", 221, 2, kByte},
    {"mc_aux_3", 223, 1, kByte},
    {"mc_config", 224, 1, kByte},
    {"dryer_type_switches", 225, 1, kByte},
    {"mc_status", 226, 5, kByte},
    {"sensor_cal_a", 232, 2, kBe16S},
    {"sensor_cal_v", 236, 2, kByte},
    {"mr_adjust_mode", 238, 1, kByte},
    {"dio_light_active_1", 239, 1, kByte},
    {"dio_light_active_2", 240, 1, kByte},
    {"sensor_cal_b", 241, 2, kBe16S},
    {"mc_aux_4", 245, 1, kByte},
    {"mc_aux_5", 246, 1, kByte},
    {"mc_aux_6", 247, 2, kBe16},
    {"lo_heat_timer_left", 252, 1, kMinSec},
    {"lo_heat_timer_preset", 254, 1, kMinSec},
    {"lo_heat_timer_flags", 256, 1, kByte, false},
    {"mc_mode_flags", 257, 1, kByte},
    {"mc_setpoints", 258, 2, kLe16S},
    {"batch_aux", 262, 4, kByte},
    {"panel_options", 266, 1, kByte},
    {"mc_timer", 267, 1, kMinSec},
    {"fan_delay_2", 269, 1, kMinSec},
    {"mc_aux_7", 271, 1, kByte},
    {"drying_setup", 274, 1, kMinSec},
    {"drying_setup_2", 277, 1, kLe16S},
    {"auto_start_flags", 279, 1, kByte},
    {"auto_start_state", 280, 1, kByte},
    {"auto_start_moisture", 281, 1, kLe16},
    {"auto_start_aux", 285, 1, kByte},
    {"setup_aux", 287, 1, kByte},
    {"log_flags", 289, 1, kByte},
    {"hour_count", 290, 1, kLe16},
    {"pic_aux_2", 292, 1, kByte},
    {"hw_aux", 293, 1, kByte},
    {"auto_start_table", 294, 24, kByte},
    {"auto_start_values", 318, 6, kByte},
};

// A distinct value for element `index` of a field, different from every
// other element's and with its two bytes different from each other, so a
// read at the wrong place or in the wrong order gives a wrong value. Signed
// and unsigned 16-bit values have their top bit set, so a wrong sign shows.
constexpr std::int64_t SampleValue(const StatusField& f, int index) {
  const int at = f.offset + index * Size(f.enc);
  const int low = at & 0xFF;
  const int high = 0x80 | ((low ^ 0x1C) & 0x7F);
  switch (f.enc) {
    case kByte:
      return low;
    case kLe16:
    case kBe16:
      return high * 256 + low;
    case kLe16S:
    case kBe16S:
      return high * 256 + low - 65536;
    case kMinSec:
      return high * 60 + at % 59;  // minutes above 127, seconds below 59
    case kLe32:
      return static_cast<std::int64_t>(low ^ 0x11) | (static_cast<std::int64_t>(low ^ 0x22) << 8) |
             (static_cast<std::int64_t>(low ^ 0x33) << 16) |
             (static_cast<std::int64_t>(low ^ 0x44) << 24);
  }
  return 0;
}

// Puts `value` into element `index` of `f` in a frame, as the Display I/O
// node sends it.
constexpr void Put(std::uint8_t* frame, const StatusField& f, int index, std::int64_t value) {
  std::uint8_t* p = frame + f.offset + index * Size(f.enc);
  const auto v = static_cast<std::uint32_t>(value);
  switch (f.enc) {
    case kByte:
      p[0] = static_cast<std::uint8_t>(v);
      break;
    case kLe16:
    case kLe16S:
      p[0] = static_cast<std::uint8_t>(v);
      p[1] = static_cast<std::uint8_t>(v >> 8);
      break;
    case kBe16:
    case kBe16S:
      p[0] = static_cast<std::uint8_t>(v >> 8);
      p[1] = static_cast<std::uint8_t>(v);
      break;
    case kMinSec:
      p[0] = static_cast<std::uint8_t>(value / 60);
      p[1] = static_cast<std::uint8_t>(value % 60);
      break;
    case kLe32:
      for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
      break;
  }
}

// A 331-byte frame (CRC not filled in) holding every field's sample value.
constexpr std::array<std::uint8_t, 331> SampleFrame() {
  std::array<std::uint8_t, 331> frame{};
  for (const StatusField& f : kStatusFields) {
    for (int i = 0; i < f.count; ++i) Put(frame.data(), f, i, SampleValue(f, i));
  }
  return frame;
}

// Where a command item's data come from.
enum class From : std::uint8_t {
  kRequest,  // the item's requested value
  kStatus,   // bytes of the status copy starting at `status_offset`
};

struct CommandItem {
  int number;
  int offset;  // frame offset the data are written to
  int length;
  From from = From::kRequest;
  int status_offset = 0;
};

// The 88 items, in the order the message builder considers them.
inline constexpr CommandItem kCommandItems[] = {
    {1, 3, 1},
    {2, 4, 1},
    {3, 5, 1},
    {4, 6, 1},
    {5, 7, 1},
    {6, 8, 1},
    {7, 11, 2},
    {8, 9, 2},
    {9, 254, 2},
    {10, 252, 2},
    {11, 16, 2},
    {12, 14, 2},
    {13, 21, 2},
    {14, 19, 2},
    {15, 26, 2},
    {16, 31, 2},
    {17, 41, 2},
    {18, 46, 2},
    {19, 49, 1},
    {20, 50, 1},
    {21, 53, 5},
    {22, 59, 2},
    {23, 61, 2},
    {24, 63, 2},
    {25, 65, 2},
    {26, 67, 2},
    {27, 69, 2},
    {28, 95, 1},
    {29, 96, 1},
    {30, 97, 1},
    {31, 98, 1},
    {32, 99, 1},
    {33, 100, 1},
    {34, 101, 1},
    {35, 102, 1},
    {36, 103, 1},
    {37, 104, 1},
    {38, 105, 1},
    {39, 106, 1},
    {40, 149, 2},
    {41, 151, 2},
    {42, 153, 2},
    {43, 159, 1},
    {44, 156, 1},
    {45, 157, 1},
    {46, 158, 1},
    {47, 159, 4, From::kStatus, 155},
    {48, 161, 1, From::kStatus, 230},
    {49, 163, 1},
    {50, 164, 4},
    {51, 187, 1},
    {52, 160, 3, From::kStatus, 156},
    {53, 159, 4},
    {54, 199, 2},
    {55, 202, 1},
    {56, 203, 1},
    {57, 206, 2},
    {58, 208, 2},
    {59, 216, 2},
    {60, 218, 2},
    {61, 221, 2},
    {62, 224, 1},
    {63, 226, 1},
    {64, 227, 1},
    {65, 228, 1},
    {66, 229, 1},
    {67, 232, 2},
    {68, 234, 2},
    {69, 236, 1},
    {70, 237, 1},
    {71, 238, 1},
    {72, 241, 2},
    {73, 243, 2},
    {74, 246, 1},
    {75, 257, 1},
    {76, 258, 2},
    {77, 260, 2},
    {78, 266, 1},
    {79, 269, 2},
    {80, 274, 2},
    {81, 277, 2},
    {82, 279, 1},
    {83, 281, 2},
    {84, 283, 2},
    {85, 285, 1},
    {86, 287, 1},
    {87, 289, 1},
    {88, 293, 1},
};
static_assert(std::size(kCommandItems) == 88);

}  // namespace wire
