// The places where the screens and logs of the panel program plug into the
// shell. The shell owns start-up, the window set, the main window and the
// ticks; what the other screens draw, store and open arrives through these
// interfaces, handed to start-up in one `PlugIns` block that the program
// fills from its screen table (src/dryer/screen_table.h).
//
// Every interface has a "not installed" form that does nothing visible:
// a window without its procedure shows its background and caption, a log
// that is not installed stores nothing, a dialog without a server does not
// open. None of them pretends to have done its work.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "link/screen_hooks.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_handle.h"
#include "shell/log_records.h"
#include "shell/window_set.h"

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
  // GUI thread: opens the history screen modally over `owner` (the view
  // selection's HISTORY button); its result, or -1 when it cannot open.
  virtual int OpenHistoryScreen(platform::ui::Window owner) = 0;
};

class ShutdownHistoryNotInstalled : public ShutdownHistory {
 public:
  void PrepareVolume() override {}
  void Open() override {}
  void RecordShutdown(std::uint8_t) override {}
  platform::ui::Window HistoryScreen() const override { return {}; }
  int OpenHistoryScreen(platform::ui::Window) override { return -1; }
};

// What a screen hands the temperature keypad for one setpoint: the value
// the entry starts from (the setting editor's start value: the request
// while it is pending, else the status copy; whole degrees Fahrenheit), the
// limits and default in degrees Fahrenheit, the display parameters, and the
// command item (two bytes, low byte first) whose requested value and
// pending flag an accepted entry sets.
struct TemperatureEntryRequest {
  int current = 0;
  int minimum = 50;
  int maximum = 160;
  int default_value = 105;
  int display_parameter_1 = 137;
  int display_parameter_2 = 5;
  int item = 0;  // 40 `temp_sp`, 41 `temp_sp_2`, 42 `temp_sp_3`
};

// A timer preset as the dryer keeps it: minutes, then seconds.
struct MinutesSeconds {
  int minutes = 0;
  int seconds = 0;
  constexpr int TotalSeconds() const { return minutes * 60 + seconds; }
  friend constexpr bool operator==(const MinutesSeconds&, const MinutesSeconds&) = default;
};

// What a screen hands the timer keypad for one timer preset: the value the
// entry starts from (the setting editor's start value), the limits and
// default, and the command item (two bytes: minutes, seconds) whose
// requested value and pending flag an accepted entry sets.
struct TimerEntryRequest {
  MinutesSeconds current;
  MinutesSeconds minimum;
  MinutesSeconds maximum;
  MinutesSeconds default_value;
  int item = 0;
};

// The dialogs opened through the shell, by the shell itself or by a screen
// for a dialog of another screen, each named by its template number. Every
// one needs a row in the program's screen table, which names what serves it.
enum class ShellDialog : std::uint8_t {
  kDefaultsPrompt,
  kTemperatureKeypad,
  kTimerKeypad,
  kMeterRoll,
  kMoistureSetpoint,
  kDataLoggerSetup,
  kAutoStartSwitchNotice,
  kAutoStartStatus,
  kBurnerMode,
  kBurnerDifferential,
  kDiagnostics,
  kSensorCalibration,
  kBushelsSetup,
  kTimeAndDate,
  kSensorShutdown,
  kBatchCounterReset,
  kLanguageSelection,
  kHardwareSetup,
  kUnloadParameters,
  kPlenumManager,
  kDryingModeSelection,
  kContinuousFlowSetup,
  kFiveSpeedSetup,
  kStagedBatchSetup,
  kGraphSetup,
  kSampleTime,
  kClearTable,
  kShutdownHelp,
  kShutdownHistory,
  kClearHistoryQuestion,
  kExportHistoryQuestion,
  kNoFlashDriveQuestion,
  kPercentageKeypad,
  kCount,
};
inline constexpr int kShellDialogCount = static_cast<int>(ShellDialog::kCount);

struct ShellDialogSpec {
  ShellDialog dialog;
  int number;  // the dialog template
  std::string_view opened_by;
};

inline constexpr std::array<ShellDialogSpec, kShellDialogCount> kShellDialogs = {{
    {ShellDialog::kDefaultsPrompt, 33, "command 34823 (the RESET DEFAULTS switch is on)"},
    {ShellDialog::kTemperatureKeypad, 101,
     "MISC and the temperature selection, for one temperature setpoint"},
    {ShellDialog::kTimerKeypad, 165, "the timer selection, for one timer preset"},
    {ShellDialog::kMeterRoll, 166, "MISC in knob mode, and command 34822"},
    {ShellDialog::kMoistureSetpoint, 225, "MISC under moisture control"},
    {ShellDialog::kDataLoggerSetup, 258,
     "the main window, when the second tick finds the long-term log nearly full"},
    {ShellDialog::kAutoStartSwitchNotice, 614, "the auto-start button"},
    {ShellDialog::kAutoStartStatus, 612,
     "the auto-start button and the auto-start window while auto-start is active"},
    // The setup menus' targets: opened by the menus through the shell, so
    // that a menu names its target and the table names what serves it.
    {ShellDialog::kBurnerMode, 177, "the setup menu's burner mode button"},
    {ShellDialog::kBurnerDifferential, 170, "the setup menu's burner differential button"},
    {ShellDialog::kDiagnostics, 168, "the extended setup menu's diagnostics button"},
    {ShellDialog::kSensorCalibration, 223, "the setup menu and the diagnostics"},
    {ShellDialog::kBushelsSetup, 226, "the setup menu's bushels per hour button"},
    {ShellDialog::kTimeAndDate, 199, "the setup menu's date and time button"},
    {ShellDialog::kSensorShutdown, 607, "the diagnostics' sensor shutdown button"},
    {ShellDialog::kBatchCounterReset, 599, "the extended setup menu's clear batch count button"},
    {ShellDialog::kLanguageSelection, 615, "the extended setup menu's language button"},
    {ShellDialog::kHardwareSetup, 164, "the extended setup menu's dryer model button"},
    {ShellDialog::kUnloadParameters, 513, "the setup menu's unload parameters button"},
    {ShellDialog::kPlenumManager, 514, "the setup menu's plenum temperature manager button"},
    {ShellDialog::kDryingModeSelection, 512, "the setup menu's drying mode button"},
    {ShellDialog::kContinuousFlowSetup, 515,
     "the setup menu's moisture control button and the drying mode selection"},
    {ShellDialog::kFiveSpeedSetup, 435, "the continuous flow setup's 5 SPEED SETUP"},
    {ShellDialog::kStagedBatchSetup, 516,
     "the setup menu's moisture-control setup button, and the drying mode selection"},
    {ShellDialog::kGraphSetup, 196, "the graph window's SETUP"},
    {ShellDialog::kSampleTime, 245, "the status chart's sample-time button"},
    {ShellDialog::kClearTable, 604, "the sample-time dialog's CLEAR TABLE"},
    // Opened by the screens themselves, listed so that each has its row.
    {ShellDialog::kShutdownHelp, 169, "WARNING_HELP, and the history's Show Help File"},
    {ShellDialog::kShutdownHistory, 197, "the view selection's HISTORY (36901)"},
    {ShellDialog::kClearHistoryQuestion, 609, "EXIT of the history held for five seconds"},
    {ShellDialog::kExportHistoryQuestion, 610, "the history's COPY TO USB"},
    {ShellDialog::kNoFlashDriveQuestion, 611, "the history's COPY TO USB without a drive"},
    {ShellDialog::kPercentageKeypad, 224, "the moisture setpoint window's MODIFY"},
}};

constexpr int DialogNumber(ShellDialog dialog) {
  return kShellDialogs[static_cast<int>(dialog)].number;
}

// What the shell hands a dialog it opens. Each dialog reads the fields that
// concern it.
struct DialogRequest {
  platform::ui::Window owner;
  TemperatureEntryRequest temperature;  // the temperature keypad
  TimerEntryRequest timer;              // the timer keypad
  int mode = 0;                         // the moisture setpoint dialog
};

// A dialog's server opens it modally and returns its result (what its
// EndDialog gave), or kDialogNotOpened.
using DialogServer = std::function<int(const DialogRequest&)>;
inline constexpr int kDialogNotOpened = -1;
// The OK control of the auto-start switch notice: its result once the
// operator has read it.
inline constexpr int kSwitchNoticeOk = 1491;

// PLUG-IN POINT: the servers of the shell's dialogs, by dialog. The shell
// serves its own prompt; any other dialog without a server does not open.
struct DialogServers {
  DialogServers();
  std::array<DialogServer, kShellDialogCount> of_dialog;
  DialogServer& operator[](ShellDialog dialog) { return of_dialog[static_cast<int>(dialog)]; }
};

// PLUG-IN POINT: the procedures of the seventeen windows of the set, by
// window, and of the graph's plot child (`DRAW_GRAPH_WINDOW`). Without one
// a window shows its background and caption (the warning window: the
// frame of WarningWindowFrameProc).
struct WindowProcedures {
  std::array<platform::ui::WindowProc, kWindowCount> of_window;
  platform::ui::WindowProc graph_plot;
  platform::ui::WindowProc& operator[](WindowId id) { return of_window[static_cast<int>(id)]; }
};

struct PlugIns {
  WindowProcedures windows;
  DialogServers dialogs;

  // PLUG-IN POINT: redraw requests from frame processing for screens that
  // are not windows of the set (the timer panes, the meter roll screen, the
  // diagnostics dialogs...). Called on the communication thread: it may only
  // invalidate or post, never paint.
  std::function<void(dryer_link::Screen)> redraw_other_screen;

  std::shared_ptr<DataLogs> data_logs = std::make_shared<DataLogsNotInstalled>();
  std::shared_ptr<ShutdownHistory> shutdown_history =
      std::make_shared<ShutdownHistoryNotInstalled>();

  // PLUG-IN POINT: the watchers outside the panel (src/remote). Called on
  // the GUI thread at the end of every fast tick; empty when nobody watches.
  std::function<void()> remote_tick;
};

// The plug-ins of the running program (start-up installs them).
PlugIns& InstalledPlugIns();
void InstallPlugIns(PlugIns plug_ins);

// Opens one of the shell's dialogs through its installed server (GUI
// thread); returns the server's result, kDialogNotOpened without one.
int OpenShellDialog(ShellDialog dialog, const DialogRequest& request);
// The same with a request that gives only the owner.
int OpenShellDialog(ShellDialog dialog, platform::ui::Window owner);

}  // namespace shell
