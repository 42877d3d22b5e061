// Drawing costs that decide whether a screen repaints in time: the block
// copy of a button picture, a line of large text, and a full-screen fill for
// scale.
#include <benchmark/benchmark.h>

#include "platform/draw/canvas.h"
#include "platform/draw/text.h"

namespace platform::draw {
namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// A 200 x 50 picture button copied into a screen (goal: under 20 us).
void BM_Blit200x50(benchmark::State& state) {
  Surface screen(kScreenWidth, kScreenHeight);
  Surface picture(200, 50);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 200; ++x) picture.Set(x, y, Rgb(x, y * 5, 128));
  }
  Canvas canvas(screen);
  for (auto _ : state) {
    canvas.Blit({195, 125}, picture);
    benchmark::DoNotOptimize(screen.Row(125));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Blit200x50);

// 40 characters of 28-pixel text with the glyphs already cached (goal:
// under 50 us).
void BM_Text40Chars28px(benchmark::State& state) {
  Surface screen(kScreenWidth, kScreenHeight);
  Canvas canvas(screen);
  const Font font("Tahoma", 28, 700);
  const std::u16string line = u"PLENUM TEMPERATURE 180\u00b0F  MOISTURE 15.2%";
  const Rect box{0, 200, kScreenWidth, 240};
  DrawText(canvas, font, line, box, kTextCenter | kTextVCenter | kTextSingleLine, {{0, 255, 0}});
  for (auto _ : state) {
    DrawText(canvas, font, line, box, kTextCenter | kTextVCenter | kTextSingleLine, {{0, 255, 0}});
    benchmark::ClobberMemory();
  }
  state.counters["chars"] = static_cast<double>(line.size());
}
BENCHMARK(BM_Text40Chars28px);

// The same line drawn opaque, as the padded labels are.
void BM_Text40Chars28pxOpaque(benchmark::State& state) {
  Surface screen(kScreenWidth, kScreenHeight);
  Canvas canvas(screen);
  const Font font("Tahoma", 28, 700);
  const std::u16string line = u"PLENUM TEMPERATURE 180\u00b0F  MOISTURE 15.2%";
  const Rect box{0, 200, kScreenWidth, 240};
  const TextStyle style{{0, 0, 0}, true, {255, 255, 0}};
  DrawText(canvas, font, line, box, kTextCenter | kTextSingleLine, style);
  for (auto _ : state) {
    DrawText(canvas, font, line, box, kTextCenter | kTextSingleLine, style);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Text40Chars28pxOpaque);

void BM_FillScreen(benchmark::State& state) {
  Surface screen(kScreenWidth, kScreenHeight);
  Canvas canvas(screen);
  int shade = 0;
  for (auto _ : state) {
    canvas.FillRect(screen.Bounds(), Rgb(shade, 0, 0));
    shade = (shade + 1) & 0xFF;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillScreen);

// A full-screen copy, what a display does with a finished frame.
void BM_BlitScreen(benchmark::State& state) {
  Surface screen(kScreenWidth, kScreenHeight);
  Surface frame(kScreenWidth, kScreenHeight, {0, 0, 150});
  Canvas canvas(screen);
  for (auto _ : state) {
    canvas.Blit({0, 0}, frame);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlitScreen);

}  // namespace
}  // namespace platform::draw
