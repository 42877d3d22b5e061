#include "logs/graph_window.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lang/button_pictures.h"
#include "lang/string_table.h"
#include "logs/graph_log.h"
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
#include "shell/shell_state.h"
#include "shell/window_set.h"

namespace logs {

namespace ui = platform::ui;
namespace draw = platform::draw;
using draw::Color;
using draw::Rect;

namespace {

// One row per trace, in drawing order; the row's index is its bit in
// GRAPH_TRACES_ON_OFF and its button's picture is 64 + index.
struct TraceLook {
  Color line;
  Color label;
  const char* format;  // of one gridline value
  bool tenths;         // the format takes value / 10 and value % 10
  Rect column;         // x range of the labels (y comes from the row)
  unsigned align;
};

constexpr std::array<TraceLook, kTraceCount> kTraceLooks = {{
    {{0, 255, 0}, {0, 200, 0}, "%d.%d%%", true, {6, 0, 39, 0}, draw::kTextLeft},
    {{255, 128, 64}, {200, 105, 50}, "%dF", false, {35, 0, 65, 0}, draw::kTextLeft},
    {{0, 255, 255}, {0, 200, 200}, "%d.%d%%", true, {60, 0, 90, 0}, draw::kTextLeft},
    {{255, 0, 255}, {200, 0, 200}, "%dF", false, {280, 0, 310, 0}, draw::kTextRight},
    {{255, 255, 0}, {200, 200, 0}, "%dF", false, {310, 0, 337, 0}, draw::kTextRight},
    {{255, 0, 0}, {150, 0, 0}, "%d%%", false, {340, 0, 365, 0}, draw::kTextRight},
}};
constexpr int kFirstTracePicture = 64;

// The label rows of gridlines 0 (lo) to 4 (top).
constexpr std::array<std::pair<int, int>, 5> kLabelRows = {
    {{170, 190}, {142, 162}, {95, 115}, {47, 67}, {5, 20}}};

constexpr Rect kTraceButtonRects[kTraceCount] = {
    Rect::FromSize(8, 260, 110, 33),   Rect::FromSize(8, 300, 110, 33),
    Rect::FromSize(138, 260, 110, 33), Rect::FromSize(138, 300, 110, 33),
    Rect::FromSize(270, 260, 110, 33), Rect::FromSize(270, 300, 110, 33),
};
constexpr const char* kTraceButtonClasses[kTraceCount] = {
    "GRAPH_MOIST_IN_BUTTON", "GRAPH_TEMP_IN_BUTTON",          "GRAPH_MOIST_OUT_BUTTON",
    "GRAPH_TEMP_OUT_BUTTON", "GRAPH_DRYER_GRAIN_TEMP_BUTTON", "GRAPH_MR_SPEED_BUTTON",
};
constexpr Rect kScrollBarRect = Rect::FromSize(5, 225, 380, 25);
constexpr Rect kSetupButtonRect = Rect::FromSize(270, 340, 110, 25);

constexpr Color kFrameGrey{100, 100, 100};
constexpr Color kEndLabel{0, 80, 0};
constexpr int kPlotWidth = 380;

// What the graph shows, shared by the window (scrolling) and its plot.
struct GraphView {
  int page_offset = 0;
  int max_offset = 0;
};
GraphView g_view;

shell::PanelSettings& Settings() {
  return shell::State().panel_settings;
}

bool TraceOn(int trace) {
  return (Settings().graph_traces & (1u << trace)) != 0;
}

void ResetScrollBar(ui::Window graph, int page_count) {
  ui::SetScrollInfo(ui::GetControl(graph, kGraphScrollBar),
                    {0, page_count, 1, page_count - g_view.page_offset});
}

// --- The plot ---

// The last load that succeeded: a failed read keeps showing it.
struct PlotData {
  GraphPoints points{};
  std::array<Axis, kTraceCount> axes{};
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kPageBytes, 0);
  int factor = 1;
  int page_count = 0;
};

void LoadPlot(PlotData& plot) {
  const int scale = std::min<int>(Settings().graph_horizontal_scale, kMaxScale);
  GraphWindow window;
  if (!LoadGraphWindow(platform::ProgramFs(), scale, g_view.page_offset, window)) return;
  plot.factor = ZoomFactor(scale);
  plot.points = PointsOf(window.bytes, plot.factor);
  for (int t = 0; t < kTraceCount; ++t) plot.axes[t] = AxisFor(plot.points[t]);
  plot.bytes = std::move(window.bytes);
  plot.page_count = window.page_count;
  g_view.page_offset = window.page_offset;
  g_view.max_offset = window.max_offset;
}

void DrawGrid(draw::Canvas& c) {
  c.FillRect({0, 0, kPlotWidth, 220}, look::kBlack);
  for (int y : {47, 95, 142}) {
    for (int x = 1; x <= 376; x += 3) c.SetPixel(x, y, look::kGreen);
  }
  c.Line({0, 185}, {380, 185}, {look::kMidGreen});
}

void DrawAxisLabels(draw::Canvas& c, const PlotData& plot) {
  const draw::Font font = look::Tahoma(12, 400);
  for (int t = 0; t < kTraceCount; ++t) {
    if (!TraceOn(t)) continue;
    const TraceLook& look = kTraceLooks[t];
    for (int k = 0; k < 5; ++k) {
      const int value = plot.axes[t].Line(k);
      const std::u16string text = look.tenths
                                      ? Format(look.format, value / 10, std::abs(value % 10))
                                      : Format(look.format, value);
      const Rect box{look.column.left, kLabelRows[k].first, look.column.right,
                     kLabelRows[k].second};
      look::WriteLine(c, font, text, box, look.label, look.align);
    }
  }
}

void DrawTraces(draw::Canvas& c, const PlotData& plot) {
  std::vector<draw::Point> line(kPagePoints);
  for (int t = 0; t < kTraceCount; ++t) {
    if (!TraceOn(t)) continue;
    for (int i = 0; i < kPagePoints; ++i) {
      line[i] = {i + 5, 184 - PixelHeight(plot.points[t][i], plot.axes[t])};
    }
    c.Polyline(line, {kTraceLooks[t].line});
  }
}

void DrawFrame(draw::Canvas& c) {
  for (const Rect& r :
       {Rect{0, 190, 380, 220}, Rect{0, 0, 5, 220}, Rect{365, 0, 370, 220}, Rect{0, 0, 380, 3}}) {
    c.FillRect(r, kFrameGrey);
  }
}

std::u16string TimeOf(const std::uint8_t* record, bool with_date) {
  const int hour = record[13];
  if (with_date) {
    return Format("%d:%02d%s %d/%02d", TwelveHour(hour), record[14], AmPm(hour), record[16],
                  record[17]);
  }
  return Format("%d:%02d%s", TwelveHour(hour), record[14], AmPm(hour));
}

void DrawTimeLabels(draw::Canvas& c, const PlotData& plot) {
  const draw::Font font = look::Tahoma(14, 600);
  const std::uint8_t* records = plot.bytes.data();
  const auto record = [&](int k) { return records + static_cast<std::size_t>(k) * 18; };
  const int last = kPagePoints * plot.factor - 1;
  look::WriteLine(c, font, TimeOf(record(0), false), {3, 195, 100, 215}, look::kBlack);
  look::WriteLine(c, font, TimeOf(record(180 * plot.factor), true), {135, 195, 235, 215},
                  look::kBlack, draw::kTextCenter);
  look::WriteLine(c, font, TimeOf(record(last), false), {300, 195, 367, 215}, look::kBlack,
                  draw::kTextRight);
  const std::u16string page = g_view.page_offset == plot.page_count
                                  ? std::u16string(u"[END]")
                                  : Format("[-%d ", g_view.page_offset) + lang::GetText(460) + u"]";
  look::WriteLine(c, font, page, {55, 195, 120, 215}, kEndLabel, draw::kTextRight);
}

ui::LResult PlotProc(ui::Window plot_window, PlotData& plot, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kEraseBackground:
      return 1;
    case ui::MessageId::kPaint:
      if (!m.canvas) return 0;
      LoadPlot(plot);
      DrawGrid(*m.canvas);
      DrawAxisLabels(*m.canvas, plot);
      DrawTraces(*m.canvas, plot);
      DrawFrame(*m.canvas);
      DrawTimeLabels(*m.canvas, plot);
      ResetScrollBar(ui::GetParent(plot_window), plot.page_count);
      return 0;
    default:
      return ui::DefWindowProc(plot_window, m);
  }
}

// --- The graph window ---

struct GraphData {
  std::array<std::optional<draw::Surface>, kTraceCount> pictures;
};

void CreateChildren(ui::Window graph, GraphData& data) {
  lang::EnsureLanguageLoaded();
  for (int t = 0; t < kTraceCount; ++t) {
    data.pictures[t] = lang::LoadButtonBitmap(kFirstTracePicture + t);
    ui::CreateParams p;
    p.class_name = std::string(ui::kButtonClass);
    p.text = platform::Utf8ToUtf16(kTraceButtonClasses[t]);
    p.rect = kTraceButtonRects[t];
    p.style = std::uint32_t{ui::kStyleVisible} | ui::kButtonOwnerDraw;
    p.parent = graph;
    p.id = kTraceButtonIds[t];
    ui::CreateWindow(p);
  }
  ui::CreateParams bar;
  bar.class_name = std::string(ui::kScrollBarClass);
  bar.rect = kScrollBarRect;
  bar.style = ui::kStyleVisible;
  bar.parent = graph;
  bar.id = kGraphScrollBar;
  ui::CreateWindow(bar);
  ResetScrollBar(graph, GraphPageCount(platform::ProgramFs()));
  ui::CreateParams setup;
  setup.class_name = std::string(ui::kButtonClass);
  setup.text = u"SETUP";
  setup.rect = kSetupButtonRect;
  setup.style = ui::kStyleVisible;
  setup.parent = graph;
  setup.id = kGraphSetupButton;
  ui::CreateWindow(setup);
}

void RedrawGraph(ui::Window graph) {
  ui::InvalidateWindow(graph, true);
  ui::InvalidateWindow(shell::GraphPlot(), true);
}

void ToggleTrace(ui::Window graph, int trace) {
  Settings().graph_traces ^= static_cast<std::uint8_t>(1u << trace);
  shell::SavePanelSetting(platform::ProgramRegistry(), shell::kGraphTracesOnOff,
                          Settings().graph_traces);
  ui::InvalidateWindow(ui::GetControl(graph, kTraceButtonIds[trace]), true);
  ui::InvalidateWindow(shell::GraphPlot(), true);
}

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

// --- The graph setup dialog ---

const ui::DialogTemplate& SetupTemplate() {
  static const ui::DialogTemplate t = [] {
    constexpr std::uint32_t kVisible = ui::kStyleVisible;
    ui::DialogTemplate d;
    d.id = kGraphSetupTemplate;
    d.caption = u"GRAPH SETUP - 25";
    d.width = 150;
    d.height = 128;
    for (int z = 0; z < 4; ++z) {
      const int y = 8 + z * 22;
      d.items.push_back(
          {ui::kButtonClass, u"", kZoomMarkIds[z], 12, y + 3, 14, 12, kVisible | ui::kButtonRadio});
      d.items.push_back({ui::kButtonClass, u"", kZoomButtonIds[z], 32, y, 106, 18, kVisible});
    }
    d.items.push_back({ui::kButtonClass, u"ACCEPT", kGraphSetupAccept, 40, 100, 70, 20, kVisible});
    return d;
  }();
  return t;
}

int TickedZoom(ui::Window dialog) {
  for (int z = 0; z < 3; ++z) {
    if (ui::IsItemChecked(dialog, kZoomMarkIds[z])) return z;
  }
  return 3;
}

bool SetupProc(ui::Window dialog, const ui::Message& m) {
  switch (m.id) {
    case ui::MessageId::kInitDialog: {
      ui::CenterWindow(dialog, ui::GetOwner(dialog));
      ui::SetWindowText(dialog, lang::GetText(453));
      for (int z = 0; z < 4; ++z)
        ui::SetItemText(dialog, kZoomButtonIds[z], lang::GetText(454 + z));
      ui::SetItemText(dialog, kGraphSetupAccept, lang::GetText(4));
      const int zoom = std::min<int>(Settings().graph_horizontal_scale, kMaxScale);
      ui::CheckRadioButton(dialog, kZoomMarkIds[0], kZoomMarkIds[3], kZoomMarkIds[zoom]);
      return true;
    }
    case ui::MessageId::kCommand:
      for (int z = 0; z < 4; ++z) {
        if (m.param1 == kZoomButtonIds[z] || m.param1 == kZoomMarkIds[z]) {
          ui::CheckRadioButton(dialog, kZoomMarkIds[0], kZoomMarkIds[3], kZoomMarkIds[z]);
          return true;
        }
      }
      if (m.param1 == kGraphSetupAccept) {
        Settings().graph_horizontal_scale = static_cast<std::uint8_t>(TickedZoom(dialog));
        shell::SavePanelSetting(platform::ProgramRegistry(), shell::kGraphHorizontalScale,
                                Settings().graph_horizontal_scale);
        RedrawGraph(shell::WindowOf(shell::WindowId::kGraph));
        ui::EndDialog(dialog, kGraphSetupAccept);
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

ui::LResult GraphWindowProc(ui::Window window, const ui::Message& message) {
  return ui::ServeWithData<GraphData, GraphProc>(window, message);
}

ui::LResult GraphPlotProc(ui::Window window, const ui::Message& message) {
  return ui::ServeWithData<PlotData, PlotProc>(window, message);
}

int ServeGraphSetup(const shell::DialogRequest& request) {
  return ui::DialogBox(SetupTemplate(), request.owner, SetupProc);
}

int GraphPageOffset() {
  return g_view.page_offset;
}

void ResetGraphView() {
  g_view = {};
}

}  // namespace logs
