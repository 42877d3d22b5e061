/*
 * Gathers the dryer's current figures into a PanelSnapshot and writes such a snapshot as JSON.
 * TakeSnapshot reads the link's status once and hands that one value to its helpers, so the
 * figures in a message belong together. Temperatures, burner states and texts come from the
 * functions the panel's own screens use, which keeps a remote reader's view the same as the
 * panel's. SnapshotJson works from the finished snapshot alone and touches no live state, so the
 * telemetry can call it on its own thread.
 */
#include "remote/panel_snapshot.h"

#include <nlohmann/json.hpp>

#include "common/node_numbers.h"
#include "lang/string_table.h"
#include "link/status_frame.h"
#include "look/units.h"
#include "platform/calendar.h"
#include "platform/clock.h"
#include "platform/utf.h"
#include "screens/plenum_view.h"
#include "screens/status_bars.h"
#include "screens/status_lines.h"
#include "shell/warning_window_frame.h"
#include "warnings/shutdown_help.h"
#include "warnings/warning_tables.h"

namespace remote {

namespace {

namespace f = dryer_link;
using screens::Snapshot;

// 1970-01-01 on the panel's calendar (milliseconds since 1601).
constexpr std::int64_t kUnixEpochCalendarMs = 11'644'473'600'000;

std::string Utf8(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

// The status bar's text may be padded to keep its place while it blinks.
std::string Trimmed(std::string text) {
  // "Run  " has its last other character at 2 and is cut from 3. A text of spaces only finds none
  // and is cut from 0, which leaves it empty.
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

// The status holds these figures in tenths: 155 becomes 15.5.
double Tenths(const Snapshot& s, f::Field field) {
  return static_cast<double>(s.Value(field)) / 10.0;
}

std::vector<PlenumFigure> Plenums(const Snapshot& s, look::Units units) {
  std::vector<PlenumFigure> plenums;
  // The layout is also the number of plenums, numbered from 1; 0 gives an empty list. The setpoint
  // and burner helpers need it as well as the plenum's number.
  const int layout = screens::PlenumLayout(s);
  for (int n = 1; n <= layout; ++n) {
    plenums.push_back({
        n,
        look::ShowTemperature(screens::PlenumTemperature(s, n), units).degrees,
        look::ShowTemperature(screens::ShownSetpoint(s, n, layout), units).degrees,
        screens::BurnerStateOf(s, n, layout).text == screens::kBurnerOnText,
    });
  }
  return plenums;
}

// The shutdown as the warning window shows it, with the steps its help
// dialog lists. The status copy keeps the last frame's shutdown while the
// link is lost, and so does the snapshot: a lost link is not an end of the
// shutdown.
void AddShutdown(const Snapshot& s, PanelSnapshot& out) {
  // Returning here leaves the warning fields as they were in `out`; SnapshotJson writes a null
  // warning when both numbers are 0.
  if (!shell::ShutdownShown(s)) return;
  out.warning_node = s.Byte(f::kShutdownNodeId);
  out.warning_number = s.Byte(f::kShutdownWarningId);
  out.warning_node_name = common::ShutdownNodeName(out.warning_node);
  out.warning_text = Utf8(warnings::GetWarningText(out.warning_node, out.warning_number));
  const auto help = warnings::ReadWarningHelpLines(
      warnings::HelpTextPath({out.warning_node, out.warning_number}));
  // Without a help text the list gets one line that says so, and the warning itself is still
  // reported.
  if (!help) {
    out.warning_help.push_back(Utf8(warnings::kNoHelpText));
    return;
  }
  for (const std::u16string& line : *help) out.warning_help.push_back(Utf8(line));
}

}  // namespace

PanelSnapshot TakeSnapshot(const shell::ShellState& state) {
  const Snapshot s = state.link.status.Snapshot();
  const look::Units units = look::PanelUnits(state.link);
  const screens::Texts texts = [](int id) { return lang::GetText(id); };

  PanelSnapshot out;
  // Whole seconds, rounded down: a calendar time of 11'644'473'661'500 ms less the epoch is 61'500
  // ms and gives 61.
  out.taken_at_unix =
      (platform::ToCalendarMs(platform::ProgramClock().Local()) - kUnixEpochCalendarMs) / 1000;
  // Any count but 0 is taken as a working link. The figures are filled in either way, so a reader
  // must look at this flag before relying on them.
  out.link_ok = state.link.good_frame_counter.load() != 0;
  out.temperature_unit = units == look::Units::kCelsius ? 'C' : 'F';
  out.plenums = Plenums(s, units);
  // Grain temperatures go through the unit conversion so that they agree with `temperature_unit`;
  // the moistures below have no such unit and are only divided by ten.
  out.grain_temp_in = look::ShowTenths(static_cast<int>(s.Value(f::kGrainTempIn)), units).degrees;
  out.grain_temp_out = look::ShowTenths(static_cast<int>(s.Value(f::kGrainTempOut)), units).degrees;
  out.moisture_in = Tenths(s, f::kMoistureIn);
  out.moisture_out = Tenths(s, f::kMoistureOut);
  out.moisture_setpoint = Tenths(s, f::kMoistureSp);
  out.meter_roll_percent = screens::MeterRollPercent(s);
  // The blink's lit phase: the words a watcher should read.
  out.run_state = Trimmed(Utf8(screens::RightBarTextOf(s, true, units, texts).text));
  out.drying_mode = Utf8(screens::ModeLine(s, texts).text);
  AddShutdown(s, out);
  return out;
}

std::string SnapshotJson(const PanelSnapshot& snapshot) {
  using nlohmann::json;
  // A missing figure is written as null and its key stays, so each message has the same keys. The
  // test is for presence, not for the number: a figure of 0 is still written as 0.
  const auto optional = [](const auto& value) { return value ? json(*value) : json(nullptr); };
  // Made an array from the start, so that no plenums give [] and not null.
  json plenums = json::array();
  for (const PlenumFigure& p : snapshot.plenums) {
    // The library reads a list made only of pairs that begin with a string as an object. An entry
    // of another shape would turn the whole into an array.
    plenums.push_back({{"number", p.number},
                       {"temperature", p.temperature},
                       {"setpoint", p.setpoint},
                       {"burner_on", p.burner_on}});
  }
  json warning = nullptr;
  // Either number alone is enough: node 0 with warning 5 is still reported.
  if (snapshot.warning_node != 0 || snapshot.warning_number != 0) {
    warning = {{"node", snapshot.warning_node},
               {"node_name", snapshot.warning_node_name},
               {"number", snapshot.warning_number},
               {"text", snapshot.warning_text},
               {"help", snapshot.warning_help}};
  }
  // The library keeps an object's keys sorted, so the text follows the alphabet and not the order
  // written here.
  const json out = {
      {"taken_at", snapshot.taken_at_unix},
      {"link_ok", snapshot.link_ok},
      {"panel_id", snapshot.panel_id},
      {"temperature_unit", std::string(1, snapshot.temperature_unit)},
      {"plenums", plenums},
      {"grain_temp_in", optional(snapshot.grain_temp_in)},
      {"grain_temp_out", optional(snapshot.grain_temp_out)},
      {"moisture_in", optional(snapshot.moisture_in)},
      {"moisture_out", optional(snapshot.moisture_out)},
      {"moisture_setpoint", optional(snapshot.moisture_setpoint)},
      {"meter_roll_percent", optional(snapshot.meter_roll_percent)},
      {"run_state", snapshot.run_state},
      {"drying_mode", snapshot.drying_mode},
      {"warning", warning},
  };
  // Texts come from the language's files: bytes that are not UTF-8 become
  // U+FFFD rather than costing the whole message.
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace remote
