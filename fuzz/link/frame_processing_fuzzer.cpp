// Feeds arbitrary bytes to the link as the node's answers: each 331-byte
// slice of the input is one read of the exchange cycle, whatever its CRC, and
// the first bytes of the input choose which settings are pending. Frame
// processing must take any frame that passes the checks, and the cycle any
// read at all, without a crash, and the builder must stay within its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "common/crc16.h"
#include "link/command_items.h"
#include "link/exchange_thread.h"
#include "link/frame_processing.h"
#include "link/link_state.h"
#include "link/setting_editor.h"

namespace {

using namespace dryer_link;

class FuzzHooks : public ScreenHooks {
 public:
  explicit FuzzHooks(std::uint8_t mode) : mode_(mode) {}
  void Redraw(Screen s) override {
    if (static_cast<unsigned>(s) >= static_cast<unsigned>(Screen::kCount)) std::abort();
  }
  void RecordShutdown(std::uint8_t) override {}
  void ApplyViewRule() override {}
  void ApplyBatchButtons() override {}
  bool MeterRollScreenVisible() const override { return mode_ & 1; }
  bool MeterRollKnobMode() const override { return mode_ & 2; }
  bool ViewRefreshPermitted() const override { return mode_ & 4; }
  bool DefaultsPromptDismissed() const override { return mode_ & 8; }

 private:
  std::uint8_t mode_;
};

class SlicePort : public platform::BytePort {
 public:
  SlicePort(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::size_t Read(std::uint8_t* buf, std::size_t max) override {
    std::size_t n = size_ - pos_ < max ? size_ - pos_ : max;
    for (std::size_t i = 0; i < n; ++i) buf[i] = data_[pos_ + i];
    pos_ += n;
    return n;
  }
  bool Write(const std::uint8_t* buf, std::size_t len) override {
    if (len < 4 || len > kLongestCommandMessage || !common::Crc16Check(buf, len)) std::abort();
    return true;
  }
  void Purge() override {}

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  LinkState state;
  FuzzHooks hooks(data[0]);
  // Bytes 1..11 raise up to 88 flags, with requested values from the input.
  for (int item = 1; item <= kCommandItemCount; ++item) {
    if ((data[1 + (item - 1) / 8] >> ((item - 1) % 8)) & 1) {
      const CommandItem& ci = Item(item);
      if (ci.source == Source::kRequested) {
        std::vector<std::uint8_t> value(ci.length, data[item % size]);
        CommitItem(state, item, value, data[item % size] % ci.flags);
      } else {
        state.pending.Raise(item);
      }
    }
  }
  data += 12;
  size -= 12;

  // Every whole frame of the input is processed as it is (the CRC check is
  // what protects the real link, the processing must not rely on it), and
  // the input as a whole also goes through the exchange cycle.
  for (std::size_t pos = 0; pos + kFrameSize <= size; pos += kFrameSize) {
    ProcessStatusFrame(state, data + pos, hooks);
    std::uint8_t buffer[kTransmitBufferSize];
    if (BuildCommandMessage(state, buffer) && (buffer[0] > kLongestCommandMessage)) std::abort();
  }
  ExchangeState exchange;
  SlicePort port(data, size);
  state.resync_request = size & 1;
  for (std::size_t cycle = 0; cycle <= size / kFrameSize; ++cycle) {
    RunExchangeCycle(state, exchange, port, hooks);
  }
  return 0;
}
