// Upload throughput of the loader against the simulated network with the
// line paced at 38400 baud, 11 bits a byte, on virtual time. A 261-byte
// block takes 75 ms on the line, so its reply is read two ticks after the
// block left and the next block leaves at the end of the tick after that:
// one block per three 50 ms ticks. The benchmark fails when the measured
// pace is more than 1 % off that.
#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>
#include <random>

#include "loader/intel_hex.h"
#include "loader/loader_tick.h"
#include "loader/upload_sequence.h"
#include "nodesim/display_node.h"
#include "nodesim/loader_node.h"

namespace {

// The serial line between the loader and the simulated Display I/O node:
// written bytes reach the node when the last of them has crossed the line.
class PacedLine : public platform::BytePort {
 public:
  PacedLine(nodesim::DisplayNode& node, const platform::Millis& now) : node_(node), now_(now) {}

  std::size_t Read(std::uint8_t* buf, std::size_t max) override {
    Deliver();
    for (std::uint8_t b : node_.TakeOutput(now_)) incoming_.push_back(b);
    std::size_t n = 0;
    while (n < max && !incoming_.empty()) {
      buf[n++] = incoming_.front();
      incoming_.pop_front();
    }
    return n;
  }
  bool Write(const std::uint8_t* buf, std::size_t len) override {
    Deliver();
    sent_.assign(buf, buf + len);
    arrives_ms_ =
        now_ + static_cast<platform::Millis>(len) * nodesim::DisplayNode::kCharMicros / 1000;
    return true;
  }
  void Purge() override { incoming_.clear(); }

 private:
  void Deliver() {
    if (sent_.empty() || now_ < arrives_ms_) return;
    node_.Receive(sent_, arrives_ms_);
    sent_.clear();
  }

  nodesim::DisplayNode& node_;
  const platform::Millis& now_;
  std::vector<std::uint8_t> sent_;
  platform::Millis arrives_ms_ = 0;
  std::deque<std::uint8_t> incoming_;
};

void BM_UploadPaceOnAPacedLine(benchmark::State& state) {
  const std::size_t image_size = static_cast<std::size_t>(state.range(0));
  std::mt19937 random(7);
  loader::FlashImage image;
  image.bytes.assign(loader::kImageSize, 0xFF);
  for (std::size_t i = 0; i < image_size; ++i) image.bytes[i] = static_cast<std::uint8_t>(random());
  image.end = image_size;
  const std::size_t blocks = (image_size + 255) / 256;
  double ticks_per_block = 0;
  const platform::PanelFs fs("/nonexistent", "");
  for (auto _ : state) {
    platform::Millis now = 0;
    nodesim::LoaderNode network(nodesim::LoaderNode::DefaultRecords(1), "",
                                [](const std::string&) {});
    nodesim::DisplayNode node(
        nodesim::Scenario{}, [](const std::string&) {}, now);
    node.SetLoaderPartner(&network);
    node.Control("linetiming on", now);
    PacedLine line(node, now);
    loader::SilentView view;
    loader::LoaderState loader_state;
    // The node is taken by hand with its image, as the sequencer would after
    // reading its file.
    loader::UploadState& upload = loader_state.upload;
    upload.running = true;
    upload.node_active = true;
    upload.active_node = 1;
    upload.done[1] = true;
    upload.image = image;
    loader_state.link.link_node = 1;
    long first_block_tick = -1, tick = 0;
    while (!loader_state.link.steps.all_sent && tick < 100000) {
      loader::RunTick(loader_state, view, fs, &line);
      if (first_block_tick < 0 && loader_state.link.steps.start_accepted) first_block_tick = tick;
      ++tick;
      now += loader::kTickMs;
    }
    ticks_per_block = static_cast<double>(tick - first_block_tick) / static_cast<double>(blocks);
  }
  state.counters["blocks"] = static_cast<double>(blocks);
  state.counters["ticks_per_block"] = ticks_per_block;
  state.counters["bytes_per_second"] =
      static_cast<double>(image_size) / (ticks_per_block * static_cast<double>(blocks) * 0.05);
  if (std::abs(ticks_per_block - 3.0) > 0.03) {
    state.SkipWithError("upload pace more than 1 % off one block per three ticks");
  }
}
BENCHMARK(BM_UploadPaceOnAPacedLine)
    ->Arg(64 * 1024)
    ->Arg(300 * 1024)
    ->Unit(benchmark::kMillisecond);

}  // namespace
