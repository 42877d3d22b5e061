/*
 * Turns the constant window and dialog tables into the plug-ins the shell runs with. The tables
 * are first checked at compile time, PlugInsFrom then fills the shell's slots from the rows, and
 * PanelPlugIns adds the data logs, the redraw hook and the shutdown history.
 */
#include "dryer/screen_table.h"

#include <memory>

#include "logs/panel_logs.h"
#include "warnings/history_plug_in.h"

namespace dryer {

namespace {

constexpr auto kClasses = ClassesOfTheSet();
constexpr auto kOpenedDialogs = OpenedDialogs();

// A table with a problem does not build; the test of this folder names it.
static_assert(ScreenTableProblems(kWindowScreens, kDialogScreens, kClasses, kOpenedDialogs).empty(),
              "the screen table has problems: run dryer_tests to see them");

}  // namespace

// Gives a DialogNotBuilt() row a non-null server, so it passes the kNoServer check and reports the
// dialog as not opened.
int DialogNotOpened(const shell::DialogRequest&) {
  return shell::kDialogNotOpened;
}

std::string Describe(const Problem& problem) {
  const std::string window(problem.class_name);
  const std::string dialog = "dialog " + std::to_string(problem.dialog);
  switch (problem.kind) {
    case TableProblem::kWindowWithoutRow:
      return window + ": a window of the set without a row";
    case TableProblem::kWindowRowTwice:
      return window + ": more than one row";
    case TableProblem::kUnknownClass:
      return window + ": a row for a class that is not in the window set";
    case TableProblem::kNoProcedure:
      return window + ": a row without a procedure (ScreenNotBuilt() if none is built yet)";
    case TableProblem::kDialogWithoutRow:
      return dialog + ": opened by the program but without a row";
    case TableProblem::kDialogRowTwice:
      return dialog + ": more than one row";
    case TableProblem::kDialogNotOpened:
      return dialog + ": a row for a dialog the program never opens";
    case TableProblem::kNoServer:
      return dialog + ": a row without a server (DialogNotBuilt() if none is built yet)";
  }
  // Reached only when `kind` holds a value outside the enumerators.
  return "unknown problem";
}

shell::PlugIns PlugInsFrom(std::span<const WindowRow> windows, std::span<const DialogRow> dialogs) {
  shell::PlugIns plug_ins;
  for (const WindowRow& row : windows) {
    // The plot child has a field of its own rather than a slot by window id.
    if (row.class_name == shell::kGraphPlotClass) plug_ins.windows.graph_plot = row.screen.proc;
    for (const shell::WindowSpec& spec : shell::kWindowSet) {
      // The class name picks the slot, so row order does not matter; were a class named twice, the
      // later row would win.
      if (spec.class_name == row.class_name) plug_ins.windows[spec.id] = row.screen.proc;
    }
  }
  for (const DialogRow& row : dialogs) {
    for (const shell::ShellDialogSpec& spec : shell::kShellDialogs) {
      // Rows carry the template number but slots are keyed by spec.dialog, so the spec translates;
      // a number that matches no spec is dropped silently.
      if (spec.number == row.number) plug_ins.dialogs[spec.dialog] = row.screen.open;
    }
  }
  return plug_ins;
}

shell::PlugIns PanelPlugIns() {
  shell::PlugIns plug_ins = PlugInsFrom(kWindowScreens, kDialogScreens);
  plug_ins.data_logs = logs::MakeDataLogs();
  plug_ins.redraw_other_screen = [](dryer_link::Screen screen) { setup::RedrawTimerPane(screen); };
  plug_ins.shutdown_history = std::make_shared<warnings::PanelShutdownHistory>();
  return plug_ins;
}

}  // namespace dryer
