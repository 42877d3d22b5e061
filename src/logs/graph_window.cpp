/*
 * Runs the graph window and the plot inside it. GraphProc builds the buttons and the scroll bar on
 * creation, then turns clicks and scroll messages into changes of the saved trace mask or of the
 * page offset in g_view. PlotProc paints from those same two sources, so a handler changes the
 * state first and then invalidates the plot. The scroll bar is set again both after a scroll and
 * after each paint of the plot, so it follows the page count found while painting.
 */
#include "logs/graph_window.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/button_pictures.h"
#include "lang/string_table.h"
#include "logs/child_controls.h"
#include "logs/graph_log.h"
#include "logs/graph_plot.h"
#include "logs/graph_points.h"
#include "logs/log_text.h"
#include "look/palette.h"
#include "look/picture_button.h"
#include "look/text.h"
#include "platform/draw/canvas.h"
#include "platform/panel_fs.h"
#include "platform/registry.h"
#include "platform/ui/control_classes.h"
#include "platform/ui/controls/control_calls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "shell/panel_settings.h"
#include "shell/plug_ins.h"
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace logs {

namespace ui = platform::ui;
namespace draw = platform::draw;
using draw::Color;
using draw::Rect;

namespace {

// The trace buttons' pictures, in the order of the traces.
constexpr int kFirstTracePicture = 64;

// Indexed by trace and laid out column by column: trace 0 is at the top left, trace 1 below it,
// trace 2 at the top of the middle column. The names below, the pictures and kTraceButtonIds use
// the same index, so a reordering has to touch all of them.
constexpr Rect kTraceButtonRects[kTraceCount] = {
    Rect::FromSize(8, 260, 110, 33),   Rect::FromSize(8, 300, 110, 33),
    Rect::FromSize(138, 260, 110, 33), Rect::FromSize(138, 300, 110, 33),
    Rect::FromSize(270, 260, 110, 33), Rect::FromSize(270, 300, 110, 33),
};
// Despite the array's name, these are passed as the buttons' names; the window class they are
// created with is kButtonClass.
constexpr const char* kTraceButtonClasses[kTraceCount] = {
    "GRAPH_MOIST_IN_BUTTON", "GRAPH_TEMP_IN_BUTTON",          "GRAPH_MOIST_OUT_BUTTON",
    "GRAPH_TEMP_OUT_BUTTON", "GRAPH_DRYER_GRAIN_TEMP_BUTTON", "GRAPH_MR_SPEED_BUTTON",
};
constexpr Rect kScrollBarRect = Rect::FromSize(5, 225, 380, 25);
constexpr Rect kSetupButtonRect = Rect::FromSize(270, 340, 110, 25);

// What the graph shows, shared by the window (scrolling) and its plot.
GraphView g_view;

shell::PanelSettings& Settings() {
  return shell::State().panel_settings;
}

// The position runs against the offset, so the newest page sits at the right end. With 10 pages,
// offset 0 gives position 10 and offset 3 gives position 7.
void ResetScrollBar(ui::Window graph, int page_count) {
  ui::SetScrollInfo(ui::GetControl(graph, kGraphScrollBar),
                    {0, page_count, 1, page_count - g_view.page_offset});
}

ui::LResult PlotProc(ui::Window plot_window, PlotData& plot, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kEraseBackground:
      // Reports the background as erased, so Windows does not clear the plot before it is painted,
      // which would flicker.
      return 1;
    case ui::MessageId::kPaint:
      if (!m.canvas) return 0;
      PaintPlot(*m.canvas, platform::ProgramFs(), Settings().graph_horizontal_scale,
                Settings().graph_traces, lang::GetText(460), plot, g_view);
      // The bar belongs to the parent window, hence GetParent. The count comes from the plot data
      // just painted, which spares another look at the log.
      ResetScrollBar(ui::GetParent(plot_window), plot.page_count);
      return 0;
    default:
      return ui::DefWindowProc(plot_window, m);
  }
}

// --- The graph window ---

struct GraphData {
  // Owned per window and indexed by trace. An empty entry is allowed: the button is then drawn
  // with a null picture.
  std::array<std::optional<draw::Surface>, kTraceCount> pictures;
};

void CreateChildren(ui::Window graph, GraphData& data) {
  // The pictures are fetched through the language module, so the language has to be loaded before
  // the loop.
  lang::EnsureLanguageLoaded();
  for (int t = 0; t < kTraceCount; ++t) {
    data.pictures[t] = lang::LoadButtonBitmap(kFirstTracePicture + t);
    CreateChild(graph, ui::kButtonClass, platform::Utf8ToUtf16(kTraceButtonClasses[t]),
                kTraceButtonRects[t], std::uint32_t{ui::kStyleVisible} | ui::kButtonOwnerDraw,
                kTraceButtonIds[t]);
  }
  CreateChild(graph, ui::kScrollBarClass, u"", kScrollBarRect, ui::kStyleVisible, kGraphScrollBar);
  ResetScrollBar(graph, GraphPageCount(platform::ProgramFs()));
  CreateChild(graph, ui::kButtonClass, u"SETUP", kSetupButtonRect, ui::kStyleVisible,
              kGraphSetupButton);
}

// The plot is a window of its own and is invalidated separately from its parent.
void RedrawGraph(ui::Window graph) {
  ui::InvalidateWindow(graph, true);
  ui::InvalidateWindow(shell::GraphPlot(), true);
}

void ToggleTrace(ui::Window graph, int trace) {
  // Flips the one bit of this trace: trace 2 has mask 4, so 000111 becomes 000011 and a second
  // touch brings it back. The new mask is saved at once.
  Settings().graph_traces ^= static_cast<std::uint8_t>(1u << trace);
  shell::SavePanelSetting(platform::ProgramRegistry(), shell::kGraphTracesOnOff,
                          Settings().graph_traces);
  ui::InvalidateWindow(ui::GetControl(graph, kTraceButtonIds[trace]), true);
  ui::InvalidateWindow(shell::GraphPlot(), true);
}

// Up, which is left on a horizontal bar, goes back in time by raising the offset, and down returns
// towards the newest data. Line and page codes both move one page. The offset stays between 0 and
// max_offset, and other codes, such as dragging the thumb, leave the view as it is.
void Scroll(ui::Window graph, int code) {
  switch (code) {
    case ui::kScrollLineUp:
    case ui::kScrollPageUp:
      g_view.page_offset = std::min(g_view.page_offset + 1, g_view.max_offset);
      break;
    case ui::kScrollLineDown:
    case ui::kScrollPageDown:
      g_view.page_offset = std::max(g_view.page_offset - 1, 0);
      break;
    default:
      return;
  }
  ResetScrollBar(graph, GraphPageCount(platform::ProgramFs()));
  RedrawGraph(graph);
}

ui::LResult OnCommand(ui::Window graph, int id) {
  if (id == kGraphSetupButton) {
    shell::OpenShellDialog(shell::ShellDialog::kGraphSetup, graph);
    return 0;
  }
  for (int t = 0; t < kTraceCount; ++t) {
    if (id == kTraceButtonIds[t]) ToggleTrace(graph, t);
  }
  return 0;
}

ui::LResult GraphProc(ui::Window graph, GraphData& data, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kCreate:
      CreateChildren(graph, data);
      return 0;
    case ui::MessageId::kDrawItem:
      for (int t = 0; t < kTraceCount; ++t) {
        // The message carries the control's id, which is matched to a trace to find its picture.
        if (m.draw_item && m.draw_item->control_id == kTraceButtonIds[t]) {
          look::DrawPictureButton(*m.draw_item, data.pictures[t] ? &*data.pictures[t] : nullptr);
        }
      }
      return 1;
    case ui::MessageId::kCommand:
      return OnCommand(graph, m.param1);
    case ui::MessageId::kHScroll:
      Scroll(graph, m.param1);
      return 0;
    default:
      return ui::DefWindowProc(graph, m);
  }
}

}  // namespace

ui::LResult GraphWindowProc(ui::Window window, const ui::Message& message) {
  return ui::ServeWithData<GraphData, GraphProc>(window, message);
}

ui::LResult GraphPlotProc(ui::Window window, const ui::Message& message) {
  return ui::ServeWithData<PlotData, PlotProc>(window, message);
}

void RedrawGraphWindow() {
  RedrawGraph(shell::WindowOf(shell::WindowId::kGraph));
}

int GraphPageOffset() {
  return g_view.page_offset;
}

void ResetGraphView() {
  g_view = {};
}

}  // namespace logs
