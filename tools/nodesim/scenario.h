// The dryer the simulator plays: its configuration and starting settings,
// from command-line options or a scenario file of "key = value" lines. Both
// use the same keys (an option is --key=value).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nodesim {

struct Scenario {
  int fans = 4;               // fan/heaters: 1, 2, 3, 4 or 6
  int modules = 2;            // 1 to 3
  int fuel = 0;               // fuel_code
  int load_system = 0;        // load_system_code
  int length_code = 8;        // dryer_length_code (8 = 24 ft)
  int drying_mode = 0;        // 0 continuous flow, 1 staged batch
  int type_switches = 0x08;   // dryer_type_switches (M/C)
  int panel_switches = 0x04;  // dio_switches byte 183: hardware setup switch on, 7 inch rolls
  int mc_state = 0x83;        // advanced moisture control, automatic
  int mc_mode_flags = 0;      // mc_mode_flags
  int temp_source = 0;        // which dryer temperature reading is in force
  int plenum_sp = 180;        // every plenum setpoint, whole degrees F
  int plenum_diff = 3;        // burner differential, degrees F
  int burner_mode = 0;        // fh_config bits 0-1: 0 HI/LO, 1 ON/OFF, 3 AUTO
  int temp_sp = 110;          // dryer (grain) temperature setpoint, degrees F
  int moisture_sp = 155;      // tenths of a percent
  int moisture_in = 220;      // mean incoming moisture, tenths of a percent
  int ambient = 60;           // outside air, degrees F
  int speed_select = 1;       // mr_speed_select
  int speed_high = 80;        // meter roll speeds, percent of full speed
  int speed_med = 50;
  int speed_low = 30;
  int bph_cal = 100;        // percent
  int dry_timer = 45 * 60;  // batch presets, seconds
  int lo_heat_timer = 0;
  int cool_timer = 15 * 60;
  int unload_timer = 10 * 60;
  int oog_timer = 10 * 60;  // out-of-grain timer preset, seconds
  int load_delay = 10;
  int unload_delay = 120;
  int fan_delay = 5;
  int cool_down = 10 * 60;  // fan_delay_2
  int oog_node = 14;        // shutdown raised when the grain supply fails
  int oog_warning = 1;
  bool running = true;
  bool night = false;  // the night's physics and script, see plant_model.h
  std::uint32_t seed = 1;
};

// Sets one key; false with a message in `error` for an unknown key or a
// value out of range.
bool SetScenarioValue(Scenario& s, const std::string& key, const std::string& value,
                      std::string& error);

// Reads a scenario file: "key = value" per line, '#' starts a comment.
bool LoadScenarioFile(const std::string& path, Scenario& s, std::string& error);

// One line per key with its meaning and range, for --help.
std::string ScenarioKeysHelp();

// Parses a decimal or 0x-prefixed number; false when `text` is not one.
bool ParseNumber(const std::string& text, long& value);

}  // namespace nodesim
