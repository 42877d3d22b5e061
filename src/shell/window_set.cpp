/*
 * Creates the panel's windows from the kWindowSet table and keeps their handles for lookup by id.
 * For each entry CreateWindowSet picks a procedure, wraps it, registers the class and then creates
 * the window, since a window needs its class first. The graph plot and the buttons follow because
 * they are children of windows made in that loop. ApplyViewRule comes last, as it shows and hides
 * windows through the stored handles. Until creation, and after ResetWindowSet, the lookups return
 * empty windows.
 */
#include "shell/window_set.h"

#include <string>

#include "link/status_frame.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "shell/main_window.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"
#include "shell/view_rule.h"
#include "shell/warning_window_frame.h"

namespace shell {

namespace ui = platform::ui;

namespace {

std::array<ui::Window, kWindowCount> g_windows;
ui::Window g_graph_plot;
std::array<ui::Window, kStageButtonCount> g_stage_buttons;

// The windows of the set are never closed: a close request is refused
// whatever procedure serves the class.
ui::WindowProc KeepOpen(ui::WindowProc proc) {
  return [proc = std::move(proc)](ui::Window w, const ui::Message& m) -> ui::LResult {
    if (m.id == ui::MessageId::kClose) return 0;
    return proc(w, m);
  };
}

// The main buttons lie on the button bar; their owner drawing and their
// commands belong to the main window.
ui::WindowProc ForwardButtonsToMain(ui::WindowProc proc) {
  return [proc = std::move(proc)](ui::Window w, const ui::Message& m) -> ui::LResult {
    if (m.id == ui::MessageId::kDrawItem || m.id == ui::MessageId::kCommand) {
      // The main window's result is returned as it is, and the wrapped procedure never sees these
      // two messages.
      return ui::SendMessage(MainWindow(), m);
    }
    return proc(w, m);
  };
}

ui::WindowProc ProcedureOr(const ui::WindowProc& installed, ui::WindowProc fallback) {
  // An empty function means that no plug-in serves this window.
  return installed ? installed : fallback;
}

// Decides just the visible style at creation. With drying mode 0 and view 1 the graph starts
// visible, while the average values and the custom view start hidden; ApplyViewRule then settles
// visibility from the status copy.
bool FirstVisibility(const WindowSpec& spec, std::uint8_t view_flag, std::uint8_t drying_mode) {
  switch (spec.first_shown) {
    case FirstShown::kYes:
      return true;
    case FirstShown::kNo:
      return false;
    case FirstShown::kViewRule:
      break;
  }
  switch (spec.id) {
    case WindowId::kAverageValues:
      return drying_mode == 0 && view_flag == 0;
    case WindowId::kCustomView:
      return view_flag == 0;
    case WindowId::kGraph:
      return drying_mode == 0 && view_flag == 1;
    default:
      return false;
  }
}

void CreateStageButtons(ui::Window batch_window) {
  for (const StageButtonSpec& b : kStageButtons) {
    std::uint32_t style = ui::kButtonPush;
    if (b.multi_line) style |= ui::kButtonMultiLine;
    if (b.shown_at_creation) style |= ui::kStyleVisible;
    ui::CreateParams p;
    p.class_name = std::string(ui::kButtonClass);
    p.text = std::u16string(b.text);
    p.rect = b.rect;
    p.style = style;
    p.parent = batch_window;
    p.id = b.id;
    // Stored under the StageButton value, not under b.id, which is the control's id within the
    // batch window.
    g_stage_buttons[static_cast<int>(b.button)] = ui::CreateWindow(p);
  }
}

}  // namespace

ui::Window WindowOf(WindowId id) {
  return g_windows[static_cast<int>(id)];
}
ui::Window GraphPlot() {
  return g_graph_plot;
}
ui::Window StageButtonOf(StageButton button) {
  return g_stage_buttons[static_cast<int>(button)];
}

// Forgets the handles only; it destroys no window.
void ResetWindowSet() {
  g_windows = {};
  g_graph_plot = {};
  g_stage_buttons = {};
}

void CreateWindowSet(ui::Window main_window) {
  ShellState& state = State();
  const std::uint8_t view_flag = state.view_flag;
  const std::uint8_t drying_mode = state.link.status.Byte(dryer_link::kDryingMode.offset);

  for (const WindowSpec& spec : kWindowSet) {
    ui::WindowProc fallback = ui::DefWindowProc;
    // Without a plug-in the warning window still needs its own frame, which sets the
    // connection-lost caption and requests the resync.
    if (spec.id == WindowId::kWarning) fallback = WarningWindowFrameProc;
    ui::WindowProc proc =
        KeepOpen(ProcedureOr(InstalledPlugIns().windows[spec.id], std::move(fallback)));
    // This wrapper goes outside KeepOpen: drawing and commands leave for the main window first,
    // and a close request still reaches the refusal.
    if (spec.id == WindowId::kButtonBar) proc = ForwardButtonsToMain(std::move(proc));
    ui::RegisterWindowClass({std::string(spec.class_name), std::move(proc), spec.background});
    std::uint32_t style = spec.captioned ? ui::kStyleCaption : ui::kStyleBorder;
    if (spec.topmost) style |= ui::kStyleTopmost;
    if (FirstVisibility(spec, view_flag, drying_mode)) style |= ui::kStyleVisible;
    ui::CreateParams p;
    p.class_name = std::string(spec.class_name);
    p.text = std::u16string(spec.caption);
    p.rect = spec.rect;
    p.style = style;
    // Set as owner, not parent, unlike the plot and the stage buttons, which are children of their
    // windows.
    p.owner = main_window;
    g_windows[static_cast<int>(spec.id)] = ui::CreateWindow(p);
  }

  ui::RegisterWindowClass(
      {std::string(kGraphPlotClass),
       KeepOpen(ProcedureOr(InstalledPlugIns().windows.graph_plot, ui::DefWindowProc)),
       look::kBlack});
  const ui::Window graph = WindowOf(WindowId::kGraph);
  ui::CreateParams plot;
  plot.class_name = std::string(kGraphPlotClass);
  plot.text = std::u16string(kGraphPlotTitle);
  plot.rect = kGraphPlotRect;
  // The plot starts with the graph window's visibility; ApplyViewRule later switches the two
  // together.
  plot.style = ui::IsWindowVisible(graph) ? ui::kStyleVisible : 0u;
  plot.parent = graph;
  g_graph_plot = ui::CreateWindow(plot);
  CreateStageButtons(WindowOf(WindowId::kBatchDrying));
  CreateMainButtons(WindowOf(WindowId::kButtonBar));

  ApplyViewRule();
}

}  // namespace shell
