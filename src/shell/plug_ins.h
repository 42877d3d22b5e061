// The places where the screens and logs of the panel program plug into the
// shell. The shell owns start-up, the window set, the main window and the
// ticks; what the other screens draw, store and open arrives through these
// interfaces, handed to start-up in one `PlugIns` block by the program's
// main().
//
// Every interface has a "not installed" form that does nothing visible:
// a window without its procedure shows its background and caption, a log
// that is not installed stores nothing, an opener that is not installed
// opens nothing. None of them pretends to have done its work.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "link/screen_hooks.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_handle.h"
#include "shell/log_records.h"

namespace shell {

// PLUG-IN POINT: the data logs (short-term, long-term and graph logs and
// their screens). Called on the GUI thread by the second tick.
class DataLogs {
 public:
  virtual ~DataLogs() = default;
  // Bit 0 of `log_flags` clear: only measure how full the long-term file is.
  virtual void MeasureLongTermFill() = 0;
  // Bit 0 set: store the record and redraw the long-term log's screen.
  virtual void AddLongTermRecord(const LongTermRecord& record) = 0;
  // How full the long-term file is, in percent (after the call above).
  virtual int LongTermPercentFull() const = 0;
  // Whether the dryer discharges (drying activity), told every second.
  virtual void SetDryingActive(bool active) = 0;
  virtual void AddShortTermRecord(const ShortTermRecord& record) = 0;
  // Stores the graph record and returns the seconds to the next one.
  virtual int AddGraphRecord(const ShortTermRecord& record) = 0;
  // Redraws the screen that shows the log status, when it exists.
  virtual void RedrawLogStatus() = 0;
};

// The logs before their issue lands: nothing is stored, the file reads as
// empty, and the graph asks again after the first interval.
class DataLogsNotInstalled : public DataLogs {
 public:
  void MeasureLongTermFill() override {}
  void AddLongTermRecord(const LongTermRecord&) override {}
  int LongTermPercentFull() const override { return 0; }
  void SetDryingActive(bool) override {}
  void AddShortTermRecord(const ShortTermRecord&) override {}
  int AddGraphRecord(const ShortTermRecord&) override { return 10; }
  void RedrawLogStatus() override {}
};

// PLUG-IN POINT: the shutdown history.
class ShutdownHistory {
 public:
  virtual ~ShutdownHistory() = default;
  // Start-up, before the panel settings: clear the 16-byte identifier of the
  // history's database volume.
  virtual void PrepareVolume() = 0;
  // Start-up, after the timers: open the history store.
  virtual void Open() = 0;
  // Communication thread: store one record for the shutdown pair now in the
  // status copy. Must not touch windows.
  virtual void RecordShutdown(std::uint8_t node) = 0;
  // GUI thread: the history screen while it exists (the second tick counts
  // its scroll repeat while it is visible), else a null handle.
  virtual platform::ui::Window HistoryScreen() const = 0;
};

class ShutdownHistoryNotInstalled : public ShutdownHistory {
 public:
  void PrepareVolume() override {}
  void Open() override {}
  void RecordShutdown(std::uint8_t) override {}
  platform::ui::Window HistoryScreen() const override { return {}; }
};

// What the main window hands the numeric entry when it asks for one
// temperature setpoint: the current value (status copy, whole degrees
// Fahrenheit), the limits and default in degrees Fahrenheit, the display
// parameters, and the command item whose requested value and pending flag
// an accepted entry sets.
struct TemperatureEntryRequest {
  int current = 0;
  int minimum = 50;
  int maximum = 160;
  int default_value = 105;
  int display_parameter_1 = 137;
  int display_parameter_2 = 5;
  int item = 0;  // 40 `temp_sp`, 41 `temp_sp_2`, 42 `temp_sp_3`
};

// PLUG-IN POINT: the screens that the main window and the ticks open but
// that belong to other screens' code. Each call is modal: it returns when
// the screen has closed. GUI thread.
class ScreenOpeners {
 public:
  virtual ~ScreenOpeners() = default;
  // The temperature keypad for one setpoint.
  virtual void OpenTemperatureEntry(const TemperatureEntryRequest& request,
                                    platform::ui::Window owner) = 0;
  // The meter roll speed screen (dialog 166).
  virtual void OpenMeterRollScreen(platform::ui::Window owner) = 0;
  // The moisture setpoint dialog (dialog 225) in `mode`.
  virtual void OpenMoistureSetpoint(int mode, platform::ui::Window owner) = 0;
  // The data logger setup (dialog 258).
  virtual void OpenDataLoggerSetup(platform::ui::Window owner) = 0;
  // The auto-start panel switch notice (dialog 614); true once its OK was
  // pressed, false when it did not open.
  virtual bool ShowAutoStartSwitchNotice(platform::ui::Window owner) = 0;
};

class ScreenOpenersNotInstalled : public ScreenOpeners {
 public:
  void OpenTemperatureEntry(const TemperatureEntryRequest&, platform::ui::Window) override {}
  void OpenMeterRollScreen(platform::ui::Window) override {}
  void OpenMoistureSetpoint(int, platform::ui::Window) override {}
  void OpenDataLoggerSetup(platform::ui::Window) override {}
  bool ShowAutoStartSwitchNotice(platform::ui::Window) override { return false; }
};

struct PlugIns {
  // PLUG-IN POINT: window procedures by class name, for the seventeen
  // windows of the window set and the graph's plot child
  // ("DRAW_GRAPH_WINDOW"). A class without one gets the shell's default:
  // its background and caption, nothing more.
  std::unordered_map<std::string, platform::ui::WindowProc> window_procedures;

  // PLUG-IN POINT: redraw requests from frame processing for screens that
  // are not windows of the set (the timer panes, the meter roll screen, the
  // diagnostics dialogs...). Called on the communication thread: it may only
  // invalidate or post, never paint.
  std::function<void(dryer_link::Screen)> redraw_other_screen;

  std::shared_ptr<DataLogs> data_logs = std::make_shared<DataLogsNotInstalled>();
  std::shared_ptr<ShutdownHistory> shutdown_history =
      std::make_shared<ShutdownHistoryNotInstalled>();
  std::shared_ptr<ScreenOpeners> openers = std::make_shared<ScreenOpenersNotInstalled>();
};

// The plug-ins of the running program (start-up installs them).
PlugIns& InstalledPlugIns();
void InstallPlugIns(PlugIns plug_ins);

}  // namespace shell
