// The logs' speed goals: painting the graph at zoom 3 (51840 bytes read
// across two files, 360 points of six traces) under 3 ms median; one append
// to a log under 200 us; a night (12 hours of second ticks) through all
// three logs under 10 s of wall time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "logs/graph_log.h"
#include "logs/graph_plot.h"
#include "logs/long_term_log.h"
#include "logs/short_term_log.h"
#include "platform/draw/canvas.h"
#include "platform/draw/surface.h"
#include "platform/panel_fs.h"
#include "temp_panel_root.h"

namespace {

struct Panel {
  test_support::TempPanelRoot root{"logs_bench"};
  platform::PanelFs fs{root.PanelRoot(), root.Usb()};
};

shell::ShortTermRecord Sample(int k) {
  shell::ShortTermRecord r{};
  for (int v = 0; v < 5; ++v) {
    const int value = 100 + (k * (v + 3)) % 97;
    r[2 * v] = static_cast<std::uint8_t>(value >> 8);
    r[2 * v + 1] = static_cast<std::uint8_t>(value);
  }
  r[11] = static_cast<std::uint8_t>(k % 100);
  r[13] = static_cast<std::uint8_t>(k / 360 % 24);
  r[14] = static_cast<std::uint8_t>(k / 6 % 60);
  r[16] = 11;
  r[17] = 16;
  return r;
}

platform::LocalTime At(int second) {
  return {2026, 11, 16 + second / 86400, second / 3600 % 24, second / 60 % 60, second % 60};
}

void BM_GraphPaintZoom3(benchmark::State& state) {
  Panel panel;
  // An older file of 2000 records and a newer one of 1500: the 2880
  // records of zoom 3 span both.
  std::vector<std::uint8_t> older;
  std::vector<std::uint8_t> newer;
  for (int k = 0; k < 3500; ++k) {
    const auto r = Sample(k);
    (k < 2000 ? older : newer).insert((k < 2000 ? older : newer).end(), r.begin(), r.end());
  }
  (void)panel.fs.CreateFolder(logs::kGraphFolder);
  (void)panel.fs.WriteWholeFile(
      std::string(logs::kGraphFolder) + "\\GRAPH_DATA_LOG_24HR26_11_16_20_00_00.DAT", older);
  (void)panel.fs.WriteWholeFile(
      std::string(logs::kGraphFolder) + "\\GRAPH_DATA_LOG_24HR26_11_17_20_00_00.DAT", newer);
  platform::draw::Surface surface(380, 220);
  platform::draw::Canvas canvas(surface);
  logs::PlotData plot;
  logs::GraphView view;
  for (auto _ : state) {
    logs::PaintPlot(canvas, panel.fs, 3, 0x3F, u"HR", plot, view);
    benchmark::DoNotOptimize(surface);
  }
}
BENCHMARK(BM_GraphPaintZoom3)->Unit(benchmark::kMillisecond);

void BM_AppendOneRecord(benchmark::State& state) {
  Panel panel;
  const int log = static_cast<int>(state.range(0));
  int k = 0;
  int percent = 0;
  for (auto _ : state) {
    const auto r = Sample(k);
    switch (log) {
      case 0:
        benchmark::DoNotOptimize(logs::AppendSample(panel.fs, r, At(k)));
        break;
      case 1: {
        shell::LongTermRecord l{};
        std::copy(r.begin(), r.begin() + 16, l.begin());
        benchmark::DoNotOptimize(logs::LongTermAppend(panel.fs, l, true, percent));
        break;
      }
      default:
        benchmark::DoNotOptimize(logs::GraphAppend(panel.fs, r, At(k)));
        break;
    }
    ++k;
  }
}
// 0 short-term, 1 long-term, 2 graph (write-through).
BENCHMARK(BM_AppendOneRecord)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Twelve hours of discharging, as the second tick drives the logs: a
// short-term sample every ten minutes, a long-term record every twelve
// seconds, a graph record every ten.
void BM_NightThroughAllLogs(benchmark::State& state) {
  for (auto _ : state) {
    Panel panel;
    int percent = 0;
    for (int second = 0; second < 12 * 3600; ++second) {
      const auto r = Sample(second);
      if (second % 601 == 0) (void)logs::AppendSample(panel.fs, r, At(second));
      if (second % 12 == 0) {
        shell::LongTermRecord l{};
        std::copy(r.begin(), r.begin() + 16, l.begin());
        (void)logs::LongTermAppend(panel.fs, l, true, percent);
      }
      if (second % logs::kGraphIntervalSeconds == 0)
        (void)logs::GraphAppend(panel.fs, r, At(second));
    }
  }
}
BENCHMARK(BM_NightThroughAllLogs)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
