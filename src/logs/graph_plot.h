// The graph's plot: the window on the graph log at one zoom and page,
// its points and axes, painted as grid, axis labels, traces, frame and time
// labels.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "logs/graph_log.h"
#include "logs/graph_points.h"
#include "platform/draw/canvas.h"
#include "platform/panel_fs.h"

namespace logs {

// Where the graph ends: pages back from the newest data, and how far back
// the data allows (found at each load).
struct GraphView {
  int page_offset = 0;
  int max_offset = 0;
};

// The last load that succeeded: a failed read keeps showing it.
struct PlotData {
  GraphPoints points{};
  std::array<Axis, kTraceCount> axes{};
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(kPageBytes, 0);
  int factor = 1;
  int page_count = 0;
};

// Loads the window for zoom `scale` and `view`, then paints it with the
// traces whose bits are set in `traces`; `hours` names a page in the page
// label. A failed read paints the last load that succeeded.
void PaintPlot(platform::draw::Canvas& canvas, const platform::PanelFs& fs, int scale,
               std::uint8_t traces, std::u16string_view hours, PlotData& plot, GraphView& view);

}  // namespace logs
