// A full repaint of the 640 x 480 screen: a dozen windows, each with a
// caption or edges and several lines of text, painted and composed into
// the headless display.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/draw/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/headless_display.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"

namespace platform::ui {
namespace {

// Both fonts are static, so they are built on the first call and reused by all later ones; the
// cost of building them is paid once, not on each repaint.
LResult TextWindowProc(Window w, const Message& m) {
  static const draw::Font big("Tahoma", 28, 700);
  static const draw::Font small("Tahoma", 14, 400);
  switch (m.id) {
    case MessageId::kPaint: {
      const draw::Rect client = GetClientRect(w);
      m.canvas->FillRect(client, {0, 0, 0});
      draw::DrawText(*m.canvas, big, u"180 \u00b0F", {0, 0, client.right, 40},
                     draw::kTextCenter | draw::kTextVCenter | draw::kTextSingleLine,
                     {{255, 0, 0}, false, {}});
      // Only lines that fit whole are drawn. With a client area 205 high, y runs from 40 to 184,
      // which gives ten lines; the next would end at 216 and is left out.
      for (int y = 40; y + 16 <= client.bottom; y += 16) {
        draw::DrawText(*m.canvas, small, u"PLENUM 1  SP: 180 \u00b0F  ON",
                       {4, y, client.right, y + 16}, draw::kTextLeft | draw::kTextSingleLine,
                       {{200, 200, 0}, false, {}});
      }
      return 0;
    }
    // kPaint fills the whole client area itself, so a separate erase would only add a second fill.
    case MessageId::kEraseBackground:
      return 1;
    default:
      return DefWindowProc(w, m);
  }
}

void BM_FullRepaint(benchmark::State& state) {
  HeadlessDisplay display;
  Desktop desktop(display);
  RegisterWindowClass({"BENCH_TEXT", TextWindowProc, draw::Color{0, 0, 0}});
  // The dryer screen's layout: status bars, picture, views, button bar.
  const std::vector<std::pair<draw::Rect, bool>> layout = {
      {{0, 0, 240, 40}, false},      {{240, 0, 640, 40}, false},    {{0, 40, 240, 245}, true},
      {{240, 40, 640, 245}, true},   {{0, 245, 240, 420}, true},    {{240, 245, 640, 420}, true},
      {{0, 420, 160, 475}, false},   {{160, 420, 320, 475}, false}, {{320, 420, 480, 475}, false},
      {{480, 420, 640, 475}, false}, {{100, 50, 550, 325}, true},   {{10, 20, 610, 345}, true},
  };
  std::vector<Window> windows;
  for (const auto& [rect, captioned] : layout) {
    CreateParams p;
    p.class_name = "BENCH_TEXT";
    p.text = u" DRYER STATUS CHART";
    p.rect = rect;
    p.style = kStyleVisible | (captioned ? kStyleCaption : kStyleBorder);
    windows.push_back(CreateWindow(p));
  }
  // Handles what creating the windows left pending, so that work stays out of the timed loop.
  DispatchPending();
  for (auto _ : state) {
    // Every window is marked before anything is dispatched, so one iteration covers the repaint of
    // all twelve together.
    for (Window w : windows) InvalidateWindow(w);
    DispatchPending();
  }
  // A running total for the display, not a figure per iteration; it also includes anything
  // presented by the dispatch before the loop.
  state.counters["presents"] = display.PresentCount();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platform::ui
