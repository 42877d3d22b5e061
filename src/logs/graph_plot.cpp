/*
 * Paints the graph in layers, from stored records to finished plot. PaintPlot first has LoadPlot
 * refresh PlotData and GraphView from the log, then draws back to front: the grid clears the area,
 * axis labels and traces go over it, the frame covers the edges, and the time labels land on the
 * frame's lower band. The order matters, since a later layer overwrites what lies beneath. The
 * caller must keep PlotData and GraphView between paints, because a failed load leaves both as
 * they were.
 */
#include "logs/graph_plot.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "logs/log_text.h"
#include "look/palette.h"
#include "look/text.h"

namespace logs {

namespace draw = platform::draw;
using draw::Color;
using draw::Rect;

namespace {

// One row per trace, in drawing order; the row's index is its bit in
// GRAPH_TRACES_ON_OFF.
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

// The label rows of gridlines 0 (lo) to 4 (top).
constexpr std::array<std::pair<int, int>, 5> kLabelRows = {
    {{170, 190}, {142, 162}, {95, 115}, {47, 67}, {5, 20}}};

constexpr Color kFrameGrey{100, 100, 100};
constexpr Color kEndLabel{0, 80, 0};
constexpr int kPlotWidth = 380;

// Reads into a local window and replaces plot and view only on success, so that points, axes,
// bytes and factor come from the same load.
void LoadPlot(const platform::PanelFs& fs, int scale, PlotData& plot, GraphView& view) {
  scale = std::clamp(scale, 0, kMaxScale);
  GraphWindow window;
  if (!LoadGraphWindow(fs, scale, view.page_offset, window)) return;
  plot.factor = ZoomFactor(scale);
  // Must run before the bytes are moved out of the window below.
  plot.points = PointsOf(window.bytes, plot.factor);
  for (int t = 0; t < kTraceCount; ++t) plot.axes[t] = AxisFor(plot.points[t]);
  plot.bytes = std::move(window.bytes);
  plot.page_count = window.page_count;
  // The offset comes back clamped to the stored pages, so the caller's next step starts from a
  // real position.
  view.page_offset = window.page_offset;
  view.max_offset = window.max_offset;
}

void DrawGrid(draw::Canvas& c) {
  c.FillRect({0, 0, kPlotWidth, 220}, look::kBlack);
  // Dotted rows for gridlines 3, 2 and 1, one pixel in three; gridline 0 is the solid line below.
  for (int y : {47, 95, 142}) {
    for (int x = 1; x <= 376; x += 3) c.SetPixel(x, y, look::kGreen);
  }
  c.Line({0, 185}, {380, 185}, {look::kMidGreen});
}

void DrawAxisLabels(draw::Canvas& c, const PlotData& plot, std::uint8_t traces) {
  const draw::Font font = look::Tahoma(12, 400);
  for (int t = 0; t < kTraceCount; ++t) {
    // Bit t of the mask belongs to row t of kTraceLooks; DrawTraces tests the same bit, so a trace
    // and its labels vanish together.
    if ((traces & (1u << t)) == 0) continue;
    const TraceLook& look = kTraceLooks[t];
    for (int k = 0; k < 5; ++k) {
      const int value = plot.axes[t].Line(k);
      // A value of 135 prints as 13.5%. For -125 the remainder is -5, and abs keeps its sign out
      // of the text: -12.5%.
      const std::u16string text = look.tenths
                                      ? Format(look.format, value / 10, std::abs(value % 10))
                                      : Format(look.format, value);
      const Rect box{look.column.left, kLabelRows[k].first, look.column.right,
                     kLabelRows[k].second};
      look::WriteLine(c, font, text, box, look.label, look.align);
    }
  }
}

void DrawTraces(draw::Canvas& c, const PlotData& plot, std::uint8_t traces) {
  std::vector<draw::Point> line(kPagePoints);
  for (int t = 0; t < kTraceCount; ++t) {
    if ((traces & (1u << t)) == 0) continue;
    for (int i = 0; i < kPagePoints; ++i) {
      // Points take x 5 to 364, just inside the side bars, and heights of 0 to 180 map to y 184 up
      // to 4.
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

void DrawTimeLabels(draw::Canvas& c, const PlotData& plot, const GraphView& view,
                    std::u16string_view hours) {
  const draw::Font font = look::Tahoma(14, 600);
  const std::uint8_t* records = plot.bytes.data();
  const auto record = [&](int k) { return records + static_cast<std::size_t>(k) * 18; };
  // At factor 2 the window holds 720 records, and the labels use records 0, 360 and 719. These
  // stay within the bytes because LoadPlot sets factor and bytes together.
  const int last = kPagePoints * plot.factor - 1;
  look::WriteLine(c, font, TimeOf(record(0), false), {3, 195, 100, 215}, look::kBlack);
  look::WriteLine(c, font, TimeOf(record(180 * plot.factor), true), {135, 195, 235, 215},
                  look::kBlack, draw::kTextCenter);
  look::WriteLine(c, font, TimeOf(record(last), false), {300, 195, 367, 215}, look::kBlack,
                  draw::kTextRight);
  // An offset equal to the page count prints [END], which is also the case with no full page
  // stored, when both are 0. Otherwise an offset of 2 prints "[-2 ", then the hours text and the
  // closing bracket.
  const std::u16string page =
      view.page_offset == plot.page_count
          ? std::u16string(u"[END]")
          : Format("[-%d ", view.page_offset) + std::u16string(hours) + u"]";
  look::WriteLine(c, font, page, {55, 195, 120, 215}, kEndLabel, draw::kTextRight);
}

}  // namespace

void PaintPlot(draw::Canvas& canvas, const platform::PanelFs& fs, int scale, std::uint8_t traces,
               std::u16string_view hours, PlotData& plot, GraphView& view) {
  LoadPlot(fs, scale, plot, view);
  DrawGrid(canvas);
  DrawAxisLabels(canvas, plot, traces);
  DrawTraces(canvas, plot, traces);
  DrawFrame(canvas);
  DrawTimeLabels(canvas, plot, view, hours);
}

}  // namespace logs
