// What the panel shows, as plain figures for watchers outside the panel (a
// browser, a fleet's broker): taken on the GUI thread from the status copy
// and the shell's state, then copied freely to other threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/shell_state.h"

namespace remote {

struct PlenumFigure {
  int number = 0;       // 1-based, as the plenum view numbers them
  int temperature = 0;  // in the panel's temperature unit
  int setpoint = 0;     // in the panel's temperature unit
  bool burner_on = false;

  friend bool operator==(const PlenumFigure&, const PlenumFigure&) = default;
};

struct PanelSnapshot {
  std::int64_t taken_at_unix = 0;  // the panel's clock, seconds since 1970
  bool link_ok = false;            // status frames are arriving
  std::string panel_id;            // the fleet's name for this panel (may be empty)
  char temperature_unit = 'F';     // 'F' or 'C', as the screens show them
  std::vector<PlenumFigure> plenums;
  // Absent where the screens show no figure (the meter roll in batch mode
  // or with its sensor off); grain temperatures in whole degrees.
  std::optional<int> grain_temp_in;
  std::optional<int> grain_temp_out;
  std::optional<double> moisture_in;  // percent
  std::optional<double> moisture_out;
  std::optional<double> moisture_setpoint;
  std::optional<double> meter_roll_percent;
  std::string run_state;    // the state words the status bar shows, UTF-8
  std::string drying_mode;  // the mode words the dryer picture shows, UTF-8
  // The shutdown the warning window shows; node 0 when there is none.
  int warning_node = 0;
  std::string warning_node_name;
  int warning_number = 0;
  std::string warning_text;               // UTF-8, as the window shows it
  std::vector<std::string> warning_help;  // the help text's lines, UTF-8

  friend bool operator==(const PanelSnapshot&, const PanelSnapshot&) = default;
};

// The figures of the running panel (GUI thread only).
PanelSnapshot TakeSnapshot(const shell::ShellState& state);

// The snapshot as one JSON object: the web API's /api/status body and the
// fleet's retained state message. Keys are documented in the README.
std::string SnapshotJson(const PanelSnapshot& snapshot);

}  // namespace remote
