// The dryer picture is painted ten times a second: one whole paint of each
// variant, images and texts, from a running dryer's frame (goal: under
// 1 ms median in the optimised build).
#include <benchmark/benchmark.h>

#include "platform/draw/canvas.h"
#include "screens/dryer_picture.h"

namespace {

namespace draw = platform::draw;

screens::Snapshot RunningDryer(int modules_code, int fh_code, int type_switches) {
  screens::Snapshot s;
  const auto set = [&s](int offset, int value) {
    s.bytes[offset] = static_cast<std::uint8_t>(value);
  };
  set(3, fh_code);
  set(4, modules_code);
  set(225, type_switches);
  set(187, 0x83);
  set(188, 0x40);
  set(171, 0xE0);
  set(191, 0);
  set(192, 221);
  set(189, 0);
  set(190, 154);
  set(93, 108);
  set(149, 110);
  set(173, 3);
  set(174, 74);
  set(197, 2);
  set(198, 0);
  for (int n = 1; n <= 6; ++n) {
    set(131 - n, 0x05);
    set(137 - n, 0x03);
  }
  return s;
}

void BM_PaintDryerPicture(benchmark::State& state) {
  static constexpr int kVariants[4][3] = {{0, 1, 0x08}, {1, 3, 0x08}, {2, 4, 0x08}, {0, 0, 0x20}};
  const int* v = kVariants[state.range(0)];
  const screens::Snapshot s = RunningDryer(v[0], v[1], v[2]);
  const screens::Texts texts = [](int) { return std::u16string(u"AUTO"); };
  draw::Surface surface(240, 420);
  draw::Canvas canvas(surface);
  screens::PicturePhases phases;
  for (auto _ : state) {
    for (int& phase : phases.fan) phase = (phase + 1) % 3;
    phases.fill_rotor = (phases.fill_rotor + 2) % 3;
    screens::PaintDryerPicture(canvas, s, look::Units::kFahrenheit, phases, texts);
    benchmark::DoNotOptimize(surface.Row(200));
    benchmark::ClobberMemory();
  }
}
// 0 single-module tower, 1 two-module, 2 three-module, 3 bin.
BENCHMARK(BM_PaintDryerPicture)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
