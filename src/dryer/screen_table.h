// The screen table: for every window of the set (and the graph's plot
// child) and every dialog the program opens, what serves it. It is the one
// place that wires the screen folders into the shell; the shell itself
// knows none of them.
//
// A screen that is not built yet is named so, with ScreenNotBuilt() or
// DialogNotBuilt(): its window keeps the look it has without a screen (its
// background and caption), its dialog does not open. The work that builds a
// screen replaces that entry with BuiltScreen(...) or BuiltDialog(...).
//
// The build checks the table (ScreenTableProblems is a constant
// expression): a window of the set without a row, a row twice, a row for a
// class that is not in the set, a row without a procedure, and a dialog the
// program opens without a row all stop the build.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "autostart/auto_start_window.h"
#include "autostart/batch_window.h"
#include "autostart/moisture_setpoint.h"
#include "autostart/status_window.h"
#include "logs/chart_window.h"
#include "logs/data_logger_setup.h"
#include "logs/graph_setup_dialog.h"
#include "logs/graph_window.h"
#include "logs/line_graph_window.h"
#include "logs/sample_time_dialog.h"
#include "platform/ui/message.h"
#include "platform/ui/window_class.h"
#include "screens/dryer_picture.h"
#include "screens/plenum_view.h"
#include "screens/status_bars.h"
#include "screens/unload_status.h"
#include "screens/view_selection.h"
#include "setup/batch_counter_reset.h"
#include "setup/burner_settings.h"
#include "setup/calibration_dialogs.h"
#include "setup/continuous_flow_setup.h"
#include "setup/diagnostics_dialogs.h"
#include "setup/drying_mode_dialog.h"
#include "setup/five_speed_setup.h"
#include "setup/hardware_setup.h"
#include "setup/language_selection.h"
#include "setup/meter_roll_screen.h"
#include "setup/plenum_manager.h"
#include "setup/setup_menus.h"
#include "setup/staged_batch_setup.h"
#include "setup/switch_notice.h"
#include "setup/temperature_keypad.h"
#include "setup/temperature_setup.h"
#include "setup/timer_keypad.h"
#include "setup/timer_setup.h"
#include "setup/unload_parameters.h"
#include "shell/defaults_prompt.h"
#include "shell/plug_ins.h"
#include "shell/warning_window_frame.h"
#include "shell/window_set.h"
#include "warnings/history_screen.h"
#include "warnings/shutdown_help.h"
#include "warnings/warning_window.h"

namespace dryer {

// A window procedure as the table names it: a plain function (a class with
// typed data gives platform::ui::ServeWithData<Data, Proc>), so that the
// table is a constant the build can check.
using ScreenProc = platform::ui::LResult (*)(platform::ui::Window, const platform::ui::Message&);
// A dialog's server: opens it modally, returns its result or
// shell::kDialogNotOpened.
using DialogOpen = int (*)(const shell::DialogRequest&);

struct Screen {
  ScreenProc proc = nullptr;
  bool built = false;
};

struct DialogScreen {
  DialogOpen open = nullptr;
  bool built = false;
};

constexpr Screen BuiltScreen(ScreenProc proc) {
  return {proc, true};
}
// A window whose screen is still to be built: `interim` keeps its look
// meanwhile (the platform's default: background and caption).
constexpr Screen ScreenNotBuilt(ScreenProc interim = platform::ui::DefWindowProc) {
  return {interim, false};
}

constexpr DialogScreen BuiltDialog(DialogOpen open) {
  return {open, true};
}
int DialogNotOpened(const shell::DialogRequest& request);
constexpr DialogScreen DialogNotBuilt() {
  return {DialogNotOpened, false};
}

struct WindowRow {
  std::string_view class_name;
  Screen screen;
};

struct DialogRow {
  int number;  // the dialog template
  DialogScreen screen;
};

// The windows in the order of the window set, then the plot child.
inline constexpr std::array<WindowRow, shell::kWindowCount + 1> kWindowScreens = {{
    {"VIEW_SELECTION_WINDOW",
     BuiltScreen(
         platform::ui::ServeWithData<screens::ViewSelectionData, screens::ViewSelectionProc>)},
    {"WARNING_WINDOW",
     BuiltScreen(
         platform::ui::ServeWithData<warnings::WarningWindowData, warnings::WarningWindowProc>)},
    {"LINE_GRAPH_WINDOW", BuiltScreen(logs::LineGraphWindowProc)},  // logs/
    {"AVERAGE_VALUES_WINDOW", BuiltScreen(logs::ChartWindowProc)},  // logs/
    {"CUSTOM_VIEW_WINDOW", BuiltScreen(screens::PlenumViewProc)},
    {"UNLOAD_STATUS_WINDOW", BuiltScreen(screens::UnloadStatusProc)},
    {"DRYER_LEFT_STATUS_BAR_WINDOW",
     BuiltScreen(platform::ui::ServeWithData<screens::LeftBarData, screens::LeftStatusBarProc>)},
    {"DRYER_RIGHT_STATUS_BAR_WINDOW", BuiltScreen(screens::RightStatusBarProc)},
    {"BUTTON_BAR_WINDOW", BuiltScreen(screens::ButtonBarProc)},
    {"TIMER_SELECT_WINDOW", BuiltScreen(setup::TimerScreenProc)},
    {"TEMP_SELECT_WINDOW", BuiltScreen(setup::TempScreenProc)},
    {"SETUP_SELECTION_WINDOW",
     BuiltScreen(platform::ui::ServeWithData<setup::MenuData, setup::SetupMenuProc>)},
    {"EXTENDED_SETUP_SELECTION_WINDOW_NEW",
     BuiltScreen(platform::ui::ServeWithData<setup::MenuData, setup::ExtendedMenuProc>)},
    {"GRAPH_WINDOW", BuiltScreen(logs::GraphWindowProc)},  // logs/
    {"DRYER_PIC_WINDOW",
     BuiltScreen(
         platform::ui::ServeWithData<screens::DryerPictureData, screens::DryerPictureProc>)},
    {"BATCH_DRYING_WINDOW",
     BuiltScreen(
         platform::ui::ServeWithData<autostart::BatchWindowData, autostart::BatchWindowProc>)},
    {"AUTO_START_CONFIG_WINDOW",
     BuiltScreen(platform::ui::ServeWithData<autostart::AutoStartWindowData,
                                             autostart::AutoStartWindowProc>)},
    {"DRAW_GRAPH_WINDOW", BuiltScreen(logs::GraphPlotProc)},  // logs/
}};

// The dialogs the shell opens (shell::kShellDialogs), by template number.
inline constexpr std::array<DialogRow, shell::kShellDialogCount> kDialogScreens = {{
    {33, BuiltDialog(shell::ServeDefaultsPrompt)},  // the shell's own prompt
    {101, BuiltDialog(setup::ServeTemperatureKeypad)},
    {165, BuiltDialog(setup::ServeTimerKeypad)},
    {166, BuiltDialog(setup::ServeMeterRollSpeeds)},
    {225, BuiltDialog(autostart::ServeMoistureSetpoint)},
    {258, BuiltDialog(logs::ServeDataLoggerSetup)},  // logs/: data logger setup
    {614, BuiltDialog(setup::ServeSwitchNotice)},
    {612, BuiltDialog(autostart::ServeAutoStartStatus)},
    {599, BuiltDialog(setup::ServeBatchCounterReset)},
    {615, BuiltDialog(setup::ServeLanguageSelection)},
    {164, BuiltDialog(setup::ServeHardwareSetup)},
    {513, BuiltDialog(setup::ServeUnloadParameters)},
    {514, BuiltDialog(setup::ServePlenumManager)},
    {512, BuiltDialog(setup::ServeDryingModeSelection)},
    {515, BuiltDialog(setup::ServeContinuousFlowSetup)},
    {435, BuiltDialog(setup::ServeFiveSpeedSetup)},
    {516, BuiltDialog(setup::ServeStagedBatchSetup)},
    {196, BuiltDialog(logs::ServeGraphSetup)},  // logs/: graph setup
    {245, BuiltDialog(logs::ServeSampleTime)},  // logs/: data log sample time
    {604, BuiltDialog(logs::ServeClearTable)},  // logs/: clear the data table
    {177, BuiltDialog(setup::ServeBurnerMode)},
    {170, BuiltDialog(setup::ServeBurnerDifferential)},
    {168, BuiltDialog(setup::ServeDiagnostics)},
    {223, BuiltDialog(setup::ServeSensorCalibration)},
    {226, BuiltDialog(setup::ServeBushelsSetup)},
    {199, BuiltDialog(setup::ServeTimeAndDate)},
    {607, BuiltDialog(setup::ServeSensorShutdown)},
    {169, BuiltDialog(warnings::ServeShutdownHelp)},
    {197, BuiltDialog(warnings::ServeHistoryScreen)},
    {609, BuiltDialog(warnings::ServeClearQuestion)},
    {610, BuiltDialog(warnings::ServeExportQuestion)},
    {611, BuiltDialog(warnings::ServeNoDriveQuestion)},
    {224, BuiltDialog(autostart::ServePercentageKeypad)},
}};

// What a table can have wrong.
enum class TableProblem : std::uint8_t {
  kWindowWithoutRow,  // a class of the set that no row names
  kWindowRowTwice,    // a class named by more than one row
  kUnknownClass,      // a row for a class that is not in the set
  kNoProcedure,       // a row without a procedure (say ScreenNotBuilt)
  kDialogWithoutRow,  // a dialog the program opens that no row names
  kDialogRowTwice,    // a dialog named by more than one row
  kDialogNotOpened,   // a row for a dialog the program never opens
  kNoServer,          // a dialog row without a server (say DialogNotBuilt)
};

struct Problem {
  TableProblem kind;
  std::string_view class_name;  // the window rows' problems
  int dialog = 0;               // the dialog rows' problems
  friend constexpr bool operator==(const Problem&, const Problem&) = default;
};

// The classes of the window set and the plot child, as the rows must name
// them.
constexpr std::array<std::string_view, shell::kWindowCount + 1> ClassesOfTheSet() {
  std::array<std::string_view, shell::kWindowCount + 1> classes{};
  for (int i = 0; i < shell::kWindowCount; ++i) classes[i] = shell::kWindowSet[i].class_name;
  classes[shell::kWindowCount] = shell::kGraphPlotClass;
  return classes;
}

// The dialog numbers the program opens.
constexpr std::array<int, shell::kShellDialogCount> OpenedDialogs() {
  std::array<int, shell::kShellDialogCount> numbers{};
  for (int i = 0; i < shell::kShellDialogCount; ++i) numbers[i] = shell::kShellDialogs[i].number;
  return numbers;
}

namespace table_detail {

template <typename T, typename Key>
constexpr int CountOf(std::span<const T> items, Key key, auto key_of) {
  int n = 0;
  for (const T& item : items) n += key_of(item) == key ? 1 : 0;
  return n;
}

}  // namespace table_detail

// Every problem of the two tables against the classes of the set and the
// dialogs that are opened; none for a table the program may run with.
constexpr std::vector<Problem> ScreenTableProblems(std::span<const WindowRow> windows,
                                                   std::span<const DialogRow> dialogs,
                                                   std::span<const std::string_view> classes,
                                                   std::span<const int> opened_dialogs) {
  using table_detail::CountOf;
  std::vector<Problem> problems;
  const auto class_of = [](const WindowRow& row) { return row.class_name; };
  const auto number_of = [](const DialogRow& row) { return row.number; };
  const auto same = [](auto a) { return a; };
  for (std::string_view name : classes) {
    const int rows = CountOf(windows, name, class_of);
    if (rows == 0) problems.push_back({TableProblem::kWindowWithoutRow, name});
    if (rows > 1) problems.push_back({TableProblem::kWindowRowTwice, name});
  }
  for (const WindowRow& row : windows) {
    if (CountOf(classes, row.class_name, same) == 0) {
      problems.push_back({TableProblem::kUnknownClass, row.class_name});
    }
    if (!row.screen.proc) problems.push_back({TableProblem::kNoProcedure, row.class_name});
  }
  for (int number : opened_dialogs) {
    const int rows = CountOf(dialogs, number, number_of);
    if (rows == 0) problems.push_back({TableProblem::kDialogWithoutRow, {}, number});
    if (rows > 1) problems.push_back({TableProblem::kDialogRowTwice, {}, number});
  }
  for (const DialogRow& row : dialogs) {
    if (CountOf(opened_dialogs, row.number, same) == 0) {
      problems.push_back({TableProblem::kDialogNotOpened, {}, row.number});
    }
    if (!row.screen.open) problems.push_back({TableProblem::kNoServer, {}, row.number});
  }
  return problems;
}

// One line for a log or a failed test.
std::string Describe(const Problem& problem);

// The shell's plug-ins with the procedures and dialog servers of the
// tables (which must have no problems).
shell::PlugIns PlugInsFrom(std::span<const WindowRow> windows, std::span<const DialogRow> dialogs);
// The program's: from kWindowScreens and kDialogScreens, with the data logs.
shell::PlugIns PanelPlugIns();

}  // namespace dryer
