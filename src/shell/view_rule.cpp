/*
 * Turns the drying mode and the view bit of the status copy into shown and hidden windows.
 * ApplyViewRule replaces state.view_flag, lets ApplyBatchButtons set the stage buttons, then
 * switches the windows. Both take their handles from the window set, so CreateWindowSet has to
 * fill it first.
 */
#include "shell/view_rule.h"

#include "link/status_frame.h"
#include "platform/ui/window.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace shell {

namespace ui = platform::ui;
namespace f = dryer_link;

namespace {

void Show(WindowId id, bool show) {
  ui::ShowWindow(WindowOf(id), show);
}

}  // namespace

void ApplyViewRule() {
  ShellState& state = State();
  const std::uint8_t panel_options = state.link.status.Byte(f::kPanelOptions.offset);
  // Only bit 6 counts: options of 0x40 give view 1, and 0xBF gives view 0.
  state.view_flag = (panel_options >> 6) & 1;
  ApplyBatchButtons();

  const std::uint8_t drying_mode = state.link.status.Byte(f::kDryingMode.offset);
  if (drying_mode == 0) {
    const bool graph_view = state.view_flag == 1;
    ui::ShowWindow(GraphPlot(), graph_view);
    Show(WindowId::kGraph, graph_view);
    Show(WindowId::kCustomView, !graph_view);
    Show(WindowId::kAverageValues, !graph_view);
    Show(WindowId::kBatchDrying, false);
  } else {
    ui::ShowWindow(GraphPlot(), false);
    Show(WindowId::kGraph, false);
    Show(WindowId::kAverageValues, false);
    Show(WindowId::kCustomView, true);
    Show(WindowId::kBatchDrying, true);
  }
}

void ApplyBatchButtons() {
  const f::StatusSnapshot status = State().link.status.Snapshot();
  const std::uint8_t drying_mode = status.Byte(f::kDryingMode.offset);
  bool heat_pair = false;
  if (drying_mode == 0) {
    heat_pair = false;
  } else if (drying_mode == 3) {
    heat_pair = true;
  } else {
    // Modes other than 0 and 3 leave the choice to bit 1: flags of 0x02 show HI HEAT and LO HEAT,
    // flags of 0x01 show DRY.
    heat_pair = (status.Byte(f::kMcModeFlags.offset) & 0x02) != 0;
  }
  ui::ShowWindow(StageButtonOf(StageButton::kHiHeat), heat_pair);
  ui::ShowWindow(StageButtonOf(StageButton::kLoHeat), heat_pair);
  ui::ShowWindow(StageButtonOf(StageButton::kDry), !heat_pair);
  ui::EnableWindow(StageButtonOf(StageButton::kDry), true);
}

}  // namespace shell
