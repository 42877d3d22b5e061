// Frame processing and the message builder run on the communication thread
// every 350 ms and must not allocate. Every benchmark counts the heap
// allocations made inside its timed loop and fails when there are any.
#include <benchmark/benchmark.h>

#include "counting_allocator.h"
#include "link/command_items.h"
#include "link/frame_processing.h"
#include "link/link_state.h"
#include "link/setting_editor.h"

namespace dryer_link {
namespace {

class NullHooks : public ScreenHooks {
 public:
  void Redraw(Screen) override { ++redraws; }
  void RecordShutdown(std::uint8_t) override {}
  void ApplyViewRule() override {}
  void ApplyBatchButtons() override {}
  bool MeterRollScreenVisible() const override { return false; }
  bool MeterRollKnobMode() const override { return false; }
  bool ViewRefreshPermitted() const override { return true; }
  bool DefaultsPromptDismissed() const override { return false; }
  long redraws = 0;
};

// Allocations made between construction and Finish(), reported per run.
class AllocationCheck {
 public:
  explicit AllocationCheck(benchmark::State& state)
      : state_(state), start_(bench::AllocationCount()) {}
  void Finish() {
    const long made = bench::AllocationCount() - start_;
    state_.counters["allocations"] = static_cast<double>(made);
    if (made != 0) state_.SkipWithError("heap allocation in the timed loop");
  }

 private:
  benchmark::State& state_;
  long start_;
};

std::array<std::uint8_t, kFrameSize> Pattern(std::uint8_t seed) {
  std::array<std::uint8_t, kFrameSize> f{};
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = static_cast<std::uint8_t>(i * 37 + seed);
  return f;
}

void BM_ProcessUnchangedFrame(benchmark::State& state) {
  LinkState link;
  NullHooks hooks;
  const auto frame = Pattern(1);
  ProcessStatusFrame(link, frame.data(), hooks);
  const long redraws_before = hooks.redraws;
  AllocationCheck check(state);
  for (auto _ : state) {
    ProcessStatusFrame(link, frame.data(), hooks);
    benchmark::ClobberMemory();
  }
  check.Finish();
  if (hooks.redraws != redraws_before) state.SkipWithError("an unchanged frame asked for redraws");
}
BENCHMARK(BM_ProcessUnchangedFrame);

// Two frames that differ in every byte, processed in turn: every field
// changes every time.
void BM_ProcessAllChangedFrame(benchmark::State& state) {
  LinkState link;
  NullHooks hooks;
  const auto a = Pattern(1);
  auto b = a;
  for (auto& byte : b) byte = static_cast<std::uint8_t>(~byte);
  bool flip = false;
  AllocationCheck check(state);
  for (auto _ : state) {
    ProcessStatusFrame(link, (flip ? b : a).data(), hooks);
    flip = !flip;
    benchmark::ClobberMemory();
  }
  check.Finish();
}
BENCHMARK(BM_ProcessAllChangedFrame);

void BM_BuildCommandMessageAllPending(benchmark::State& state) {
  LinkState link;
  for (const CommandItem& item : kCommandItems) {
    for (int f = 0; f < item.flags; ++f) link.pending.Raise(item.number, f);
  }
  std::uint8_t buffer[kTransmitBufferSize];
  AllocationCheck check(state);
  for (auto _ : state) {
    // The builder retires the items sent once; put them back each time so
    // every run sees all 88 items pending.
    link.pending.Raise(21);
    link.pending.Raise(78);
    link.pending.Raise(60, kItem60OnceFlag);
    benchmark::DoNotOptimize(BuildCommandMessage(link, buffer));
    benchmark::ClobberMemory();
  }
  check.Finish();
  state.counters["message_bytes"] = buffer[0];
}
BENCHMARK(BM_BuildCommandMessageAllPending);

}  // namespace
}  // namespace dryer_link
