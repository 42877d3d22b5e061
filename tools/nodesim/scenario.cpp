/*
 * Turns textual key and value pairs into Scenario fields. A table ties each key to an int member,
 * its range and its help text, and both the setter and the help printer walk it, so a new integer
 * setting needs just a new row. LoadScenarioFile() feeds the setter line by line and puts the file
 * position before its message. The keys running, night and seed are handled outside the table, in
 * the setter and in the help alike.
 */
#include "nodesim/scenario.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace nodesim {
namespace {

// A row of the settings table. The member pointer lets one loop read or write whichever int field
// the key names, and both limits are inclusive: a timer row ending at 255 * 60 + 59 accepts 15359
// seconds.
struct Key {
  const char* name;
  int Scenario::*field;
  long min;
  long max;
  const char* help;
};

// One row per setting; the help text of --help is built from this table.
constexpr Key kKeys[] = {
    {"fans", &Scenario::fans, 1, 6, "fan/heaters: 1, 2, 3, 4 or 6"},
    {"modules", &Scenario::modules, 1, 3, "dryer modules"},
    {"fuel", &Scenario::fuel, 0, 3, "fuel_code: 0 LP, 1 natural gas, 2 vapor, 3 diesel"},
    {"load-system", &Scenario::load_system, 0, 2, "load_system_code"},
    {"length", &Scenario::length_code, 0, 14, "dryer_length_code (0 = 8 ft ... 14 = 40 ft)"},
    {"mode", &Scenario::drying_mode, 0, 255, "drying_mode: 0 continuous flow, 1 staged batch"},
    {"type-switches", &Scenario::type_switches, 0, 255, "dryer_type_switches byte"},
    {"panel-switches", &Scenario::panel_switches, 0, 255,
     "dio_switches byte 183 (bit 1 4 inch rolls, bit 2 hardware setup switch)"},
    {"mc-state", &Scenario::mc_state, 0, 255,
     "mc_state: bits 0-2 scheme, bit 7 automatic (meter roll follows the controller)"},
    {"mc-mode-flags", &Scenario::mc_mode_flags, 0, 255, "mc_mode_flags byte"},
    {"temp-source", &Scenario::temp_source, 0, 2, "temp_source"},
    {"plenum-sp", &Scenario::plenum_sp, -40, 400, "every plenum setpoint, F"},
    {"plenum-diff", &Scenario::plenum_diff, 1, 5, "burner differential, F"},
    {"burner-mode", &Scenario::burner_mode, 0, 3, "fh_config burner mode: 0 HI/LO, 1 ON/OFF"},
    {"temp-sp", &Scenario::temp_sp, -40, 400, "temp_sp, F"},
    {"moisture-sp", &Scenario::moisture_sp, 0, 500, "moisture_sp, tenths of a percent"},
    {"moisture-in", &Scenario::moisture_in, 50, 500, "mean incoming moisture, tenths of a percent"},
    {"ambient", &Scenario::ambient, -40, 120, "outside air, F"},
    {"speed-select", &Scenario::speed_select, 0, 2, "mr_speed_select: 0 low, 1 medium, 2 high"},
    {"speed-high", &Scenario::speed_high, 0, 100, "mr_speed_high, percent of full speed"},
    {"speed-med", &Scenario::speed_med, 0, 100, "mr_speed_med"},
    {"speed-low", &Scenario::speed_low, 0, 100, "mr_speed_low"},
    {"bph-cal", &Scenario::bph_cal, 50, 150, "bph_cal, percent"},
    {"dry-timer", &Scenario::dry_timer, 0, 255 * 60 + 59, "batch dry timer preset, seconds"},
    {"lo-heat-timer", &Scenario::lo_heat_timer, 0, 255 * 60 + 59, "low-heat timer preset, s"},
    {"cool-timer", &Scenario::cool_timer, 0, 255 * 60 + 59, "batch cool timer preset, s"},
    {"unload-timer", &Scenario::unload_timer, 0, 255 * 60 + 59, "batch unload timer, s"},
    {"oog-timer", &Scenario::oog_timer, 1, 255 * 60 + 59, "out-of-grain timer preset, s"},
    {"load-delay", &Scenario::load_delay, 0, 255 * 60 + 59, "load start-up delay, s"},
    {"unload-delay", &Scenario::unload_delay, 0, 255 * 60 + 59, "unload clean-out delay, s"},
    {"fan-delay", &Scenario::fan_delay, 0, 255 * 60 + 59, "delay between fan starts, s"},
    {"cool-down", &Scenario::cool_down, 0, 60 * 60, "fan_delay_2: fans run after a stop, s"},
    {"oog-node", &Scenario::oog_node, 1, 15, "node that reports an out-of-grain shutdown"},
    {"oog-warning", &Scenario::oog_warning, 1, 255, "its warning number"},
};

}  // namespace

// The whole text must be a number: "12x" fails because parsing stops at the x. On failure `value`
// may still have been overwritten.
bool ParseNumber(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // The base is chosen here and not left to strtol, whose automatic mode would read a leading zero
  // as octal: "010" is 10 and "0x1F" is 31. The prefix must come first, so "-0x10" is refused.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  value = std::strtol(text.c_str(), &end, hex ? 16 : 10);
  return end != nullptr && *end == '\0';
}

// Changes `s` only when it returns true, and sets `error` only when it returns false. The value is
// parsed before the key is looked up, so an unknown key with a bad value is reported as not a
// number.
bool SetScenarioValue(Scenario& s, const std::string& key, const std::string& value,
                      std::string& error) {
  long v = 0;
  if (!ParseNumber(value, v)) {
    error = key + ": not a number: " + value;
    return false;
  }
  // Any nonzero number switches this on, and no range applies; night works the same way.
  if (key == "running") {
    s.running = v != 0;
    return true;
  }
  if (key == "night") {
    s.night = v != 0;
    return true;
  }
  if (key == "seed") {
    // The conversion keeps the low 32 bits, so -1 becomes seed 4294967295.
    s.seed = static_cast<std::uint32_t>(v);
    return true;
  }
  for (const Key& k : kKeys) {
    if (key != k.name) continue;
    if (v < k.min || v > k.max) {
      error = key + ": " + value + " is outside " + std::to_string(k.min) + " to " +
              std::to_string(k.max);
      return false;
    }
    // The row's range of 1 to 6 lets 5 through, so the one gap inside it is refused here.
    if (key == "fans" && v == 5) {
      error = "fans: the dryer has 1, 2, 3, 4 or 6 fan/heaters";
      return false;
    }
    // The range check has already passed, so narrowing from long to int loses nothing.
    s.*k.field = static_cast<int>(v);
    return true;
  }
  error = "unknown setting: " + key;
  return false;
}

// Settings are applied as they are read: a later line overrides an earlier one for the same key,
// and when a line fails, those before it stay in `s`.
bool LoadScenarioFile(const std::string& path, Scenario& s, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches what an editor shows.
    ++number;
    // The comment is cut before the equals sign is looked for, so "fans = 4 # was = 2" is read as
    // "fans = 4", and a line holding only a comment becomes blank.
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const auto eq = line.find('=');
    auto trim = [](std::string t) {
      // Dropping the carriage return lets files with CR LF line ends load. Text made of blanks
      // alone gives an empty string.
      const auto b = t.find_first_not_of(" \t\r");
      const auto e = t.find_last_not_of(" \t\r");
      return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    };
    if (trim(line).empty()) continue;
    if (eq == std::string::npos) {
      error = path + ":" + std::to_string(number) + ": expected key = value";
      return false;
    }
    std::string why;
    // Splits at the first equals sign. "fans =" gives an empty value, which the number parser
    // refuses.
    if (!SetScenarioValue(s, trim(line.substr(0, eq)), trim(line.substr(eq + 1)), why)) {
      error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    }
  }
  return true;
}

std::string ScenarioKeysHelp() {
  // The defaults shown come from a freshly constructed Scenario, so the help follows the struct's
  // own initial values.
  const Scenario defaults;
  std::ostringstream out;
  for (const Key& k : kKeys) {
    std::string name = std::string("  ") + k.name + "=N";
    // Pads the key column to 22 characters, but would also cut a longer entry. With two leading
    // spaces and "=N", a key of up to 17 characters still leaves a space before the help text.
    name.resize(22, ' ');
    out << name << k.help << " (default " << defaults.*k.field << ")\n";
  }
  // These three keys have no table row, so their help must be kept in step with SetScenarioValue()
  // by hand.
  out << "  running=0|1           start with the dryer running (default 1)\n";
  out << "  seed=N                noise and drift seed (default 1)\n";
  out << "  night=0|1             a night's run: outside air drifting, plenums settling on\n"
         "                        their setpoints, a wetter load after 1 h, the grain supply\n"
         "                        out at 2 h (out-of-grain shutdown), restart at 2 h 30 min\n"
         "                        (default 0)\n";
  return out.str();
}

}  // namespace nodesim
